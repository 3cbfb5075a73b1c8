#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/round_trip_cases.h"
#include "ui/stream_reader.h"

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

}  // namespace
}  // namespace nuvek
