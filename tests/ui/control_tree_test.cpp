#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ui/errors.h"
#include "ui/manager.h"
#include "ui/paint_box.h"
#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

// A manager without a device holding one top-level window.
struct Tree : ::testing::Test {
  TAControlManager manager{nullptr, nullptr, nullptr};
  TWRoot* root = manager.GetRoot();
  TWControl* form = new TWControl(root);

  TWControl* Windowed(TWControl* parent, const char16_t* name, bool tabStop = true) {
    auto* w = new TWControl(parent);
    w->SetName(name);
    w->SetTabStop(tabStop);
    w->SetBounds(0, 0, 10, 10);
    return w;
  }
};

TEST_F(Tree, ControlWithoutWindowedOwnerStandsAlone) {
  TComponent owner(nullptr);
  auto* box = new TAPaintBox(&owner);
  EXPECT_EQ(box->GetParent(), nullptr);
  EXPECT_EQ(box->GetHandleControl(), box);
  EXPECT_EQ(box->GetControlManager(), nullptr);
  EXPECT_EQ(box->GetName(), u"");
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST_F(Tree, InsertionGivesManagerHandleAndNumbering) {
  auto* box = new TAPaintBox(form);
  auto* inner = Windowed(form, u"Inner");
  auto* deep = new TAPaintBox(inner);
  EXPECT_EQ(box->GetName(), u"PaintBox1");
  EXPECT_EQ(deep->GetName(), u"PaintBox2");  // unique below the top-level window
  EXPECT_EQ(form->GetHandle(), form);
  EXPECT_EQ(deep->GetHandle(), form);
  EXPECT_EQ(deep->GetControlManager(), &manager);
  EXPECT_EQ(form->ControlCount(), 2);
  EXPECT_EQ(form->GetControl(0), box);  // plain children first
  EXPECT_EQ(form->GetControl(1), inner);
  EXPECT_EQ(form->GetControl(2), nullptr);
  EXPECT_EQ(inner->GetWControls(), nullptr);
  form->RemoveControl(box);
  EXPECT_EQ(form->GetControls(), nullptr);  // empty lists go away
  EXPECT_EQ(box->GetParent(), nullptr);
  box->SetParent(inner);
  EXPECT_EQ(inner->GetControl(1), box);
}

TEST_F(Tree, BoundsAndResize) {
  int resizes = 0;
  form->OnResize = [&](TObject*) { ++resizes; };
  form->SetBounds(5, 6, 7, 8);
  form->SetBounds(5, 6, 7, 8);
  EXPECT_EQ(resizes, 1);
  form->SetLeft(9);
  EXPECT_EQ(resizes, 2);
  root->SetBounds(100, 200, 0, 0);
  auto* box = new TAPaintBox(form);
  box->SetBounds(1, 2, 3, 4);
  EXPECT_EQ(box->GetClientLeft(), 110);
  EXPECT_EQ(box->GetClientTop(), 208);
  EXPECT_EQ(box->GetClientRect(), (TRectF{0, 0, 3, 4}));
}

TEST_F(Tree, ExtremeNumbersFromAFileWrapInsteadOfOverflowing) {
  form->SetBounds(INT32_MAX, INT32_MIN, 10, 10);
  auto* box = new TAPaintBox(form);
  box->SetBounds(1, -1, 5, 5);
  EXPECT_EQ(box->GetClientLeft(), INT32_MIN);
  EXPECT_EQ(box->GetClientTop(), INT32_MAX);
  box->Click();
  auto* a = Windowed(form, u"A");
  auto* b = Windowed(form, u"B");
  form->SetChildOrder(b, INT32_MIN);  // child positions count the plain child too
  EXPECT_EQ(form->GetControl(1), b);
  form->SetChildOrder(b, INT32_MAX);
  EXPECT_EQ(form->GetControl(2), b);
  EXPECT_EQ(form->GetControl(1), a);
}

TEST_F(Tree, HiddenParentHidesAndRootVisibilityNeverMatters) {
  form->SetBounds(0, 0, 100, 100);
  auto* inner = Windowed(form, u"Inner");
  inner->SetBounds(10, 10, 50, 50);
  auto* box = new TAPaintBox(inner);
  box->SetBounds(0, 0, 20, 20);
  int painted = 0;
  box->OnPaint = [&](TObject*) { ++painted; };
  root->SetVisible(false);
  EXPECT_EQ(root->ControlAtPos({15, 15}, true, true, true), box);
  manager.Render();
  EXPECT_EQ(painted, 1);
  inner->SetVisible(false);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(root->ControlAtPos({15, 15}, true, true, true), form);
  manager.Render();
  EXPECT_EQ(painted, 1);
}

TEST_F(Tree, HitTestPrefersFrontMostAndIgnoresEnabled) {
  form->SetBounds(0, 0, 100, 100);
  auto* a = Windowed(form, u"A");
  auto* b = Windowed(form, u"B");
  a->SetBounds(0, 0, 50, 50);
  b->SetBounds(25, 25, 50, 50);
  b->SetEnabled(false);
  EXPECT_EQ(root->ControlAtPos({30, 30}, true, true, true), b);
  b->SendToBack();
  EXPECT_EQ(root->ControlAtPos({30, 30}, true, true, true), a);
  EXPECT_EQ(root->ControlAtPos({50, 0}, true, true, true), form);  // right edge excluded
  EXPECT_EQ(root->ControlAtPos({100, 0}, true, true, true), nullptr);
  b->BringToFront();
  EXPECT_EQ(form->ControlAtPos({30, 30}, true, false, true), nullptr);  // no windowed ones
}

TEST_F(Tree, FindChildControlOrderAndCase) {
  auto* a = Windowed(form, u"Alpha");
  auto* deep = Windowed(a, u"Deep");
  EXPECT_EQ(form->FindChildControl(u"ALPHA", false), a);
  EXPECT_EQ(form->FindChildControl(u"deep", false), nullptr);
  EXPECT_EQ(form->FindChildControl(u"deep", true), deep);
}

TEST_F(Tree, TabNavigationWrapsWithinTheWindow) {
  auto* first = Windowed(form, u"First");
  auto* second = Windowed(form, u"Second");
  auto* third = Windowed(form, u"Third");
  auto* disabled = Windowed(form, u"Disabled");
  disabled->SetEnabled(false);
  first->SetFocus();
  EXPECT_EQ(manager.GetActiveControl(), first);
  std::uint16_t key = vk::Tab;
  char16_t ch = 0;
  first->KeyDown(key, ch, {ssShift});
  EXPECT_EQ(manager.GetActiveControl(), third);  // the disabled one is skipped
  third->KeyDown(key, ch, {});
  EXPECT_EQ(manager.GetActiveControl(), first);
  first->KeyDown(key, ch, {ssCtrl});
  EXPECT_EQ(manager.GetActiveControl(), second);
  second->KeyDown(key, ch, {ssAlt});  // not a navigation chord
  EXPECT_EQ(manager.GetActiveControl(), second);
  EXPECT_EQ(key, vk::Tab);
}

TEST_F(Tree, SelectFirstFallsBackToFirstFocusable) {
  auto* a = Windowed(form, u"A", false);
  Windowed(form, u"B", false);
  form->SelectFirst();
  EXPECT_EQ(manager.GetActiveControl(), a);
}

TEST_F(Tree, FocusChangesCallExitAndEnter) {
  std::vector<std::string> log;
  auto* a = Windowed(form, u"A");
  auto* b = Windowed(form, u"B");
  a->OnEnter = [&](TObject*) { log.push_back("enter a"); };
  a->OnExit = [&](TObject*) { log.push_back("exit a"); };
  b->OnEnter = [&](TObject*) { log.push_back("enter b"); };
  a->SetFocus();
  a->SetFocus();
  b->SetFocus();
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter a", "exit a", "enter b"}));
  b->SetVisible(false);  // hiding exits but stays active
  EXPECT_EQ(manager.GetActiveControl(), b);
  TWControl loose(nullptr);
  loose.SetFocus();
  EXPECT_EQ(manager.GetActiveControl(), b);
}

TEST_F(Tree, TabOrderMovesWithinTheParentList) {
  auto* a = Windowed(form, u"A");
  auto* b = Windowed(form, u"B");
  auto* c = Windowed(form, u"C");
  a->SetTabOrder(99);
  EXPECT_EQ(a->GetTabOrder(), 2);
  EXPECT_EQ(b->GetTabOrder(), 0);
  EXPECT_EQ(c->GetTabOrder(), 1);
  c->SetTabOrder(-5);
  EXPECT_EQ(c->GetTabOrder(), 0);
  TWControl orphan(nullptr);
  orphan.SetTabOrder(3);
  EXPECT_EQ(orphan.GetTabOrder(), -1);
  EXPECT_EQ(form->GetWControls()->front(), a);  // z-order untouched

  // The places after a child that leaves close up: [c, b, a, d] less b, then less c.
  auto* d = Windowed(form, u"D");
  delete b;
  EXPECT_EQ(c->GetTabOrder(), 0);
  EXPECT_EQ(a->GetTabOrder(), 1);
  EXPECT_EQ(d->GetTabOrder(), 2);
  auto* other = Windowed(root, u"Other");
  other->InsertControl(c);
  EXPECT_EQ(c->GetTabOrder(), 0);
  EXPECT_EQ(a->GetTabOrder(), 0);
  EXPECT_EQ(d->GetTabOrder(), 1);
  d->SetTabOrder(0);
  EXPECT_EQ(d->GetTabOrder(), 0);
  EXPECT_EQ(a->GetTabOrder(), 1);
}

TEST_F(Tree, MouseUpOutsideDoesNotClick) {
  form->SetBounds(0, 0, 100, 100);
  auto* box = new TAPaintBox(form);
  int clicks = 0, ups = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, float, float) { ++ups; };
  box->MouseDown(mbLeft, {ssLeft}, 5, 5);
  EXPECT_TRUE(box->GetControlState().Contains(csClicked));
  box->MouseUp(mbLeft, {}, 500, 5);
  EXPECT_FALSE(box->GetControlState().Contains(csClicked));
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  box->MouseDown(mbLeft, {ssLeft}, 5, 5);
  box->MouseUp(mbLeft, {}, 119, 79);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(TAControl::LastPointerPos, (TPointF{119, 79}));
}

TEST_F(Tree, MouseDownFocusesTheWindowAndBringsItToFront) {
  auto* other = new TWControl(root);
  auto* field = Windowed(form, u"Field");
  auto* box = new TAPaintBox(form);
  EXPECT_EQ(root->GetWControls()->back(), other);
  box->MouseDown(mbLeft, {ssLeft}, 0, 0);
  EXPECT_EQ(root->GetWControls()->back(), form);
  EXPECT_EQ(manager.GetActiveControl(), field);  // form focused, then its first tab stop
}

TEST_F(Tree, AssignCopiesChildrenAndHidesThemInARoot) {
  form->SetName(u"Main");
  form->SetTag(7);
  auto* box = new TAPaintBox(form);
  box->SetCanMoveHandle(true);
  box->OnPaint = [](TObject*) {};
  Windowed(form, u"Field");
  TWRoot copy(nullptr);
  copy.Assign(root);
  ASSERT_EQ(copy.ControlCount(), 1);
  auto* formCopy = dynamic_cast<TWControl*>(copy.GetControl(0));
  ASSERT_NE(formCopy, nullptr);
  EXPECT_EQ(formCopy->GetName(), u"Main");
  EXPECT_EQ(formCopy->GetTag(), 7);
  EXPECT_FALSE(formCopy->GetVisible());
  EXPECT_EQ(formCopy->ControlCount(), 2);
  auto* boxCopy = dynamic_cast<TAPaintBox*>(formCopy->GetControl(0));
  ASSERT_NE(boxCopy, nullptr);
  EXPECT_TRUE(boxCopy->GetCanMoveHandle());
  EXPECT_FALSE(boxCopy->OnPaint);
  EXPECT_EQ(formCopy->FindChildControl(u"field", false)->ClassName(), "TWControl");

}

TEST_F(Tree, AssignBetweenUnrelatedClassesFails) {
  TAPaintBox box(nullptr);
  TTextColor color;
  try {
    box.Assign(&color);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TTextColor to a TAPaintBox");
  }
  EXPECT_FALSE(box.GetControlState().Contains(csReadingState));
  EXPECT_THROW(color.Assign(&box), EConvertError);
}

TEST_F(Tree, AssignKeepsNameThatCannotBeTaken) {
  auto* a = Windowed(form, u"A");
  auto* b = Windowed(form, u"B");
  b->Assign(a);
  EXPECT_EQ(b->GetName(), u"B");
}

TEST_F(Tree, DestroyingAControlLeavesNoReferenceBehind) {
  auto* a = Windowed(form, u"A");
  auto* box = new TAPaintBox(a);
  a->SetFocus();
  manager.SetPreviousControl(box);
  delete box;
  EXPECT_EQ(a->ControlCount(), 0);
  EXPECT_EQ(manager.GetPreviousControl(), nullptr);
  delete a;
  EXPECT_EQ(manager.GetActiveControl(), nullptr);
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_EQ(form->ComponentCount(), 0);
  manager.Clear();
  EXPECT_EQ(root->ControlCount(), 0);
}

}  // namespace
}  // namespace nuvek
