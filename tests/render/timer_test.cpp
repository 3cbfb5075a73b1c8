#include "render/timer.h"

#include <vector>

#include <gtest/gtest.h>

namespace nuvek {
namespace {

// A timer on a hand-driven clock whose host calls Process from OnTimer, as a render loop does.
class FrameTimer : public ::testing::Test {
 protected:
  FrameTimer() : Timer([this] { return Now; }, [this](int Ms) { Sleeps.push_back(Ms); }) {
    Timer.SetOnTimer([this](TMultimediaTimer* Sender) {
      ++Frames;
      if (CallProcess) Sender->Process();
    });
    Timer.SetOnProcess([this](TMultimediaTimer*) { ++Steps; });
  }

  // Advances the clock by Ms and ticks; returns the steps run in that frame.
  int Tick(double Ms, TMultimediaTimer::TSleepPolicy Policy = TMultimediaTimer::TSleepPolicy::NoSleep) {
    Now += Ms;
    const int Before = Steps;
    Timer.NotifyTick(Policy);
    return Steps - Before;
  }

  double Now = 1000.0;
  std::vector<int> Sleeps;
  int Frames = 0;
  int Steps = 0;
  bool CallProcess = true;
  TMultimediaTimer Timer;
};

TEST_F(FrameTimer, LongFramesRunAtMostTwoStepsAndLoseTheRest) {
  EXPECT_EQ(Tick(50), 0);  // the first tick adds nothing: Process had not run yet
  for (int I = 0; I < 4; ++I) {
    EXPECT_EQ(Tick(50), 2);
    EXPECT_DOUBLE_EQ(Timer.Delta(), 3.0);
  }
  EXPECT_DOUBLE_EQ(Timer.Latency(), 50.0);
}

TEST_F(FrameTimer, ShortFramesRunThreeStepsInFiveTicks) {
  Tick(10);
  Tick(10);  // 0.6 pending: counts below stay clear of whole numbers
  int Total = 0;
  for (int I = 0; I < 50; ++I) {
    const int Ran = Tick(10);
    EXPECT_LE(Ran, 1);
    Total += Ran;
  }
  EXPECT_EQ(Total, 30);
  // After each 5-tick period exactly 3 steps ran.
  int Window = 0;
  for (int I = 0; I < 5; ++I) Window += Tick(10);
  EXPECT_EQ(Window, 3);
}

TEST_F(FrameTimer, SkippedProcessDoesNotCountTheFrame) {
  Tick(20);
  CallProcess = false;
  EXPECT_EQ(Tick(10), 0);  // 0.6 steps pending
  CallProcess = true;
  EXPECT_EQ(Tick(10), 0);  // follows a frame without Process: adds nothing
  EXPECT_EQ(Tick(10), 1);  // 1.2
  EXPECT_EQ(Tick(1000), 2);  // 0.2 + 8, capped at 2
  EXPECT_DOUBLE_EQ(Timer.Delta(), 8.0);
}

TEST_F(FrameTimer, SingleCallOnlyRunsOnceAndClearsPending) {
  Timer.SetSingleCallOnly(true);
  const double Step = 1000.0 / 60.0;
  Tick(1.7 * Step);
  EXPECT_EQ(Tick(1.7 * Step), 1);
  EXPECT_EQ(Tick(0.5 * Step), 0);  // nothing carried over
}

TEST_F(FrameTimer, SettersClampAndResetDiscardsTime) {
  Timer.SetMaxFPS(0);
  EXPECT_EQ(Timer.MaxFPS(), 1);
  Timer.SetSpeed(0.5);
  EXPECT_EQ(Timer.Speed(), 1.0);
  Timer.SetSpeed(60);
  Tick(10);
  Tick(30);
  Now += 5000;
  Timer.Reset();
  EXPECT_EQ(Timer.Delta(), 0.0);
  Tick(10);
  EXPECT_DOUBLE_EQ(Timer.Latency(), 10.0);
}

TEST_F(FrameTimer, SleepsUpToTheMaximumFrameRateOnlyWhenAllowed) {
  using P = TMultimediaTimer::TSleepPolicy;
  Timer.SetMaxFPS(100);
  Tick(4, P::AllowSleep);
  Tick(4, P::NoSleep);
  Tick(9.6, P::AllowSleep);  // 0.4 ms short rounds to no sleep
  Tick(20, P::AllowSleep);
  EXPECT_EQ(Sleeps, std::vector<int>{6});
  Timer.SetEnabled(false);
  const int FramesBefore = Frames;
  Tick(1, P::AllowSleep);
  Tick(1, P::NoSleep);
  EXPECT_EQ(Frames, FramesBefore);
  EXPECT_EQ(Sleeps, (std::vector<int>{6, 5}));
}

TEST_F(FrameTimer, FrameRateIsMeasuredOverAboutOneSecond) {
  for (int I = 0; I < 99; ++I) Tick(10);
  EXPECT_EQ(Timer.FrameRate(), 0);
  Tick(10);
  EXPECT_EQ(Timer.FrameRate(), 100);
  for (int I = 0; I < 40; ++I) Tick(25);
  EXPECT_EQ(Timer.FrameRate(), 40);
}

}  // namespace
}  // namespace nuvek
