#include "platform/rtl/Clock.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/rtl/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace hv {

namespace {

// 1970-01-01, where the C library counts its seconds from.
constexpr TDateTime kUnixEpoch = 25569.0;

class SystemClock : public IClock {
 public:
  TDateTime Now() override {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    return EncodeDate(Word(local.tm_year + 1900), Word(local.tm_mon + 1), Word(local.tm_mday)) +
           EncodeTime(Word(local.tm_hour), Word(local.tm_min), Word(std::min(local.tm_sec, 59)),
                      Word(ms % 1000));
  }
  TDateTime UtcNow() override {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return kUnixEpoch + double(ms) / double(MSecsPerDay);
  }
  Integer UtcOffsetSecAt(TDateTime AUtc) override {
    // To the millisecond first, so that the moment of a change is not read as the second before.
    const double ms = std::round((AUtc - kUnixEpoch) * double(MSecsPerDay));
    // Far outside what the C library counts, the zone has no offset worth knowing.
    if (!(std::fabs(ms) < 1e15)) return 0;
    const std::time_t t = static_cast<std::time_t>(std::floor(ms / 1000.0));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return Integer(local.tm_gmtoff);
  }
  Int64 TickCountMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepMs(Integer ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

}  // namespace

Integer LocalUtcOffsetSec(IClock& AClock, TDateTime ALocal) {
  // Near a change the offset is the one from before it or the one from after it (a day earlier
  // and later); the wall-clock time reads at an offset when its universal time has that offset.
  // Where the clocks were put back it reads at both, and the offset from before is the earlier
  // reading; where they skipped the time it reads at neither.
  const Integer before = AClock.UtcOffsetSecAt(ALocal - 1);
  const Integer after = AClock.UtcOffsetSecAt(ALocal + 1);
  for (const Integer offset : {before, after})
    if (AClock.UtcOffsetSecAt(ALocal - double(offset) / 86400.0) == offset) return offset;
  return before;
}

IClock& Clock() { return *ServiceSlot<IClock, SystemClock>(); }

std::unique_ptr<IClock> SetClock(std::unique_ptr<IClock> clock) {
  return ReplaceService<IClock, SystemClock>(std::move(clock));
}

}  // namespace hv
