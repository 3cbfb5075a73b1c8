#include <gtest/gtest.h>

#include "tests/ui/control_fixture.h"
#include "ui/image.h"
#include "ui/paint_box.h"

namespace nuvek {
namespace {

using ImageTest = ControlFixture;

TEST_F(ImageTest, ImageDefaultsAndFormDrag) {
  auto* image = new TAImage(Form);
  EXPECT_EQ(image->GetName(), u"Image1");
  EXPECT_EQ(image->GetWidth(), 128);
  EXPECT_EQ(image->GetHeight(), 128);
  EXPECT_EQ(image->GetBorder()->GetSize(), 0);
  EXPECT_EQ(image->GetColor()->GetTopRight(), 0xFFFFFFFFu);
  Press(110, 60);
  Move(150, 70);
  Release(150, 70);
  EXPECT_EQ(Form->GetLeft(), 140);
  EXPECT_EQ(Form->GetTop(), 60);

  image->GetImage()->ParseFrom(u"atlas(0,0,64,32)");
  image->SetCanMoveHandle(false);
  auto* copy = new TAImage(Form);
  copy->Assign(image);
  EXPECT_EQ(copy->GetImage()->Formatting(), u"atlas(0,0,64,32)");
  EXPECT_FALSE(copy->GetCanMoveHandle());
}

TEST_F(ImageTest, PaintBoxHandsPaintingToOnPaintOnly) {
  auto* box = new TAPaintBox(Form);
  int paints = 0, downs = 0;
  box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { ++downs; };
  box->Paint();  // no handler: nothing happens
  Press(110, 60);
  Move(200, 200);
  Release(200, 200);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(Form->GetLeft(), 100);  // does not move its form by default

  box->OnPaint = [&](TObject* sender) {
    EXPECT_EQ(sender, box);
    ++paints;
  };
  box->Paint();
  EXPECT_EQ(paints, 1);
  auto* copy = new TAPaintBox(Form);
  copy->Assign(box);
  EXPECT_FALSE(copy->OnPaint);
  copy->SetLeft(300);  // out from over the original

  box->SetCanMoveHandle(true);
  Press(110, 60);
  Move(120, 60);
  Release(120, 60);
  EXPECT_EQ(Form->GetLeft(), 110);
}

}  // namespace
}  // namespace nuvek
