#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/class_registry.h"
#include "ui/errors.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/stream_text.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

TEST(StreamText, DumpThenCompileGivesTheFileBack) {
  TWRoot root(nullptr);
  auto* form = new TWControl(&root);
  for (const TClassInfo* cls : RegisteredClasses()) cls->Create(form);
  auto* label = new TALabel(form);
  label->SetCaption(u"it's\r\n\t\u4E2D\u6587 \U0001F600 \xD800.");  // quote, controls, CJK, pair, lone half
  label->SetTag(-7);
  auto* list = new TAListBox(form);
  list->GetLines()->SetText(std::u16string(300, u'x') + u"\r");
  std::vector<std::uint8_t> file;
  WriteComponent(file, root);

  const std::string text = FormatText(ParseStream(file));
  EXPECT_NE(text.find("  object Label"), std::string::npos);
  EXPECT_NE(text.find("Caption = 'it''s'#13#10#9'\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 '#55296'.'"),
            std::string::npos);
  EXPECT_NE(text.find("Tag = -7"), std::string::npos);
  EXPECT_NE(text.find("Edges = [eLeft, eTop, eRight, eBottom]"), std::string::npos);
  EXPECT_EQ(WriteStream(ParseText(text)), file);
}

TEST(StreamText, CompileAcceptsTheDocumentedForms) {
  const std::string text =
      "object TWRoot\n"
      "  Left = 4294967295\n"
      "  object Box: TAPaintBox [0]\n"
      "    Visible = False\n"
      "    Border.Edges = []\n"
      "    Caption = ''\n"
      "    Align = taLeading\n"
      "  end\n"
      "end\n";
  const TStoredRecord root = ParseText(text);
  EXPECT_EQ(root.ClassName, "TWRoot");
  EXPECT_EQ(root.Name, "");
  EXPECT_EQ(root.Properties[0].Value.Int, -1);
  ASSERT_EQ(root.Children.size(), 1u);
  const TStoredRecord& box = root.Children[0];
  EXPECT_EQ(box.Name, "Box");
  EXPECT_EQ(box.Flags, ffChildPos);
  EXPECT_EQ(box.Properties[0].Value.Tag, vaFalse);
  EXPECT_TRUE(box.Properties[1].Value.Members.empty());
  EXPECT_EQ(box.Properties[3].Value.Ident, "taLeading");
  EXPECT_EQ(FormatText(root).substr(0, 25), "object TWRoot\n  Left = -1");
}

// Properties named like the header keywords, however they are spaced, stay properties, so
// the dump of what they compiled to compiles to the same file.
TEST(StreamText, PropertiesNamedLikeKeywordsStayProperties) {
  const std::string text =
      "object TWRoot\n"
      "  inherited= True\n"
      "  object = 1\n"
      "  inline =2\n"
      "  object Child: TWControl\n"
      "  end\n"
      "end\n";
  const TStoredRecord root = ParseText(text);
  ASSERT_EQ(root.Properties.size(), 3u);
  EXPECT_EQ(root.Properties[0].Path, "inherited");
  EXPECT_EQ(root.Properties[1].Path, "object");
  EXPECT_EQ(root.Properties[2].Path, "inline");
  ASSERT_EQ(root.Children.size(), 1u);
  const std::vector<std::uint8_t> file = WriteStream(root);
  EXPECT_EQ(WriteStream(ParseText(FormatText(ParseStream(file)))), file);
}

TEST(StreamText, MalformedTextNamesTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "line 1: no object"},
      {"object TWRoot\n  Left = 1\n", "line 3: missing \"end\""},
      {"object TWRoot\nend\nend\n", "line 3: text after the end of the root object"},
      {"Left = 1\n", "line 1: a property outside any object"},
      {"object TWRoot\n  Left 1\nend\n", "line 2: expected \"Path = Value\""},
      {"object TWRoot\n  Left = 99999999999\nend\n", "line 2: bad integer"},
      {"object TWRoot\n  Caption = 'open\nend\n", "line 2: unterminated string"},
      {"object TWRoot\n  Caption = #70000\nend\n", "line 2: bad character code"},
      {"object TWRoot\n  Edges = [a b]\nend\n", "line 2: bad set member"},
      {"object 1x\nend\n", "line 1: bad object line"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseText(text);
      ADD_FAILURE() << message;
    } catch (const ETextError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST(StreamText, DumpRefusesTagsTheSystemNeverWrites) {
  const std::vector<std::uint8_t> file = {'T', 'P', 'F', '0', 6, 'T', 'W', 'R', 'o', 'o', 't', 0,
                                          4, 'L', 'e', 'f', 't', vaDouble, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_THROW(ParseStream(file), EPropertyError);
}

}  // namespace
}  // namespace nuvek
