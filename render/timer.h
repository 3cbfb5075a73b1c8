#pragma once

#include <functional>

namespace nuvek {

// Paces a render loop. The host calls NotifyTick once per frame; it measures the time
// since the previous tick, may sleep to respect MaxFPS, and calls OnTimer, from which the
// host calls Process to run OnProcess once per elapsed fixed step (Speed steps per
// second, at most two pending). Times are milliseconds.
class TMultimediaTimer {
 public:
  using TTimerEvent = std::function<void(TMultimediaTimer* Sender)>;
  using TClock = std::function<double()>;                 // milliseconds, monotonic
  using TSleep = std::function<void(int Milliseconds)>;

  // On the steady clock, sleeping the calling thread.
  TMultimediaTimer();
  // With an injected clock and sleep (tests).
  TMultimediaTimer(TClock Clock, TSleep Sleep);

  enum class TSleepPolicy { NoSleep, AllowSleep };
  void NotifyTick(TSleepPolicy Policy = TSleepPolicy::AllowSleep);
  void Process();
  // Discards pending steps and the time elapsed so far.
  void Reset();

  int MaxFPS() const { return FMaxFPS; }
  void SetMaxFPS(int Value);  // values below 1 become 1
  double Speed() const { return FSpeed; }
  void SetSpeed(double Value);  // values below 1 become 1
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool SingleCallOnly() const { return FSingleCallOnly; }
  void SetSingleCallOnly(bool Value) { FSingleCallOnly = Value; }
  const TTimerEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TTimerEvent Event) { FOnTimer = std::move(Event); }
  const TTimerEvent& OnProcess() const { return FOnProcess; }
  void SetOnProcess(TTimerEvent Event) { FOnProcess = std::move(Event); }

  int FrameRate() const { return FFrameRate; }
  double Latency() const { return FLatency; }  // time between the last two ticks
  double Delta() const { return FDelta; }      // Latency in fixed steps, at most 8

 private:
  TClock FClock;
  TSleep FSleep;
  int FMaxFPS = 100;
  double FSpeed = 60.0;
  bool FEnabled = true;
  TTimerEvent FOnTimer;
  int FFrameRate = 0;
  TTimerEvent FOnProcess;
  bool FProcessed = false;
  double FPrevValue = 0.0;
  double FLatency = 0.0;
  double FDelta = 0.0;
  double FMinLatency = 10.0;
  double FSpeedLatency = 1000.0 / 60.0;
  double FDeltaCounter = 0.0;
  double FSampleLatency = 0.0;
  int FSampleIndex = 0;
  bool FSingleCallOnly = false;
};

}  // namespace nuvek
