#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ui/class_registry.h"
#include "ui/errors.h"
#include "ui/paint_box.h"
#include "ui/stream_format.h"
#include "ui/stream_reader.h"
#include "ui/stream_writer.h"
#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

std::vector<std::uint8_t> Hex(const std::string& text) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ' || text[i] == '\n') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

const char* const kWorkedExample =
    "54 50 46 30 06 54 57 52 6F 6F 74 00 07 45 6E 61\n"
    "62 6C 65 64 09 04 4C 65 66 74 02 00 03 54 6F 70\n"
    "02 00 05 57 69 64 74 68 02 00 06 48 65 69 67 68\n"
    "74 02 00 07 56 69 73 69 62 6C 65 09 08 54 61 62\n"
    "4F 72 64 65 72 02 FF 07 54 61 62 53 74 6F 70 08\n"
    "00 0A 54 41 50 61 69 6E 74 42 6F 78 09 50 61 69\n"
    "6E 74 42 6F 78 31 07 45 6E 61 62 6C 65 64 09 04\n"
    "4C 65 66 74 02 0A 03 54 6F 70 02 14 05 57 69 64\n"
    "74 68 02 78 06 48 65 69 67 68 74 02 50 07 56 69\n"
    "73 69 62 6C 65 09 0B 41 6E 74 69 61 6C 69 61 73\n"
    "65 64 09 0D 43 61 6E 4D 6F 76 65 48 61 6E 64 6C\n"
    "65 08 00 00 00";

TEST(Stream, WorkedExampleIsByteExact) {
  TWRoot root(nullptr);
  auto* box = new TAPaintBox(&root);
  box->SetBounds(10, 20, 120, 80);
  std::vector<std::uint8_t> data;
  WriteComponent(data, root);
  EXPECT_EQ(data.size(), 181u);
  EXPECT_EQ(data, Hex(kWorkedExample));
}

TEST(Stream, WorkedExampleReadsBack) {
  std::unique_ptr<TComponent> tree = ReadComponent(Hex(kWorkedExample));
  auto* root = dynamic_cast<TWRoot*>(tree.get());
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->ControlCount(), 1);
  auto* box = dynamic_cast<TAPaintBox*>(root->GetControl(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetName(), u"PaintBox1");
  EXPECT_EQ(box->GetLeft(), 10);
  EXPECT_EQ(box->GetTop(), 20);
  EXPECT_EQ(box->GetWidth(), 120);
  EXPECT_EQ(box->GetHeight(), 80);
  EXPECT_FALSE(box->GetComponentState().Contains(csLoading));
}

// A control with one property of each kind the format knows.
class TStyledProbe : public TWControl {
  NUVEK_CLASS(TStyledProbe)
 public:
  explicit TStyledProbe(TComponent* AOwner)
      : TWControl(AOwner), FFont(std::make_unique<TFormatedFont>()),
        FBorder(std::make_unique<TBorder>()), FImage(std::make_unique<TFormatedImage>()) {}
  std::u16string Caption;
  TATextAlign Align = taCenter;
  TIntColor Color = 0;
  std::uint16_t Margin = 0;
  TFormatedFont* GetFont() const { return FFont.get(); }
  void SetFont(const TFormatedFont* V) { AssignStyle(*FFont, V); }
  TBorder* GetBorder() const { return FBorder.get(); }
  void SetBorder(const TBorder* V) { AssignStyle(*FBorder, V); }
  TFormatedImage* GetImage() const { return FImage.get(); }
  void SetImage(const TFormatedImage* V) { AssignStyle(*FImage, V); }

 private:
  std::unique_ptr<TFormatedFont> FFont;
  std::unique_ptr<TBorder> FBorder;
  std::unique_ptr<TFormatedImage> FImage;
};

}  // namespace

NUVEK_DEFINE_CLASS(TStyledProbe, TWControl, [](auto& t) {
  t.Property("Caption", &TStyledProbe::Caption, &TStyledProbe::Caption);
  t.Property("TextHorzAlign", &TStyledProbe::Align, &TStyledProbe::Align);
  t.Property("Color", &TStyledProbe::Color, &TStyledProbe::Color);
  t.Property("Margin", &TStyledProbe::Margin, &TStyledProbe::Margin);
  t.Property("Font", &TStyledProbe::GetFont, &TStyledProbe::SetFont);
  t.Property("Border", &TStyledProbe::GetBorder, &TStyledProbe::SetBorder);
  t.Property("Image", &TStyledProbe::GetImage, &TStyledProbe::SetImage);
})

namespace {

// Bytes of one property entry (path and value) as the writer produces it.
template <class Fn>
std::vector<std::uint8_t> Entry(const std::string& path, Fn writeValue) {
  std::vector<std::uint8_t> out;
  TBinaryWriter w(out);
  w.WriteShortString(path);
  writeValue(w);
  return out;
}

bool Contains(const std::vector<std::uint8_t>& hay, const std::vector<std::uint8_t>& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

std::vector<std::uint8_t> Save(TComponent& root) {
  std::vector<std::uint8_t> data;
  WriteComponent(data, root);
  return data;
}

struct StreamFile : ::testing::Test {
  void SetUp() override { RegisterClass(TStyledProbe::StaticClassInfo()); }
  TWRoot root{nullptr};
  TStyledProbe* probe = new TStyledProbe(&root);
};

TEST(Stream, ValueExamples) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const std::vector<Case> strings = {
      {u"abc", "06 03 61 62 63"},
      {u"\u4E2D", "12 01 00 00 00 2D 4E"},
      {u"ab\u4E2D", "14 05 00 00 00 61 62 E4 B8 AD"},  // UTF-8 shorter than twice the length
      {u"a\u4E2D", "12 02 00 00 00 61 00 2D 4E"},
  };
  for (const Case& c : strings) {
    std::vector<std::uint8_t> out;
    TBinaryWriter(out).WriteStringValue(c.text);
    EXPECT_EQ(out, Hex(c.bytes));
  }
  std::vector<std::uint8_t> out;
  TBinaryWriter(out).WriteStringValue(std::u16string(300, u'x'));
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 5), Hex("0C 2C 01 00 00"));

  struct IntCase {
    std::int32_t value;
    std::string bytes;
  };
  for (const IntCase& c : std::vector<IntCase>{{static_cast<std::int32_t>(0xFFA6CAF0u), "04 F0 CA A6 FF"},
                                               {-1, "02 FF"},
                                               {127, "02 7F"},
                                               {128, "03 80 00"},
                                               {-32769, "04 FF 7F FF FF"},
                                               {INT32_MIN, "04 00 00 00 80"}}) {
    std::vector<std::uint8_t> bytes;
    TBinaryWriter(bytes).WriteIntegerValue(c.value);
    EXPECT_EQ(bytes, Hex(c.bytes)) << c.value;
  }
}

TEST_F(StreamFile, PropertyEncodingsAndOrder) {
  probe->SetName(u"Probe");
  probe->Caption = u"Hi";
  probe->Align = taLeading;
  probe->Color = 0x80000000;
  probe->SetTag(5);
  const auto data = Save(root);
  // Tag comes straight after the component name.
  EXPECT_TRUE(Contains(data, Hex("05 50 72 6F 62 65 03 54 61 67 02 05 07 45 6E 61 62 6C 65 64")));
  EXPECT_TRUE(Contains(data, Hex("0D 54 65 78 74 48 6F 72 7A 41 6C 69 67 6E 07 09 74 61 4C 65 61 64 69 6E 67")));
  EXPECT_TRUE(Contains(data, Entry("Color", [](TBinaryWriter& w) { w.WriteIntegerValue(INT32_MIN); })));
  EXPECT_TRUE(Contains(data, Hex("0C 42 6F 72 64 65 72 2E 45 64 67 65 73 0B 05 65 4C 65 66 74 04 65 54 6F "
                                 "70 06 65 52 69 67 68 74 07 65 42 6F 74 74 6F 6D 00")));
  EXPECT_TRUE(Contains(data, Entry("Font.Color.Top", [](TBinaryWriter& w) { w.WriteIntegerValue(-1); })));
  EXPECT_TRUE(Contains(data, Entry("Font.Name", [](TBinaryWriter& w) { w.WriteStringValue(u"simsun"); })));
  EXPECT_FALSE(Contains(data, Hex("0B 49 6D 61 67 65 2E 57 69 64 74 68")));  // "Image.Width"
  EXPECT_FALSE(Contains(data, Hex("0B 49 6D 61 67 65 2E 49 6D 61 67 65")));  // empty "Image.Image"

  auto tree = ReadComponent(data);
  auto* copy = dynamic_cast<TStyledProbe*>(static_cast<TWRoot*>(tree.get())->GetControl(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Caption, u"Hi");
  EXPECT_EQ(copy->Align, taLeading);
  EXPECT_EQ(copy->Color, 0x80000000u);
  EXPECT_EQ(copy->GetTag(), 5);
  EXPECT_EQ(Save(*tree), data);
}

TEST_F(StreamFile, ProbeWithoutTagHasNoTagEntry) {
  EXPECT_FALSE(Contains(Save(root), Hex("03 54 61 67")));
}

// Signature and a root record up to the end of its (empty) property list.
void BeginRootFile(TBinaryWriter& w) {
  w.WriteBytes("TPF0", 4);
  w.WriteShortString("TWRoot");
  w.WriteShortString("");
  w.WriteByte(0);
}

// The file of `root` with the probe's property entries replaced by Entries.
std::vector<std::uint8_t> ProbeFile(const std::vector<std::uint8_t>& entries,
                                    const char* cls = "TStyledProbe") {
  std::vector<std::uint8_t> out;
  TBinaryWriter w(out);
  BeginRootFile(w);
  w.WriteShortString(cls);
  w.WriteShortString("P");
  w.WriteBytes(entries.data(), entries.size());
  w.WriteByte(0);
  w.WriteByte(0);
  w.WriteByte(0);
  return out;
}

TEST_F(StreamFile, ReaderValueRules) {
  std::vector<std::uint8_t> entries;
  auto add = [&](const std::vector<std::uint8_t>& e) { entries.insert(entries.end(), e.begin(), e.end()); };
  add(Entry("font.color.TOP", [](TBinaryWriter& w) { w.WriteIntegerValue(42); }));
  add(Entry("Border.Edges", [](TBinaryWriter& w) { w.WriteSetValue({"eTop", "eMiddle", "ELEFT"}); }));
  add(Entry("Margin", [](TBinaryWriter& w) { w.WriteIntegerValue(70000); }));  // keeps 16 bits
  add(Entry("TextHorzAlign", [](TBinaryWriter& w) { w.WriteIdentValue("TATRAILING"); }));
  add(Entry("Visible", [](TBinaryWriter& w) { w.WriteIdentValue("false"); }));
  add(Entry("Caption", [](TBinaryWriter& w) {
    w.WriteByte(vaLString);
    w.WriteInt32(2);
    w.WriteBytes("\xE9!", 2);  // single-byte text
  }));
  add(Entry("Font", [](TBinaryWriter& w) { w.WriteByte(vaNil); }));
  auto tree = ReadComponent(ProbeFile(entries));
  auto* p = dynamic_cast<TStyledProbe*>(static_cast<TWRoot*>(tree.get())->GetControl(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetFont()->GetColor()->GetTop(), 42u);
  EXPECT_EQ(p->GetBorder()->GetEdges(), (TEdges{eTop, eLeft}));
  EXPECT_EQ(p->Margin, 70000 & 0xFFFF);
  EXPECT_EQ(p->Align, taTrailing);
  EXPECT_FALSE(p->GetVisible());
  EXPECT_EQ(p->Caption, u"\u00E9!");
}

TEST_F(StreamFile, ReaderErrorsCarryTheirMessages) {
  auto entry = [](const std::string& path, auto fn) { return Entry(path, fn); };
  auto int8 = [](TBinaryWriter& w) { w.WriteIntegerValue(1); };
  struct Case {
    std::vector<std::uint8_t> data;
    std::string message;
  };
  std::vector<Case> cases = {
      {{}, "Invalid stream format"},
      {Hex("54 50 46"), "Invalid stream format"},
      {Hex("54 50 46 31 06 54 57 52 6F 6F 74 00 00 00"), "Invalid stream format"},
      {Hex("54 50 46 30"), "Stream read error"},
      {Hex("54 50 46 30 05 54 4E 6F 70 65 00 00 00"), "Class TNope not found"},
      {Hex("54 50 46 30 07 54 42 6F 72 64 65 72 00 00 00"), "Class TBorder not found"},
      {ProbeFile({}, "TCustomAPaintBox"), "Class TCustomAPaintBox not found"},
      {ProbeFile(entry("Bogus", int8)), "Error reading P.Bogus: Property Bogus does not exist"},
      {ProbeFile(entry("Left.X", int8)), "Error reading P.Left: Invalid property path"},
      {ProbeFile(entry("Font.Nope.Top", int8)), "Error reading TFormatedFont.Nope: Invalid property path"},
      {ProbeFile(entry("Image.Width", int8)), "Error reading TFormatedImage.Width: Property is read-only"},
      {ProbeFile(entry("Enabled", int8)), "Error reading P.Enabled: Invalid property value"},
      {ProbeFile(entry("TextHorzAlign", [](TBinaryWriter& w) { w.WriteIdentValue("taMiddle"); })),
       "Error reading P.TextHorzAlign: Invalid property value"},
      {ProbeFile(entry("Font.Size", [](TBinaryWriter& w) { w.WriteStringValue(u"12"); })),
       "Error reading TFormatedFont.Size: Invalid property value"},
      {ProbeFile(entry("Border.Edges", int8)), "Error reading TBorder.Edges: Invalid property value"},
      {ProbeFile(entry("Caption", [](TBinaryWriter& w) { w.WriteBooleanValue(true); })),
       "Error reading P.Caption: Invalid property value"},
      {ProbeFile(entry("Font", int8)), "Error reading P.Font: Invalid property value"},
      {ProbeFile(entry("Left", [](TBinaryWriter& w) { w.WriteByte(vaExtended); })),
       "Error reading P.Left: Invalid property value"},
      {ProbeFile(entry("Caption", [](TBinaryWriter& w) {
         w.WriteByte(vaLString);
         w.WriteInt32(0x7FFFFFFF);
       })),
       "Error reading P.Caption: Stream read error"},
      {ProbeFile(entry("Caption", [](TBinaryWriter& w) {
         w.WriteByte(vaWString);
         w.WriteInt32(0x40000000);
       })),
       "Error reading P.Caption: Stream read error"},
      {ProbeFile(entry("Caption", [](TBinaryWriter& w) {
         w.WriteByte(vaUTF8String);
         w.WriteInt32(-5);
       })),
       "Error reading P.Caption: Stream read error"},
  };
  // Truncation at every byte of a valid file.
  const auto valid = Save(root);
  for (std::size_t n = 4; n < valid.size(); ++n) {
    const std::string msg = n == 4 ? "Stream read error" : "";
    cases.push_back({std::vector<std::uint8_t>(valid.begin(), valid.begin() + static_cast<long>(n)), msg});
  }
  for (const Case& c : cases) {
    try {
      ReadComponent(c.data);
      ADD_FAILURE() << "no error for " << c.message << " (" << c.data.size() << " bytes)";
    } catch (const EUIError& e) {
      if (!c.message.empty()) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
  }
}

TEST(Stream, NamesAreValidatedWhileReading) {
  auto file = [](const char* a, const char* b) {
    std::vector<std::uint8_t> out;
    TBinaryWriter w(out);
    BeginRootFile(w);
    for (const char* name : {a, b}) {
      w.WriteShortString("TWControl");
      w.WriteShortString(name);
      w.WriteByte(0);
      w.WriteByte(0);
    }
    w.WriteByte(0);
    return out;
  };
  try {
    ReadComponent(file("Same", "SAME"));
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "A component named SAME already exists");
  }
  EXPECT_THROW(ReadComponent(file("A", "1bad")), EComponentError);
  EXPECT_NO_THROW(ReadComponent(file("A", "")));
}

TEST(Stream, DeepNestingIsRefused) {
  std::vector<std::uint8_t> data;
  TBinaryWriter w(data);
  BeginRootFile(w);
  const int depth = TReader::kMaxDepth + 1;
  for (int i = 0; i < depth; ++i) {
    w.WriteShortString("TWControl");
    w.WriteShortString("");
    w.WriteByte(0);
  }
  for (int i = 0; i <= depth; ++i) w.WriteByte(0);
  try {
    ReadComponent(data);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Components nested too deeply");
  }
}

TEST(Stream, PrefixWithChildPositionReordersChildren) {
  std::vector<std::uint8_t> data;
  TBinaryWriter w(data);
  BeginRootFile(w);
  for (const char* name : {"A", "B"}) {
    if (name[0] == 'B') {
      w.WriteByte(0xF0 | ffChildPos);
      w.WriteIntegerValue(0);
    }
    w.WriteShortString("TWControl");
    w.WriteShortString(name);
    w.WriteByte(0);
    w.WriteByte(0);
  }
  w.WriteByte(0);
  auto tree = ReadComponent(data);
  auto* root = static_cast<TWRoot*>(tree.get());
  EXPECT_EQ(root->GetControl(0)->GetName(), u"B");
}

TEST(Stream, EveryRegisteredClassRoundTrips) {
  for (const TClassInfo* cls : RegisteredClasses()) {
    TWRoot root(nullptr);
    TComponent* c = cls->Create(&root);
    ASSERT_NE(c, nullptr) << cls->Name();
    c->SetTag(-3);
    if (auto* control = dynamic_cast<TAControl*>(c)) control->SetBounds(1, -2, 300, 40000);
    const auto data = Save(root);
    auto tree = ReadComponent(data);
    EXPECT_EQ(Save(*tree), data) << cls->Name();
    auto* copy = static_cast<TWRoot*>(tree.get())->GetControl(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ClassName(), cls->Name());
  }
}

}  // namespace
}  // namespace nuvek
