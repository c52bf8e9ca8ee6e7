#include "platform/ui/SleepPump.h"

#include "platform/rtl/ServiceSlot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace hv {

namespace {

class TEventLoopSleepPump : public ISleepPump {
 public:
  void SleepMs(Integer AMs) override {
    if (AMs <= 0) return;
    // A nested loop that leaves input alone: the window repaints during a long pause instead of
    // freezing, and no handler the user could trigger runs in the middle of the wait.
    QEventLoop loop;
    QTimer::singleShot(AMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
};

}  // namespace

ISleepPump& SleepPump() { return *ServiceSlot<ISleepPump, TEventLoopSleepPump>(); }

std::unique_ptr<ISleepPump> SetSleepPump(std::unique_ptr<ISleepPump> service) {
  return ReplaceService<ISleepPump, TEventLoopSleepPump>(std::move(service));
}

void TFakeSleepPump::SleepMs(Integer AMs) {
  Sleeps.push_back(AMs);
  if (OnSleep) OnSleep(AMs);
}

void TFakeSleepPump::ProcessMessages() {
  ++Pumps;
  if (OnPump) OnPump();
}

}  // namespace hv
