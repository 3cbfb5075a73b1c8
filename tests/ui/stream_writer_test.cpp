#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/label.h"
#include "ui/stream_reader.h"
#include "ui/stream_writer.h"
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

}  // namespace
}  // namespace nuvek
