/*
 * Keeps the tray icon in step with the close-to-tray setting, retrying the showing every 10
 * seconds until it takes, and picks what the hot key does from the window's and icon's state. The
 * constructor only sets the timer's interval and handler, so Start must run once for the ticks to
 * begin.
 */
#include "app/front_tray.h"

#include <QIcon>

#include <exception>

namespace hv {

namespace {
constexpr Integer kTimerDelayedMs = 10000;
}  // namespace

THotKeyAction FrontHotKeyAction(bool AWindowShown, bool ATrayIconVisible) {
  if (AWindowShown) return THotKeyAction::Minimize;
  return ATrayIconVisible ? THotKeyAction::PopupTrayMenu : THotKeyAction::BringBack;
}

TFrontTray::TFrontTray(const QIcon& AImage, const String& AToolTip, std::function<bool()> ACloseToTray)
    : FIcon(TrayIconService().CreateIcon(AImage, AToolTip)), FCloseToTray(std::move(ACloseToTray)) {
  FTimer.SetInterval(kTimerDelayedMs);
  FTimer.OnTimer = [this](TTimer*) { TimerDelayedTimer(); };
}

void TFrontTray::Start() {
  FTimer.SetEnabled(true);
  TimerDelayedTimer();
}

void TFrontTray::TimerDelayedTimer() {
  if (!FCloseToTray()) {
    FIcon->SetVisible(false);
    return;
  }
  if (!FIcon->Visible()) {
    try {
      FIcon->SetVisible(true);
    } catch (const std::exception&) {
      // The desktop may not be ready yet (its tray starts after the program): the next tick tries again.
      try {
        FIcon->SetVisible(false);
      } catch (const std::exception&) {
      }
    }
  }
  // Visible is asked again rather than assumed from the try block, since a refused showing leaves
  // the icon hidden and the timer running for the next try.
  if (FIcon->Visible()) FTimer.SetEnabled(false);
}

}  // namespace hv
