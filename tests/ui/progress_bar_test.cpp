#include <gtest/gtest.h>

#include "tests/ui/control_fixture.h"
#include "ui/progress_bar.h"

namespace nuvek {
namespace {

TEST(ProgressBar, LimitsKeepPositionBetweenMinAndMax) {
  TAProgressBar bar(nullptr);
  EXPECT_EQ(bar.GetWidth(), 729);
  EXPECT_EQ(bar.GetHeight(), 56);
  EXPECT_EQ(bar.GetDisplay(), pdPercentage);
  EXPECT_EQ(bar.GetFont()->GetColor()->GetBottom(), 0xB0FFFFFFu);
  bar.SetPosition(150);
  EXPECT_EQ(bar.GetPosition(), 100u);
  bar.SetMax(40);
  EXPECT_EQ(bar.GetPosition(), 40u);
  bar.SetMax(100);
  bar.SetMin(200);
  EXPECT_EQ(bar.GetMin(), 100u);
  EXPECT_EQ(bar.GetPosition(), 100u);
  bar.SetMax(50);  // never below Min
  EXPECT_EQ(bar.GetMax(), 100u);
}

TEST(ProgressBar, PercentageRoundsHalvesToEvenAndSurvivesMaxZero) {
  TAProgressBar bar(nullptr);
  bar.SetMax(8);
  bar.SetPosition(3);  // 37.5 %
  EXPECT_EQ(bar.GetPercentage(), 38);
  bar.SetMax(200);
  bar.SetPosition(1);  // 0.5 %
  EXPECT_EQ(bar.GetPercentage(), 0);
  bar.SetPosition(0);
  bar.SetMax(0);
  EXPECT_EQ(bar.GetPercentage(), 0);
  EXPECT_EQ(bar.Fraction(), 0.0);
}

TEST(ProgressBar, ChangeDisplayByName) {
  TAProgressBar bar(nullptr);
  bar.ChangeDisplay(u"pdValue");
  EXPECT_EQ(bar.GetDisplay(), pdValue);
  bar.ChangeDisplay(u"PDCUSTOM");
  EXPECT_EQ(bar.GetDisplay(), pdValue);
  bar.ChangeDisplay(u"");
  EXPECT_EQ(bar.GetDisplay(), pdNone);
}

using ProgressBarInForm = ControlFixture;

TEST_F(ProgressBarInForm, NamedAmongTheOwnersComponentsAndDragsItsForm) {
  auto* bar = new TAProgressBar(Form);
  EXPECT_EQ(bar->GetName(), u"ProgressBar1");
  EXPECT_EQ((new TAProgressBar(Form))->GetName(), u"ProgressBar2");
  bar->SetBounds(0, 0, 100, 20);
  bar->BringToFront();
  Press(105, 55);
  Move(125, 55);
  Release(125, 55);
  EXPECT_EQ(Form->GetLeft(), 120);
}

TEST_F(ProgressBarInForm, AssignCopiesLimitsInOrder) {
  auto* bar = new TAProgressBar(Form);
  bar->SetMax(1000);
  bar->SetMin(300);
  bar->SetPosition(700);
  bar->SetCaption(u"loading");
  auto* copy = new TAProgressBar(Form);
  copy->Assign(bar);
  EXPECT_EQ(copy->GetMax(), 1000u);
  EXPECT_EQ(copy->GetMin(), 300u);
  EXPECT_EQ(copy->GetPosition(), 700u);
  EXPECT_EQ(copy->GetCaption(), u"loading");
}

}  // namespace
}  // namespace nuvek
