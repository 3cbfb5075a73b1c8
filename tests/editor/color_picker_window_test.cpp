#include "editor/color_picker_window.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "tests/editor/dialog_doubles.h"

namespace nuvek {
namespace {

TEST(SelectColorFrm, OkGivesOpaqueWhiteAndEverythingElseZero) {
  struct Case {
    const char* name;
    std::function<void(TSelectColorFrm*)> act;
    TIntColor expected;
  };
  const Case cases[] = {
      {"OK", [](TSelectColorFrm* d) { d->btnOK()->click(); }, 0xFFFFFFFFu},
      {"Cancel", [](TSelectColorFrm* d) { d->btnCancel()->click(); }, 0},
      {"close box", [](TSelectColorFrm* d) { d->close(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString caption;
    test::WhenModal([&](QDialog* dialog) {
      caption = dialog->windowTitle();
      c.act(qobject_cast<TSelectColorFrm*>(dialog));
    });
    EXPECT_EQ(TSelectColorFrm::ShowMe(nullptr), c.expected);
    EXPECT_EQ(caption, "Select Color");
  }
}

}  // namespace
}  // namespace nuvek
