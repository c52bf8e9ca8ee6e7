#pragma once
// "Now" and sleeping, behind one replaceable service so that tests never read the wall clock.
// It is the program's only source of "now": the date parsers ask it for the current year too, so
// a test's fixed clock and the program's clock agree everywhere. Installing a clock is for
// start-up and tests, while no other thread runs.

#include "platform/rtl/RtlTypes.h"

#include <memory>

namespace hv {

class IClock {
 public:
  virtual ~IClock() = default;
  // The local wall-clock time.
  virtual TDateTime Now() = 0;
  // Milliseconds from a steady source, for measuring intervals.
  virtual Int64 TickCountMs() = 0;
  virtual void SleepMs(Integer ms) = 0;
};

IClock& Clock();
// Installs `clock` (nullptr restores the system clock); answers the previous one.
std::unique_ptr<IClock> SetClock(std::unique_ptr<IClock> clock);

inline TDateTime Now() { return Clock().Now(); }

// A clock that stands still until told to move; sleeping advances it.
class TFakeClock : public IClock {
 public:
  explicit TFakeClock(TDateTime now = 0) : FNow(now) {}
  TDateTime Now() override { return FNow; }
  Int64 TickCountMs() override { return FTicks; }
  void SleepMs(Integer ms) override { Advance(ms); }
  void Set(TDateTime now) { FNow = now; }
  void Advance(Int64 ms) {
    FTicks += ms;
    FNow += double(ms) / 86400000.0;
  }

 private:
  TDateTime FNow;
  Int64 FTicks = 0;
};

}  // namespace hv
