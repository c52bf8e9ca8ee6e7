#include "platform/rtl/Clock.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/rtl/DateTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace hv {

namespace {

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
  Int64 TickCountMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepMs(Integer ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

}  // namespace

IClock& Clock() { return *ServiceSlot<IClock, SystemClock>(); }

std::unique_ptr<IClock> SetClock(std::unique_ptr<IClock> clock) {
  return ReplaceService<IClock, SystemClock>(std::move(clock));
}

}  // namespace hv
