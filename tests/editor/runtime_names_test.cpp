#include "editor/runtime_names.h"

#include "editor/control_kinds.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/label.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nuvek {
namespace {

// Every name the proxies use resolves for every kind it is declared with; one that a kind's
// class does not publish (misspelt, or declared for the wrong kind) throws, at start-up.
TEST(RuntimeNames, ResolveOnceAndAMisspeltNameFailsLoudly) {
  EXPECT_NO_THROW(ResolveRuntimeNames());
  EXPECT_EQ(&ResolveRuntimeName(ectCheckBox, "Checked"), TACheckBox::StaticClassInfo().FindProperty("Checked"));

  struct TCase {
    TEditorControlType Kind;
    const char* Name;
  };
  for (const TCase& c : {TCase{ectCheckBox, "Chekced"}, TCase{ectCheckBox, "Check"},
                         TCase{ectButton, "Checked"}, TCase{ectUnknown, "Caption"}, TCase{ectCheckBox, ""}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW(ResolveRuntimeName(c.Kind, c.Name), std::logic_error);
    const TRuntimeName name{c.Name, {c.Kind}};
    EXPECT_THROW(name.Resolve(), std::logic_error);
    TACheckBox check(nullptr);
    EXPECT_THROW(name.Of(&check), std::logic_error);  // not silently "no such property"
  }
}

// A resolved name reads and writes the runtime control, its kind's class and subclasses alike;
// an object of a class it was not declared for still finds the property by name.
TEST(RuntimeNames, ReadAndWriteThroughTheResolvedProperty) {
  TACheckBox check(nullptr);
  RtSetOrd(&check, rt::Checked, 1);
  EXPECT_TRUE(check.GetChecked());
  EXPECT_TRUE(RtBool(&check, rt::Checked));
  RtSetString(&check, rt::Caption, "Go");
  EXPECT_EQ(RtString(&check, rt::Caption), "Go");
  EXPECT_NE(RtObject<TCkBox>(&check, rt::Box), nullptr);

  TAButton button(nullptr);
  EXPECT_EQ(RtObject<TCkBox>(&button, rt::Box), nullptr);  // a button has no box
  RtChangeEnum(&button, rt::TextHorzAlign, "taLeading");
  EXPECT_EQ(RtEnumName(&button, rt::TextHorzAlign), "taLeading");
  RtChangeEnum(&button, rt::TextHorzAlign, "no such value");
  EXPECT_EQ(RtEnumName(&button, rt::TextHorzAlign), "taLeading");

  TAMemo memo(nullptr);  // declared for the memo kind
  RtSetString(&memo, rt::Caption, "Lines");
  EXPECT_EQ(RtString(&memo, rt::Caption), "Lines");
  EXPECT_EQ(RtString(nullptr, rt::Caption), QString());
}

}  // namespace
}  // namespace nuvek
