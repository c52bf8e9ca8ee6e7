#pragma once
// A timer as programs of this kind expect one: an interval in milliseconds and an enabled flag.
// Enabling a timer that runs already does not restart it; an interval of 0 never fires (a
// QTimer of 0 would fire on every pass of the event loop); changing the interval of a running
// timer starts its period again. The ticking comes from one replaceable service, so that tests
// move time by hand.

#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace hv {

class ITimerTicks {
 public:
  virtual ~ITimerTicks() = default;
  // (Re)starts the period: AFire runs every AMs milliseconds until Stop.
  virtual void Start(Integer AMs) = 0;
  virtual void Stop() = 0;
};

class ITimerService {
 public:
  virtual ~ITimerService() = default;
  virtual std::unique_ptr<ITimerTicks> CreateTicks(std::function<void()> AFire) = 0;
};

ITimerService& TimerService();
// Installs `service` (nullptr restores the event loop's timers); answers the previous one. Timers
// keep the service they were made with: install before making them, restore after they are gone.
std::unique_ptr<ITimerService> SetTimerService(std::unique_ptr<ITimerService> service);

class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  Integer Interval() const { return FInterval; }
  void SetInterval(Integer AMs);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  // Whether the timer will fire: enabled with an interval above 0.
  bool Running() const { return FEnabled && FInterval > 0; }

  std::function<void(TTimer* Sender)> OnTimer;

 private:
  void Update();
  Integer FInterval = 1000;
  bool FEnabled = false;
  std::unique_ptr<ITimerTicks> FTicks;
};

// Time that passes only when told: Advance fires every due timer in the order of its due times.
class TFakeTimerService : public ITimerService {
 public:
  ~TFakeTimerService() override;
  std::unique_ptr<ITimerTicks> CreateTicks(std::function<void()> AFire) override;
  void Advance(Int64 AMs);
  Int64 NowMs() const { return FNow; }

 private:
  class TTicks;
  friend class TTicks;
  Int64 FNow = 0;
  std::vector<TTicks*> FTicks;
};

}  // namespace hv
