#include "editor_fixture.h"

#include "editor/selection.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

using Surface = EditorFixture;

// Frames stack among their siblings as the runtime draws the controls: the plain list
// first, then the windowed list, each in its order.
bool DrawnBelow(const TEditorControl* ALower, const TEditorControl* AUpper) {
  return ALower->Selection()->zValue() < AUpper->Selection()->zValue();
}

TEST_F(Surface, FramesStackInTheRuntimeDrawingOrderBeforeAndAfterSaving) {
  manager->AddForm(&tree);
  manager->AddControl(Node(1000001), ectListBox);      // windowed
  manager->AddControl(Node(1000001), ectProgressBar);  // plain, drawn first by the game
  manager->AddControl(Node(1000001), ectImage);        // plain, after the bar
  auto named = [&](const char* AName) {
    const auto found = tree.findItems(AName, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : manager->Control(ItemTag(found[0]));
  };
  auto check = [&] {
    TEditorControl* list = named("ListBox1");
    TEditorControl* bar = named("ProgressBar1");
    TEditorControl* image = named("Image1");
    ASSERT_TRUE(list && bar && image);
    EXPECT_TRUE(DrawnBelow(bar, list));
    EXPECT_TRUE(DrawnBelow(bar, image));
    EXPECT_TRUE(DrawnBelow(image, list));
    // And the runtime agrees: plain controls are painted before windowed ones.
    auto* form = dynamic_cast<TWControl*>(manager->Control(1000001)->NuvekControl());
    ASSERT_NE(form->GetControls(), nullptr);
    EXPECT_EQ(form->GetControls()->front(), bar->NuvekControl());
  };
  check();
  manager->Save(FilePath("stack.ui"));
  manager->Load(FilePath("stack.ui"));
  ASSERT_EQ(manager->ControlCount(), 4);
  check();
}

TEST_F(Surface, NewControlsGoIntoTheFormCentredAndCascade) {
  manager->AddForm(&tree);
  TEditorControl* form = manager->Control(1000001);
  form->SetLeft(100);
  form->SetTop(50);
  form->SetWidth(400);
  form->SetHeight(300);
  manager->AddControl(Node(1000001), ectButton);
  TEditorControl* button = Last();

  // With the button selected, a new label still goes into the form.
  manager->AddControl(button->BindNode(), ectLabel);
  TEditorControl* label = Last();
  EXPECT_EQ(label->Parent(), form);
  EXPECT_EQ(label->BindNode()->parent(), Node(1000001));
  EXPECT_EQ(label->Left() + label->Width() / 2, 200);
  EXPECT_EQ(label->Top() + label->Height() / 2, 150);
  manager->AddControl(button->BindNode(), ectLabel);
  EXPECT_EQ(Last()->Left(), label->Left() + 8);
  EXPECT_EQ(Last()->Top(), label->Top() + 8);

  // Only the visible part of the form counts.
  manager->SetVisibleArea([] { return QRectF(0, 0, 300, 200); });  // surface coordinates
  manager->AddControl(Node(1000001), ectImage);
  TEditorControl* image = Last();
  EXPECT_EQ(image->Left() + image->Width() / 2, 100);  // centre of (100..300) x (50..200)
  EXPECT_EQ(image->Top() + image->Height() / 2, 75);

  // Inside: the selected windowed control holds it.
  manager->AddControl(button->BindNode(), ectLabel, /*AInside=*/true);
  EXPECT_EQ(Last()->Parent(), button);
}

TEST_F(Surface, TypedPositionsAndSizesMayLeaveTheParent) {
  TEditorControl* button = AddToNewForm(ectButton);
  Change(button->ID(), "Left", "-50");
  Change(button->ID(), "Top", "5000");
  Change(button->ID(), "Width", "3000");
  EXPECT_EQ(button->NuvekControl()->GetLeft(), -50);
  EXPECT_EQ(button->NuvekControl()->GetTop(), 5000);
  EXPECT_EQ(button->NuvekControl()->GetWidth(), 3000);
  EXPECT_EQ(button->Selection()->pos(), QPointF(-50, 5000));
}

}  // namespace
}  // namespace nuvek
