#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/control_names.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/paint_box.h"
#include "ui/stream_reader.h"
#include "ui/stream_writer.h"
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

// The numbers taken are kept as names change, controls move between windows and go away.
TEST(ControlNames, TakenNumbersFollowRenamesMovesAndRemovals) {
  TWControl root(nullptr);
  auto* a = new TWControl(&root);
  auto* b = new TWControl(&root);
  auto* deep = new TWControl(new TWControl(a));
  auto* one = new TAPaintBox(deep);
  one->SetName(u"Label1");
  (new TAPaintBox(b))->SetName(u"Label2");
  EXPECT_EQ(NameUniqueBelow(root, u"Label"), u"Label3");
  EXPECT_EQ(NameUniqueBelow(*a, u"Label"), u"Label2");
  one->SetName(u"Label7");
  EXPECT_EQ(NameUniqueBelow(*a, u"Label"), u"Label1");
  EXPECT_EQ(NameUniqueBelow(root, u"Label"), u"Label1");
  one->SetName(u"Label1");
  deep->GetParent()->SetParent(b);  // the whole branch moves
  EXPECT_EQ(NameUniqueBelow(*a, u"Label"), u"Label1");
  EXPECT_EQ(NameUniqueBelow(*b, u"Label"), u"Label3");
  delete one;
  EXPECT_EQ(NameUniqueBelow(*b, u"Label"), u"Label1");
  EXPECT_EQ(NameUniqueBelow(root, u"Label"), u"Label1");
  delete b;
  EXPECT_EQ(NameUniqueBelow(root, u"Label"), u"Label1");
  auto* owned = new TComponent(&root);
  owned->SetName(u"Label1");
  EXPECT_EQ(NameUniqueInOwner(root, u"Label"), u"Label2");
  EXPECT_EQ(root.FindComponent(u"LABEL1"), owned);
  owned->SetName(u"Other");
  EXPECT_EQ(root.FindComponent(u"Label1"), nullptr);
  EXPECT_EQ(NameUniqueInOwner(root, u"Label"), u"Label1");
}

// The numbers are counted when first asked for and kept from then on: a branch nobody
// asked about joins a window that keeps them, and a tree read from a file names its
// next control past the names it holds.
TEST(ControlNames, NumbersCountedLateMatchThoseKeptAllAlong) {
  TWControl root(nullptr);
  auto* form = new TWControl(&root);
  EXPECT_EQ(NameUniqueBelow(root, u"Label"), u"Label1");
  TWControl other(nullptr);
  auto* branch = new TWControl(&other);
  auto* inner = new TWControl(branch);
  auto* box = new TAPaintBox(inner);
  box->SetName(u"Label1");
  inner->SetName(u"Label2");
  branch->SetParent(form);
  EXPECT_EQ(NameUniqueBelow(root, u"Label"), u"Label3");
  EXPECT_EQ(NameUniqueBelow(*form, u"Label"), u"Label3");
  EXPECT_EQ(NameUniqueBelow(other, u"Label"), u"Label1");
  inner->SetName(u"Label5");
  box->SetName(u"Label2");
  EXPECT_EQ(NameUniqueBelow(root, u"Label"), u"Label1");
  EXPECT_EQ(NameUniqueBelow(*branch, u"Label"), u"Label1");
  delete inner;
  box = new TAPaintBox(branch);
  box->SetName(u"Label1");
  EXPECT_EQ(NameUniqueBelow(root, u"Label"), u"Label2");

  TWRoot written(nullptr);
  auto* stored = new TAForm(&written);
  (new TALabel(stored))->SetName(u"Label1");
  (new TWControl(new TWControl(stored)))->SetName(u"Label2");  // owned by the window above it
  std::vector<std::uint8_t> data;
  WriteComponent(data, written);
  std::unique_ptr<TComponent> read = ReadComponent(data);
  auto* readForm = static_cast<TWControl*>(static_cast<TWRoot*>(read.get())->GetControl(0));
  EXPECT_EQ((new TALabel(readForm))->GetName(), u"Label3");
  EXPECT_EQ(NameUniqueBelow(static_cast<TWRoot&>(*read), u"Label"), u"Label4");
  EXPECT_EQ(NameUniqueInOwner(*readForm, u"Label"), u"Label2");
}

}  // namespace
}  // namespace nuvek
