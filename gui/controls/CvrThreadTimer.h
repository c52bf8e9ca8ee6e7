#pragma once
// A timer that ticks on its own thread: every Interval milliseconds OnTimer runs, on the timer's
// thread or, with SyncOnTimer, on the main thread while the timer thread waits. An interval of 0
// (or below) never fires. Destroying the timer stops the thread and waits for it; the main thread
// keeps serving a synchronised tick meanwhile, so that wait cannot deadlock.

#include "base/CvrThread.h"

#include <atomic>

namespace hv {

class TvrThreadTimer : public TvrThread {
 public:
  TvrThreadTimer();
  ~TvrThreadTimer() override;

  // Set these before the thread starts (Resume); Interval may change while it runs.
  bool SyncOnTimer() const { return FSyncOnTimer; }
  void SetSyncOnTimer(bool AValue) { FSyncOnTimer = AValue; }
  Integer Interval() const { return FInterval.load(); }
  void SetInterval(Integer AValue) { FInterval.store(AValue); }
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent AValue) { FOnTimer = std::move(AValue); }

 protected:
  void DoExecute() override;

 private:
  void Fire();
  bool FSyncOnTimer = false;
  std::atomic<Integer> FInterval{0};
  TNotifyEvent FOnTimer;
};

}  // namespace hv
