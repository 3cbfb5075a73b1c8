#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/round_trip_cases.h"
#include "ui/stream_reader.h"
#include "ui/stream_text.h"

namespace nuvek {
namespace {

TPersistent* Holder(TPersistent& Control, const std::vector<const TPropInfo*>& Path) {
  TPersistent* obj = &Control;
  for (std::size_t i = 0; obj && i + 1 < Path.size(); ++i) obj = Path[i]->GetObj(*obj);
  return obj;
}

// The reader stores values whose setter only stores them straight into the member. For
// every such property of every class at its boundary values, a document holding the raw
// value (put in the member, as the writer reads it from there) must read back as the
// setter sets it: a setter marked so by mistake that clamps, or a member stored in the
// wrong width or place, gives other bytes. Two forms each, so the second control is read
// from the paths remembered from the first.
TEST(StreamReader, ValuesStoredInPlaceReadAsTheirSettersSetThem) {
  int checked = 0;
  for (const TClassInfo* cls : round_trip::ControlClasses()) {
    std::vector<std::vector<const TPropInfo*>> paths;
    std::vector<const TPropInfo*> prefix;
    round_trip::CollectPaths(*cls, prefix, paths);
    for (const auto& path : paths) {
      const TPropInfo* p = path.back();
      if (!p->SetsField) continue;
      const std::string label = std::string(cls->Name()) + "." + round_trip::PathText(path) + " = ";
      auto check = [&](const std::string& Value, const round_trip::TSetter& BySetter, const round_trip::TSetter& Raw) {
        TWRoot expected(nullptr), raw(nullptr);
        for (int i = 0; i < 2; ++i) {
          round_trip::AddForm(expected, *cls, BySetter, false);
          round_trip::AddForm(raw, *cls, Raw, false);
        }
        expected.Loaded();
        raw.Loaded();
        std::unique_ptr<TComponent> read = ReadComponent(round_trip::Bytes(raw));
        EXPECT_EQ(round_trip::Bytes(*static_cast<TWRoot*>(read.get())), round_trip::Bytes(expected)) << label << Value;
        ++checked;
      };
      if (p->Kind == TPropertyKind::String) {
        for (const std::u16string& v : round_trip::TextValues())
          check(std::to_string(v.size()) + " units",
                [&](TAControl& C) { p->SetStr(*Holder(C, path), v); },
                [&](TAControl& C) {
                  *static_cast<std::u16string*>(const_cast<void*>(p->FieldAddress(*Holder(C, path)))) = v;
                });
      } else {
        for (std::int64_t v : round_trip::OrdinalValues(*p))
          check(std::to_string(v), [&](TAControl& C) { p->SetOrd(*Holder(C, path), v); },
                [&](TAControl& C) {
                  StoreOrdinalField(const_cast<void*>(p->FieldAddress(*Holder(C, path))), p->Field, v);
                });
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// The reader sets a control's Left, Top, Width and Height with one SetBounds, as the four
// setters set them while the control is read: no class may shape them then.
TEST(StreamReader, BoundsSetTogetherAsTheirSettersSetThemWhileReading) {
  const std::int32_t kValues[][4] = {{-5, 7, 1, 2}, {0, 0, 0, 0}, {INT32_MIN, INT32_MAX, -1, 100000}, {3, 4, 5000, 6}};
  for (const TClassInfo* cls : round_trip::ControlClasses())
    for (const auto& v : kValues) {
      TWRoot bySetters(nullptr), together(nullptr);
      round_trip::AddForm(bySetters, *cls, [&](TAControl& C) {
        C.SetLeft(v[0]);
        C.SetTop(v[1]);
        C.SetWidth(v[2]);
        C.SetHeight(v[3]);
      }, false);
      round_trip::AddForm(together, *cls, [&](TAControl& C) { C.SetBounds(v[0], v[1], v[2], v[3]); }, false);
      EXPECT_EQ(round_trip::Bytes(together), round_trip::Bytes(bySetters)) << cls->Name() << " " << v[2] << " x " << v[3];
    }
}

// What reading Doc gives for the control at Index below its container (the root or the
// first form), as the writer writes it back, or the reader's error.
std::string Outcome(const TStoredRecord& Doc, std::size_t Index, bool InForm) {
  try {
    std::unique_ptr<TComponent> tree = ReadComponent(WriteStream(Doc));
    const TStoredRecord back = ParseStream(round_trip::Bytes(*static_cast<TWRoot*>(tree.get())));
    TStoredRecord control = (InForm ? back.Children.at(0) : back).Children.at(Index);
    control.Name.clear();  // the others are named after their place
    std::erase_if(control.Properties, [](const TStoredProperty& P) { return P.Path == "TabOrder"; });  // siblings'
    return FormatText(control);
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
}

// Ways a control may list other paths, in another order or with other encodings, than
// the control of its class read before it.
std::vector<std::pair<std::string, std::vector<TStoredProperty>>> Variants(const std::vector<TStoredProperty>& L) {
  std::vector<std::pair<std::string, std::vector<TStoredProperty>>> out;
  auto add = [&](const std::string& label, std::size_t k, auto change) {
    std::vector<TStoredProperty> v = L;
    change(v);
    out.emplace_back(label + " at " + std::to_string(k), std::move(v));
  };
  auto tagged = [](TValueType Tag, std::u16string Text = {}, std::string Ident = {}) {
    TStoredValue v;
    v.Tag = Tag;
    v.Text = std::move(Text);
    v.Ident = std::move(Ident);
    return v;
  };
  for (std::size_t k = 0; k < L.size(); ++k) {
    // Every path in another encoding or with one byte changed; the rest at some places.
    add("other byte", k, [&](auto& v) { v[k].Path.back() ^= 1; });
    TStoredValue& value = out.emplace_back("another encoding at " + std::to_string(k), L).second[k].Value;
    switch (value.Tag) {
      case vaInt32: value.Int = value.Int == 1000 ? 100000 : 1000; break;  // another width
      case vaFalse: value = tagged(vaIdent, {}, "FALSE"); break;
      case vaTrue: value = tagged(vaIdent, {}, "true"); break;
      case vaIdent:
        for (char& c : value.Ident) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
      case vaSet:
        std::reverse(value.Members.begin(), value.Members.end());
        value.Members.push_back("eLeft");
        break;
      case vaString: value.Text += u"\u540D"; break;  // no longer single bytes
      default: break;
    }
    if (k % 7 != 0 && k + 1 != L.size()) continue;
    const auto at = static_cast<std::ptrdiff_t>(k);
    add("missing", k, [&](auto& v) { v.erase(v.begin() + at); });
    if (k + 1 < L.size()) {
      add("two missing", k, [&](auto& v) { v.erase(v.begin() + at, v.begin() + at + 2); });
      add("swapped", k, [&](auto& v) { std::swap(v[k], v[k + 1]); });
    }
    add("repeated", k, [&](auto& v) { v.insert(v.begin() + at, v[k]); });
    add("lower case", k, [&](auto& v) {
      for (char& c : v[k].Path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    add("shorter", k, [&](auto& v) { v[k].Path.pop_back(); });
    add("longer", k, [&](auto& v) { v[k].Path += "X"; });
    if (const std::size_t dot = L[k].Path.rfind('.'); dot != std::string::npos)
      add("holder as nil", k, [&](auto& v) { v[k] = {L[k].Path.substr(0, dot), tagged(vaNil)}; });
    add("a text for", k, [&](auto& v) { v[k].Value = tagged(vaString, u"x"); });
  }
  return out;
}

// Controls of one class are read with the paths of the first one: three controls, the
// middle one listing its paths otherwise, must each read exactly as they do alone in a
// file, or fail with the same error.
TEST(StreamReader, ControlsListingOtherPathsThanTheFirstOfTheirClassReadAsAlone) {
  int checked = 0;
  for (const TClassInfo* cls : round_trip::ControlClasses()) {
    TWRoot root(nullptr);
    round_trip::AddForm(root, *cls, [](TAControl& C) {
      if (auto* w = dynamic_cast<TWControl*>(&C)) w->SetTabOrder(3);
    }, false);
    TStoredRecord doc = ParseStream(round_trip::Bytes(root));
    const bool inForm = !cls->InheritsFrom(TAForm::StaticClassInfo());
    TStoredRecord& container = inForm ? doc.Children.at(0) : doc;
    TStoredRecord base = container.Children.at(0);
    base.Name = "C";
    auto documentOf = [&](std::vector<TStoredRecord> Controls) {
      for (std::size_t i = 0; i < Controls.size(); ++i)
        if (Controls[i].Name == "C") Controls[i].Name += std::to_string(i + 1);
      container.Children = std::move(Controls);
      return doc;
    };
    const std::string first = Outcome(documentOf({base}), 0, inForm);
    for (const auto& [label, properties] : Variants(base.Properties)) {
      TStoredRecord variant = base;
      variant.Name = "V";
      variant.Properties = properties;
      const std::string expected = Outcome(documentOf({variant}), 0, inForm);
      const TStoredRecord three = documentOf({base, variant, base});
      const std::string where = std::string(cls->Name()) + ": " + label;
      if (expected.rfind("error: ", 0) == 0) {
        EXPECT_EQ(Outcome(three, 1, inForm), expected) << where;
      } else {
        EXPECT_EQ(Outcome(three, 0, inForm), first) << where;
        EXPECT_EQ(Outcome(three, 1, inForm), expected) << where;
        EXPECT_EQ(Outcome(three, 2, inForm), first) << where;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace nuvek
