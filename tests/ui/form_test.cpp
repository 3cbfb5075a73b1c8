#include <gtest/gtest.h>

#include "tests/ui/control_fixture.h"
#include "ui/button.h"
#include "ui/label.h"

namespace nuvek {
namespace {

using FormTest = ControlFixture;

TEST_F(FormTest, NewFormHasDefaultsAndTheNextFreeNumber) {
  auto* second = new TAForm(Manager.GetRoot());
  EXPECT_EQ(Form->GetName(), u"Form1");
  EXPECT_EQ(second->GetName(), u"Form2");
  EXPECT_EQ(second->GetWidth(), 800);
  EXPECT_EQ(second->GetHeight(), 600);
  EXPECT_TRUE(second->GetCanMove());
  EXPECT_TRUE(second->GetShadow());
  EXPECT_FALSE(second->GetTabStop());
  EXPECT_EQ(second->GetBorder()->GetColor(), 0x80000000u);
  EXPECT_EQ(second->GetColor()->GetBottomLeft(), 0xFF4090F0u);
  EXPECT_EQ(second->GetMargin(), 3);

  delete Form;  // frees number 1 again
  auto* third = new TAForm(Manager.GetRoot());
  EXPECT_EQ(third->GetName(), u"Form1");
}

TEST_F(FormTest, NumberIsUniqueAtEveryDepthBelowTheOwner) {
  auto* label = new TALabel(Form);
  label->SetName(u"Form2");
  EXPECT_EQ((new TAForm(Manager.GetRoot()))->GetName(), u"Form3");
}

TEST_F(FormTest, BoundToScreenKeepsTheFormInsideItsParent) {
  Form->SetBounds(0, 0, 800, 600);
  Form->SetBoundToScreen(true);
  struct Case {
    void (TCustomAForm::*Set)(std::int32_t);
    std::int32_t Value, Left, Width;
  };
  const Case cases[] = {
      {&TCustomAForm::SetLeft, -5, 0, 800},
      {&TCustomAForm::SetLeft, 300, 224, 800},
      {&TCustomAForm::SetWidth, 2000, 100, 924},  // at Left 100
  };
  for (const Case& c : cases) {
    Form->SetBounds(c.Set == &TCustomAForm::SetWidth ? 100 : 0, 0, 800, 600);
    (Form->*c.Set)(c.Value);
    EXPECT_EQ(Form->GetLeft(), c.Left) << c.Value;
    EXPECT_EQ(Form->GetWidth(), c.Width) << c.Value;
  }
  Form->SetTop(700);
  EXPECT_EQ(Form->GetTop(), 168);
  // Wider than the parent: the lower bound first, so the right edges line up.
  Form->SetBounds(0, 0, 1100, 600);
  Form->SetLeft(10);
  EXPECT_EQ(Form->GetLeft(), -76);
}

TEST_F(FormTest, LeftDragMovesTheFormAlsoOutsideIt) {
  Press(110, 60);
  EXPECT_TRUE(Form->GetIsMoving());
  Move(1000, 5);  // far outside: the pressed form keeps the moves
  EXPECT_EQ(Form->GetLeft(), 990);
  EXPECT_EQ(Form->GetTop(), -5);
  Release(1000, 5);
  EXPECT_FALSE(Form->GetIsMoving());
  Move(500, 500, {});
  EXPECT_EQ(Form->GetLeft(), 990);
}

TEST_F(FormTest, DragWithBoundToScreenStopsAtTheEdges) {
  Form->SetBoundToScreen(true);
  Press(110, 60);
  Move(-200.7f, -300.2f);
  EXPECT_EQ(Form->GetLeft(), 0);
  EXPECT_EQ(Form->GetTop(), 0);
}

TEST_F(FormTest, FixedFormStaysButIsRaisedAndFocused) {
  auto* other = new TAForm(Manager.GetRoot());
  other->SetBounds(0, 0, 50, 50);
  auto* button = new TAButton(Form);
  button->SetBounds(400, 400, 10, 10);
  Manager.SetActiveControl(nullptr);
  Form->SetCanMove(false);
  Press(150, 300);
  Move(160, 300);
  Release(160, 300);
  EXPECT_EQ(Form->GetLeft(), 100);
  EXPECT_FALSE(Form->GetIsMoving());
  EXPECT_EQ(Manager.GetRoot()->GetWControls()->back(), Form);
  EXPECT_EQ(Manager.GetActiveControl(), button);
}

TEST_F(FormTest, DragThroughChildrenThatAllowIt) {
  auto* label = new TALabel(Form);
  label->SetBounds(10, 10, 100, 20);  // absolute (110, 60)
  Press(120, 65);
  EXPECT_TRUE(Form->GetIsMoving());
  Move(130, 85);
  EXPECT_EQ(Form->GetLeft(), 110);
  EXPECT_EQ(Form->GetTop(), 70);
  Release(130, 85);
  EXPECT_FALSE(Form->GetIsMoving());

  label->SetCanMoveHandle(false);
  Press(130, 85);
  Move(300, 300);
  Release(300, 300);
  EXPECT_EQ(Form->GetLeft(), 110);
}

TEST_F(FormTest, ShowAndClose) {
  auto* button = new TAButton(Form);
  Form->Close();
  Form->Show(true);
  EXPECT_TRUE(Form->IsModal());
  EXPECT_TRUE(Form->GetVisible());
  EXPECT_EQ(Manager.GetActiveControl(), button);  // the first tab stop

  Form->Close();
  EXPECT_FALSE(Form->IsModal());
  EXPECT_FALSE(Form->GetVisible());
  EXPECT_EQ(Manager.GetActiveControl(), button);
}

TEST_F(FormTest, ModalFormFiltersClicksOnOtherForms) {
  auto* other = new TAForm(Manager.GetRoot());
  other->SetBounds(0, 0, 90, 40);
  int other_clicks = 0;
  other->OnClick = [&](TObject*) { ++other_clicks; };
  Form->Show(true);
  Click(10, 10);
  EXPECT_EQ(other_clicks, 0);
  EXPECT_FALSE(other->GetIsMoving());
}

TEST_F(FormTest, AssignCopiesChildrenAndPropertiesButNotModalState) {
  new TALabel(Form);
  Form->SetAntialiased(false);
  Form->GetBorder()->SetSize(4);
  Form->SetBoundToScreen(true);
  Form->SetCanMove(false);
  Form->GetColor()->SetTopLeft(0x12345678);
  Form->GetImage()->ParseFrom(u"form(1,2,3,4)");
  Form->SetMargin(9);
  Form->SetShadow(false);
  Form->Show(true);

  TWRoot other_root(nullptr);
  other_root.SetBounds(0, 0, 100, 100);
  auto* copy = new TAForm(&other_root);
  copy->Assign(Form);
  EXPECT_EQ(copy->GetName(), u"Form1");
  EXPECT_EQ(copy->ControlCount(), 1);
  EXPECT_NE(dynamic_cast<TALabel*>(copy->GetControl(0)), nullptr);
  EXPECT_FALSE(copy->GetAntialiased());
  EXPECT_EQ(copy->GetBorder()->GetSize(), 4);
  EXPECT_TRUE(copy->GetBoundToScreen());
  EXPECT_EQ(copy->GetWidth(), 800);  // bounds came before BoundToScreen: no clamp
  EXPECT_FALSE(copy->GetCanMove());
  EXPECT_EQ(copy->GetColor()->GetTopLeft(), 0x12345678u);
  EXPECT_EQ(copy->GetImage()->Formatting(), u"form(1,2,3,4)");
  EXPECT_EQ(copy->GetMargin(), 9);
  EXPECT_FALSE(copy->GetShadow());
  EXPECT_FALSE(copy->IsModal());
}

}  // namespace
}  // namespace nuvek
