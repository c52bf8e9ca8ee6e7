/*
 * Supplies wall-clock time as a TDateTime, a monotonic millisecond count and sleeping, through one
 * replaceable clock held in a function-local static. SetClock swaps in a new clock and hands back
 * the old one.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace hv {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months are counted from March, so the leap day falls at the end of the year. Example:
  // 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4*146097 + 135080 -
  // 719468 = 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t kUnixEpochAsDateTime = 25569;  // 1970-01-01 in days since 1899-12-30

class SystemClock : public IClock {
 public:
  TDateTime Now() override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    const int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const double dayMs = ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 + ms % 1000;
    // Local date and time become days since 1899-12-30 plus the elapsed fraction of the day, so
    // local noon adds 0.5.
    return double(days + kUnixEpochAsDateTime) + dayMs / 86400000.0;
  }
  Int64 TickCountMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepMs(Integer ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

std::unique_ptr<IClock>& Slot() {
  static std::unique_ptr<IClock> clock = std::make_unique<SystemClock>();
  return clock;
}

}  // namespace

IClock& Clock() { return *Slot(); }

std::unique_ptr<IClock> SetClock(std::unique_ptr<IClock> clock) {
  // A nullptr argument restores the system clock.
  if (!clock) clock = std::make_unique<SystemClock>();
  Slot().swap(clock);
  return clock;
}

}  // namespace hv
