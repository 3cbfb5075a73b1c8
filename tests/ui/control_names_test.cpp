#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/control_names.h"
#include "ui/paint_box.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

// Names already present below a container, and the automatic name that follows.
struct NameCase {
  std::vector<std::u16string> Below;  // plain controls, each in its own nested windowed control
  std::vector<std::u16string> Owned;  // components of the container outside the tree
  std::u16string Expected;
};

TEST(ControlNames, SmallestNumberNotTakenBelowOrAmongTheOwnersComponents) {
  const NameCase cases[] = {
      {{}, {}, u"Label1"},
      {{u"Label1", u"Label3"}, {}, u"Label2"},
      {{u"LABEL1", u"label2"}, {}, u"Label3"},          // prefix without regard to case
      {{u"Label01", u"Label1x", u"Labe1"}, {}, u"Label1"},  // not plain numbers after the prefix
      {{u"Label5", u"Label9"}, {}, u"Label1"},
      {{u"Label1"}, {u"Label2", u"label3"}, u"Label4"},  // owned components outside the tree count
      {{u"Label2", u"Label1", u"Label2"}, {}, u"Label3"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    TWControl container(nullptr);
    auto* inner = new TWControl(&container);
    for (const std::u16string& name : cases[i].Below) (new TAPaintBox(new TWControl(inner)))->SetName(name);
    for (const std::u16string& name : cases[i].Owned) (new TComponent(&container))->SetName(name);
    EXPECT_EQ(NameUniqueBelow(container, u"Label"), cases[i].Expected);
  }
}

TEST(ControlNames, UniqueInOwnerLooksAtOwnComponentsOnly) {
  TWControl owner(nullptr);
  auto* inner = new TWControl(&owner);
  (new TAPaintBox(inner))->SetName(u"ListBox1");  // below, but owned by another
  (new TComponent(&owner))->SetName(u"listbox2");
  (new TComponent(&owner))->SetName(u"ListBox1x");
  EXPECT_EQ(NameUniqueInOwner(owner, u"ListBox"), u"ListBox1");
  (new TComponent(&owner))->SetName(u"ListBox1");
  EXPECT_EQ(NameUniqueInOwner(owner, u"ListBox"), u"ListBox3");
}

}  // namespace
}  // namespace nuvek
