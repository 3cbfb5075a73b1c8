#include <gtest/gtest.h>

#include "tests/ui/control_fixture.h"
#include "ui/track_bar.h"

namespace nuvek {
namespace {

class TrackBarTest : public ControlFixture {
 protected:
  TrackBarTest() {
    Bar = new TATrackBar(Form);
    Bar->SetLeft(20);
    Bar->SetTop(30);  // CL 120, CT 80
  }
  static constexpr float CL = 120, CT = 80;
  TATrackBar* Bar = nullptr;
};

TEST_F(TrackBarTest, DefaultGeometry) {
  EXPECT_EQ(Bar->GetName(), u"TrackBar1");
  EXPECT_EQ(Bar->GetWidth(), 120);
  EXPECT_EQ(Bar->GetHeight(), 16);
  Bar->SetPosition(50);
  const TTrackBarGeometry g = Bar->Geometry();
  EXPECT_EQ(g.Travel, 104);
  EXPECT_EQ(g.X0, CL + 8);
  EXPECT_EQ(g.CenterX, CL + 60);
  EXPECT_EQ(g.Thumb, (TRect{int(CL) + 54, int(CT) + 2, int(CL) + 66, int(CT) + 14}));
  Bar->SetMax(0);  // Max 0 keeps the thumb at the left end
  EXPECT_EQ(Bar->Geometry().CenterX, CL + 8);
  EXPECT_EQ(Bar->GetPercentage(), 0);
}

TEST_F(TrackBarTest, MinimumSizeFollowsTheMarginAndThumb) {
  Bar->SetWidth(1);
  Bar->SetHeight(1);
  EXPECT_EQ(Bar->GetWidth(), 16);
  EXPECT_EQ(Bar->GetHeight(), 16);
  Bar->SetMargin(5);
  EXPECT_EQ(Bar->GetWidth(), 24);
  EXPECT_EQ(Bar->GetHeight(), 24);
}

TEST_F(TrackBarTest, LimitsAndIncrement) {
  Bar->SetIncrement(0);
  EXPECT_EQ(Bar->GetIncrement(), 1);
  Bar->SetIncrement(500);
  EXPECT_EQ(Bar->GetIncrement(), 100);
  Bar->SetMin(-5);
  EXPECT_EQ(Bar->GetMin(), 0);
  Bar->SetPosition(-3);
  EXPECT_EQ(Bar->GetPosition(), 0);
  Bar->SetMin(150);
  EXPECT_EQ(Bar->GetMin(), 100);
  EXPECT_EQ(Bar->GetPosition(), 100);
}

TEST_F(TrackBarTest, DraggingTheThumb) {
  struct Case {
    float X;
    std::int32_t Position;
  };
  // From the thumb at 0 (centre CL + 8) to the right end (CL + 112) and beyond, and
  // back to the left of the travel.
  const Case cases[] = {{CL + 112, 100}, {CL + 400, 100}, {CL + 60, 50}, {CL - 50, 0}};
  Bar->SetMin(0);
  Press(CL + 8, CT + 8);
  EXPECT_EQ(Manager.GetActiveControl(), Bar);
  EXPECT_TRUE(Bar->GetButton()->GetControlState().Contains(csClicked));
  for (const Case& c : cases) {
    Move(c.X, CT + 8);
    EXPECT_EQ(Bar->GetPosition(), c.Position) << c.X;
  }
  Release(CL - 50, CT + 8);
  EXPECT_FALSE(Bar->GetButton()->GetControlState().Contains(csClicked));
  EXPECT_EQ(Bar->GetPosition(), 0);  // a release after a drag is no groove click
  Move(CL + 9, CT + 8, {});
  EXPECT_TRUE(Bar->GetButton()->GetControlState().Contains(csMouseHover));
  Move(CL + 90, CT + 8, {});
  EXPECT_FALSE(Bar->GetButton()->GetControlState().Contains(csMouseHover));
}

TEST_F(TrackBarTest, GrooveClicksJumpToMarks) {
  struct Case {
    std::int32_t Start;
    std::int32_t Min;
    float X;
    std::int32_t Position;
  };
  // B = CL + 21, Q = 26.
  const Case cases[] = {
      {0, 0, CL + 60, 50},    {100, 0, CL + 10, 0},  {0, 0, CL + 21.5f, 25}, {0, 0, CL + 47, 25},
      {0, 0, CL + 95, 75},   {0, 0, CL + 110, 100}, {0, 30, CL + 46, 25},  // beside the thumb at 30, stored below Min
  };
  for (const Case& c : cases) {
    Bar->SetMin(0);
    Bar->SetPosition(c.Start);
    Bar->SetMin(c.Min);
    Click(c.X, CT + 8);
    EXPECT_EQ(Bar->GetPosition(), c.Position) << c.X - CL;
  }
}

TEST_F(TrackBarTest, KeysStepByIncrement) {
  Bar->SetFocus();
  Bar->SetIncrement(30);
  KeyDown(vk::Right);
  KeyDown(vk::Right);
  EXPECT_EQ(Bar->GetPosition(), 60);
  KeyDown(vk::Right);
  KeyDown(vk::Right);
  EXPECT_EQ(Bar->GetPosition(), 100);
  KeyDown(vk::Left);
  EXPECT_EQ(Bar->GetPosition(), 70);
  KeyDown(vk::Home);
  EXPECT_EQ(Bar->GetPosition(), 0);
  KeyDown(vk::End);
  EXPECT_EQ(Bar->GetPosition(), 100);
  Bar->SetMax(2147483647);
  Bar->SetIncrement(2147483647);
  Bar->SetPosition(2147483000);
  KeyDown(vk::Right);  // no overflow past the top
  EXPECT_EQ(Bar->GetPosition(), 2147483647);
}

}  // namespace
}  // namespace nuvek
