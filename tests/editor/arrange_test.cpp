#include "editor/arrange.h"

#include <gtest/gtest.h>

namespace nuvek {
namespace {

// Four boxes of different sizes; the second is the primary.
const std::vector<TBox> kBoxes = {{10, 40, 30, 20}, {50, 10, 60, 40}, {200, 90, 20, 10}, {120, 60, 40, 30}};

TEST(Arrange, AlignAndSizeFollowThePrimary) {
  struct Case {
    TArrange action;
    std::vector<TBox> expected;
  };
  const Case cases[] = {
      {TArrange::AlignLeft, {{50, 40, 30, 20}, {50, 10, 60, 40}, {50, 90, 20, 10}, {50, 60, 40, 30}}},
      {TArrange::AlignRight, {{80, 40, 30, 20}, {50, 10, 60, 40}, {90, 90, 20, 10}, {70, 60, 40, 30}}},
      {TArrange::AlignTop, {{10, 10, 30, 20}, {50, 10, 60, 40}, {200, 10, 20, 10}, {120, 10, 40, 30}}},
      {TArrange::AlignBottom, {{10, 30, 30, 20}, {50, 10, 60, 40}, {200, 40, 20, 10}, {120, 20, 40, 30}}},
      {TArrange::SameWidth, {{10, 40, 60, 20}, {50, 10, 60, 40}, {200, 90, 60, 10}, {120, 60, 60, 30}}},
      {TArrange::SameHeight, {{10, 40, 30, 40}, {50, 10, 60, 40}, {200, 90, 20, 40}, {120, 60, 40, 40}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Arrange(c.action, kBoxes, 1), c.expected) << static_cast<int>(c.action);
}

TEST(Arrange, DistributeKeepsTheOutermostAndEqualisesGaps) {
  // By left edge: 10 (w30), 50 (w60), 120 (w40), 200 (w20): span 10..220 = 210, sizes 150,
  // so three gaps of 20.
  const std::vector<TBox> h = Arrange(TArrange::DistributeH, kBoxes, 1);
  EXPECT_EQ(h[0].Left, 10);
  EXPECT_EQ(h[1].Left, 60);
  EXPECT_EQ(h[3].Left, 140);
  EXPECT_EQ(h[2].Left, 200);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(h[i].Top, kBoxes[i].Top);

  // By top: 10 (h40), 40 (h20), 60 (h30), 90 (h10): span 10..100 = 90, sizes 100: gaps of
  // -10/3 rounded per position, overlapping yet evenly spread.
  const std::vector<TBox> v = Arrange(TArrange::DistributeV, kBoxes, 0);
  EXPECT_EQ(v[1].Top, 10);
  EXPECT_EQ(v[0].Top, 47);  // 10 + 40 - 3.33
  EXPECT_EQ(v[3].Top, 63);  // 10 + 60 - 6.67
  EXPECT_EQ(v[2].Top, 90);
}

TEST(Arrange, NeedsEnoughBoxes) {
  const std::vector<TBox> two(kBoxes.begin(), kBoxes.begin() + 2);
  EXPECT_FALSE(CanArrange(TArrange::DistributeH, 2));
  EXPECT_EQ(Arrange(TArrange::DistributeH, two, 0), two);
  EXPECT_FALSE(CanArrange(TArrange::AlignLeft, 1));
  EXPECT_TRUE(CanArrange(TArrange::CenterH, 1));
  EXPECT_FALSE(CanArrange(TArrange::CenterV, 0));
}

TEST(Arrange, CentreInParent) {
  const std::vector<TBox> boxes = {{5, 5, 30, 21}, {0, 0, 101, 10}};
  const std::vector<TBox> parents = {{0, 0, 100, 50}, {20, 30, 100, 50}};
  const auto h = Arrange(TArrange::CenterH, boxes, 0, parents);
  EXPECT_EQ(h[0], (TBox{35, 5, 30, 21}));
  EXPECT_EQ(h[1], (TBox{19, 0, 101, 10}));  // wider than its parent: half hangs out each side
  const auto v = Arrange(TArrange::CenterV, boxes, 0, parents);
  EXPECT_EQ(v[0], (TBox{5, 14, 30, 21}));
  EXPECT_EQ(v[1], (TBox{0, 50, 101, 10}));
}

TEST(Arrange, ZOrderPermutations) {
  struct Case {
    std::vector<bool> marked;
    TZOrder order;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{false, true, false, false}, TZOrder::BringToFront, {0, 2, 3, 1}},
      {{false, true, false, false}, TZOrder::SendToBack, {1, 0, 2, 3}},
      {{false, true, false, false}, TZOrder::BringForward, {0, 2, 1, 3}},
      {{false, true, false, false}, TZOrder::SendBackward, {1, 0, 2, 3}},
      {{true, false, true, false}, TZOrder::BringToFront, {1, 3, 0, 2}},
      {{true, false, true, false}, TZOrder::SendToBack, {0, 2, 1, 3}},
      {{true, true, false, false}, TZOrder::BringForward, {2, 0, 1, 3}},
      {{false, false, true, true}, TZOrder::SendBackward, {0, 2, 3, 1}},
      // Already at the end it asks for: nothing moves.
      {{false, false, false, true}, TZOrder::BringForward, {0, 1, 2, 3}},
      {{true, false, false, false}, TZOrder::SendBackward, {0, 1, 2, 3}},
      {{false, false, true, true}, TZOrder::BringToFront, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(ZOrderPermutation(c.marked, c.order), c.expected);
}

}  // namespace
}  // namespace nuvek
