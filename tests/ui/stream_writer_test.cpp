#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/round_trip_cases.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/stream_format.h"
#include "ui/stream_reader.h"
#include "ui/stream_writer.h"
#include "ui/text.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

// The writer sizes its output ahead from an estimate that leaves strings out: texts far
// beyond it, and output appended after bytes already in the stream, come out whole.
TEST(StreamWriter, LongTextsAndExistingBytesSurviveTheSizedOutput) {
  TWRoot root(nullptr);
  auto* form = new TAForm(&root);
  auto* label = new TALabel(form);
  const std::u16string caption(300000, u'x');
  label->SetCaption(caption);
  label->GetFont()->SetName(std::u16string(70000, u'\u4E2D'));

  std::vector<std::uint8_t> alone;
  WriteComponent(alone, root);
  std::vector<std::uint8_t> appended = {1, 2, 3};
  WriteComponent(appended, root);
  ASSERT_EQ(appended.size(), alone.size() + 3);
  EXPECT_TRUE(std::equal(alone.begin(), alone.end(), appended.begin() + 3));

  std::unique_ptr<TComponent> back = ReadComponent(alone);
  auto* readRoot = dynamic_cast<TWControl*>(back.get());
  ASSERT_NE(readRoot, nullptr);
  auto* readForm = dynamic_cast<TWControl*>(readRoot->GetControl(0));
  ASSERT_NE(readForm, nullptr);
  auto* read = dynamic_cast<TALabel*>(readForm->GetControl(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetCaption(), caption);
  EXPECT_EQ(read->GetFont()->GetName(), std::u16string(70000, u'\u4E2D'));
}

// The writer reads most values straight from the members behind the property table.
// This one reads every value through the table's getters, one property at a time, as
// the format is defined; both must write the same bytes.
void PlainProperties(TBinaryWriter& Out, const TPersistent& Instance, const std::string& Prefix) {
  for (const TPropInfo* p : Instance.ClassInfo().Properties()) {
    const std::string path = Prefix + p->Name;
    if (p->Kind == TPropertyKind::Class) {
      if (const TPersistent* inner = p->GetObj(Instance)) PlainProperties(Out, *inner, path + ".");
      continue;
    }
    if (p->IsReadOnly()) continue;
    if (p->Kind == TPropertyKind::String) {
      const std::u16string text = p->GetStr(Instance);
      if (text.empty()) continue;
      Out.WriteShortString(path);
      Out.WriteStringValue(text);
      continue;
    }
    const std::int64_t v = p->GetOrd(Instance);
    if (p->Kind == TPropertyKind::Integer && p->Default == v) continue;
    if (p->Kind == TPropertyKind::Enumeration && (v < 0 || v >= static_cast<std::int64_t>(p->Values->Names.size())))
      continue;
    Out.WriteShortString(path);
    switch (p->Kind) {
      case TPropertyKind::Integer: Out.WriteIntegerValue(static_cast<std::int32_t>(v)); break;
      case TPropertyKind::Boolean: Out.WriteBooleanValue(v != 0); break;
      case TPropertyKind::Enumeration: Out.WriteIdentValue(p->Values->Names[static_cast<std::size_t>(v)]); break;
      default: {
        std::vector<std::string_view> members;
        for (std::size_t i = 0; i < p->Values->Names.size(); ++i)
          if (static_cast<std::uint64_t>(v) & (std::uint64_t{1} << i)) members.push_back(p->Values->Names[i]);
        Out.WriteSetValue(members);
      }
    }
  }
}

void PlainRecord(TBinaryWriter& Out, TComponent& Component, TComponent& Root) {
  Out.WriteShortString(Component.ClassName());
  Out.WriteShortString(Utf16ToUtf8(Component.GetName()));
  PlainProperties(Out, Component, {});
  Out.WriteByte(0);
  Component.GetChildren([&](TComponent* Child) { PlainRecord(Out, *Child, Root); }, &Root);
  Out.WriteByte(0);
}

std::vector<std::uint8_t> PlainDocument(TComponent& Root) {
  std::vector<std::uint8_t> bytes;
  TBinaryWriter out(bytes);
  out.WriteBytes(kStreamSignature.data(), kStreamSignature.size());
  PlainRecord(out, Root, Root);
  return bytes;
}

// Every class with every property at its boundary values (a form per setting), so each
// width, signedness and nesting of a member is read as its getter reads it; then the
// same document grown and written again, past the size remembered from the first save.
TEST(StreamWriter, WritesWhatThePropertyGettersRead) {
  auto expectPlain = [](const std::vector<std::uint8_t>& Written, TWRoot& Root) {
    const std::vector<std::uint8_t> plain = PlainDocument(Root);
    const auto at = std::mismatch(Written.begin(), Written.end(), plain.begin(), plain.end());
    EXPECT_TRUE(Written == plain) << Written.size() << " bytes written, " << plain.size()
                                  << " expected; first difference at byte " << (at.first - Written.begin());
  };
  for (const TClassInfo* cls : round_trip::ControlClasses()) {
    SCOPED_TRACE(std::string(cls->Name()));
    TWRoot root(nullptr);
    for (const round_trip::TSetting& s : round_trip::Settings(*cls, false))
      round_trip::AddForm(root, *cls, s.Set, false);
    root.Loaded();
    std::vector<std::uint8_t> written;
    WriteComponent(written, root);
    expectPlain(written, root);

    auto* form = new TAForm(&root);
    for (int i = 0; i < 200; ++i) new TAListBox(form);
    written.clear();
    WriteComponent(written, root);
    expectPlain(written, root);
  }
}

}  // namespace
}  // namespace nuvek
