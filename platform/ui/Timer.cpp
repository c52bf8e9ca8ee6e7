/*
 * Implements the timer on a replaceable ticking service. TTimer takes its ticks from whichever
 * service is current when it is built, and restarts or stops them whenever its running state
 * changes. The default ticks wrap a QTimer; the fake service keeps a list of its live ticks and
 * fires them in due order as Advance moves its clock.
 */
#include "platform/ui/Timer.h"

#include "platform/rtl/ServiceSlot.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace hv {
namespace {

class TQtTicks : public ITimerTicks {
 public:
  explicit TQtTicks(std::function<void()> AFire) {
    // The QTimer is the connection's context object, so the connection ends when the ticks are
    // destroyed.
    QObject::connect(&FTimer, &QTimer::timeout, &FTimer, std::move(AFire));
  }
  void Start(Integer AMs) override { FTimer.start(AMs); }
  void Stop() override { FTimer.stop(); }

 private:
  QTimer FTimer;
};

class TQtTimerService : public ITimerService {
 public:
  std::unique_ptr<ITimerTicks> CreateTicks(std::function<void()> AFire) override {
    return std::make_unique<TQtTicks>(std::move(AFire));
  }
};

}  // namespace

ITimerService& TimerService() { return *ServiceSlot<ITimerService, TQtTimerService>(); }

std::unique_ptr<ITimerService> SetTimerService(std::unique_ptr<ITimerService> service) {
  return ReplaceService<ITimerService, TQtTimerService>(std::move(service));
}

TTimer::TTimer() : FTicks(TimerService().CreateTicks([this] {
                     if (OnTimer) OnTimer(this);
                   })) {}

TTimer::~TTimer() = default;

void TTimer::SetInterval(Integer AMs) {
  if (AMs == FInterval) return;
  FInterval = AMs;
  Update();
}

void TTimer::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  Update();
}

// Start also restarts a running period, which is why SetInterval restarts a running timer.
void TTimer::Update() {
  if (Running())
    FTicks->Start(FInterval);
  else
    FTicks->Stop();
}

// --- Fake ---

class TFakeTimerService::TTicks : public ITimerTicks {
 public:
  TTicks(TFakeTimerService& AService, std::function<void()> AFire)
      : FService(&AService), FFire(std::move(AFire)) {
    FService->FTicks.push_back(this);
  }
  // FService is null once the service was destroyed first; that destructor clears it in every live
  // tick.
  ~TTicks() override {
    if (FService) std::erase(FService->FTicks, this);
  }
  void Start(Integer AMs) override {
    FPeriod = AMs;
    FDue = FService ? FService->FNow + AMs : 0;
    FActive = true;
  }
  void Stop() override { FActive = false; }

  TFakeTimerService* FService;
  std::function<void()> FFire;
  Int64 FPeriod = 0;
  Int64 FDue = 0;
  bool FActive = false;
};

TFakeTimerService::~TFakeTimerService() {
  for (TTicks* t : FTicks) t->FService = nullptr;
}

std::unique_ptr<ITimerTicks> TFakeTimerService::CreateTicks(std::function<void()> AFire) {
  return std::make_unique<TTicks>(*this, std::move(AFire));
}

void TFakeTimerService::Advance(Int64 AMs) {
  const Int64 target = FNow + AMs;
  for (;;) {
    TTicks* next = nullptr;
    // The search is redone after each fire, because the handler may change FTicks.
    for (TTicks* t : FTicks)
      if (t->FActive && t->FDue <= target && (!next || t->FDue < next->FDue)) next = t;
    if (!next) break;
    FNow = next->FDue;
    // Advanced before firing, so a Start inside the handler overrides it. With periods 30 and 50,
    // Advance(100) fires at 30, 50, 60, 90 and 100.
    next->FDue += next->FPeriod;
    // The handler may stop, restart or delete any timer, this one included.
    next->FFire();
  }
  FNow = target;
}

}  // namespace hv
