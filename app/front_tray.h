#pragma once
// The main window's life in the notification area without the window: the tray icon with the
// 10-second timer that keeps it in line with CloseToTray, and what a press of the program's hot
// key does. The window owns one and wires its clicks and the hot key to it.

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"

#include <functional>
#include <memory>

class QIcon;

namespace hv {

// What a press of the hot key does.
enum class THotKeyAction { Minimize, PopupTrayMenu, BringBack };

// A shown window is minimised; one minimised or hidden pops the tray menu up at the cursor when
// the tray icon is visible, else comes back.
THotKeyAction FrontHotKeyAction(bool AWindowShown, bool ATrayIconVisible);

class TFrontTray {
 public:
  // ACloseToTray answers the setting at the moment it is asked.
  TFrontTray(const QIcon& AImage, const String& AToolTip, std::function<bool()> ACloseToTray);
  TFrontTray(const TFrontTray&) = delete;
  TFrontTray& operator=(const TFrontTray&) = delete;

  ITrayIcon& Icon() { return *FIcon; }
  bool IconVisible() const { return FIcon->Visible(); }
  // Errors of the desktop pass.
  void SetIconVisible(bool AValue) { FIcon->SetVisible(AValue); }
  TTimer& TimerDelayed() { return FTimer; }

  // The delayed start-up step: the timer runs, and its step once at once.
  void Start();
  // With CloseToTray on, a hidden icon is shown (a refused showing is followed by a hide attempt
  // whose own error is ignored) and, once the icon is visible, the timer stops. With it off the
  // icon is hidden on every tick and the timer keeps running.
  void TimerDelayedTimer();

 private:
  std::unique_ptr<ITrayIcon> FIcon;
  std::function<bool()> FCloseToTray;
  TTimer FTimer;
};

}  // namespace hv
