#include "render/timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace nuvek {

namespace {

double SteadyMilliseconds() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SleepMilliseconds(int Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }

}  // namespace

TMultimediaTimer::TMultimediaTimer() : TMultimediaTimer(SteadyMilliseconds, SleepMilliseconds) {}

TMultimediaTimer::TMultimediaTimer(TClock Clock, TSleep Sleep)
    : FClock(Clock ? std::move(Clock) : TClock(SteadyMilliseconds)),
      FSleep(Sleep ? std::move(Sleep) : TSleep(SleepMilliseconds)) {
  SetSpeed(60.0);
  SetMaxFPS(100);
  FPrevValue = FClock();
}

void TMultimediaTimer::SetMaxFPS(int Value) {
  FMaxFPS = std::max(Value, 1);
  FMinLatency = 1000.0 / FMaxFPS;
}

void TMultimediaTimer::SetSpeed(double Value) {
  FSpeed = Value >= 1.0 ? Value : 1.0;  // NaN too
  FSpeedLatency = 1000.0 / FSpeed;
}

void TMultimediaTimer::NotifyTick(TSleepPolicy Policy) {
  const bool AllowSleep = Policy == TSleepPolicy::AllowSleep;
  const double Now = FClock();
  FLatency = std::fabs(Now - FPrevValue);
  FPrevValue = Now;

  if (!FEnabled) {
    if (AllowSleep) FSleep(5);
    return;
  }

  long Slept = 0;
  if (FLatency < FMinLatency && AllowSleep) {
    Slept = std::lrint(FMinLatency - FLatency);
    if (Slept > 0)
      FSleep(static_cast<int>(Slept));
    else
      Slept = 0;
  }

  FDelta = std::min(FLatency / FSpeedLatency, 8.0);

  // About one second of frames per frame-rate sample.
  FSampleLatency += FLatency + double(Slept);
  ++FSampleIndex;
  const long SampleSize = FLatency <= 0.0 ? 4 : std::lrint(std::min(1000.0 / FLatency, 1e9));
  if (FSampleIndex >= SampleSize) {
    FFrameRate = FSampleLatency <= 0.0 ? 0 : static_cast<int>(std::lrint(FSampleIndex * 1000.0 / FSampleLatency));
    FSampleLatency = 0.0;
    FSampleIndex = 0;
  }

  // Time only counts for frames in which the host ran Process.
  if (FProcessed) {
    FDeltaCounter = std::min(FDeltaCounter + FDelta, 2.0);
    FProcessed = false;
  }

  if (FOnTimer) FOnTimer(this);
}

void TMultimediaTimer::Process() {
  FProcessed = true;
  int Steps = static_cast<int>(FDeltaCounter);
  if (Steps < 1) return;
  if (FSingleCallOnly) {
    FDeltaCounter = 0.0;
    Steps = 1;
  }
  for (int I = 0; I < Steps; ++I)
    if (FOnProcess) FOnProcess(this);
  FDeltaCounter -= std::floor(FDeltaCounter);
}

void TMultimediaTimer::Reset() {
  FDeltaCounter = 0.0;
  FDelta = 0.0;
  FPrevValue = FClock();
}

}  // namespace nuvek
