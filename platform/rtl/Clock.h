#pragma once
// "Now" and sleeping, behind one replaceable service so that tests never read the wall clock.
// It is the program's only source of "now": the date parsers ask it for the current year too, so
// a test's fixed clock and the program's clock agree everywhere. Installing a clock is for
// start-up and tests, while no other thread runs.
//
// Date-times stay wall-clock values without a zone; the service also tells the zone's offset from
// universal time, for the few places that must know how much time really passed between two
// wall-clock readings (the clocks go forward and back for daylight saving time).

#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <memory>
#include <utility>

namespace hv {

class IClock {
 public:
  virtual ~IClock() = default;
  // The local wall-clock time.
  virtual TDateTime Now() = 0;
  // The same moment in universal time.
  virtual TDateTime UtcNow() = 0;
  // The zone's offset from universal time in seconds (east of Greenwich positive) at the moment
  // AUtc, given in universal time.
  virtual Integer UtcOffsetSecAt(TDateTime AUtc) = 0;
  // Milliseconds from a steady source, for measuring intervals.
  virtual Int64 TickCountMs() = 0;
  virtual void SleepMs(Integer ms) = 0;
};

IClock& Clock();
// Installs `clock` (nullptr restores the system clock); answers the previous one.
std::unique_ptr<IClock> SetClock(std::unique_ptr<IClock> clock);

inline TDateTime Now() { return Clock().Now(); }

// The zone's offset in seconds at the local wall-clock time ALocal. A time the clocks show twice
// (the hour repeated when they are put back) counts at its earlier reading; a time they skip
// counts with the offset from before the skip.
Integer LocalUtcOffsetSec(IClock& AClock, TDateTime ALocal);

// A clock that stands still until told to move; sleeping advances it. Its zone has no offset
// until a rule gives one.
class TFakeClock : public IClock {
 public:
  // The offset in seconds at a moment in universal time.
  using TOffsetRule = std::function<Integer(TDateTime AUtc)>;

  explicit TFakeClock(TDateTime now = 0) : FUtc(now) {}
  TDateTime Now() override { return FUtc + double(UtcOffsetSecAt(FUtc)) / 86400.0; }
  TDateTime UtcNow() override { return FUtc; }
  Integer UtcOffsetSecAt(TDateTime AUtc) override { return FRule ? FRule(AUtc) : 0; }
  Int64 TickCountMs() override { return FTicks; }
  void SleepMs(Integer ms) override { Advance(ms); }
  // Sets the wall-clock time, taken at its earlier reading where the clocks show it twice.
  void Set(TDateTime now) { FUtc = now - double(LocalUtcOffsetSec(*this, now)) / 86400.0; }
  // The wall-clock time stays as it reads.
  void SetOffsetRule(TOffsetRule ARule) {
    const TDateTime now = Now();
    FRule = std::move(ARule);
    Set(now);
  }
  void Advance(Int64 ms) {
    FTicks += ms;
    FUtc += double(ms) / 86400000.0;
  }

 private:
  TDateTime FUtc;
  Int64 FTicks = 0;
  TOffsetRule FRule;
};

}  // namespace hv
