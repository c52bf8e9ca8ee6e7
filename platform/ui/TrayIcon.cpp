/*
 * Wraps Qt's QSystemTrayIcon as an ITrayIcon and turns its activations into the OnClick,
 * OnDblClick and OnContextMenu callbacks. A left click is held back in FClickWait for one
 * double-click interval, so that a double click arriving in that time cancels it. TrayIconService
 * and SetTrayIconService hand out these icons through a replaceable slot. The fake service's icon
 * reuses the same click handling, but counts its show and hide calls and can be made to fail them.
 */
#include "platform/ui/TrayIcon.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ServiceSlot.h"
#include "platform/ui/QtText.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace hv {

TQtTrayIcon::TQtTrayIcon(const QIcon& AImage, const String& AToolTip) : FIcon(AImage) {
  FIcon.setToolTip(ToQ(AToolTip));
  QObject::connect(&FIcon, &QSystemTrayIcon::activated, &FIcon,
                   [this](QSystemTrayIcon::ActivationReason AReason) { Activated(AReason); });
  // Turns the wait off before calling OnClick, so each held click is reported once and the next
  // press can start a fresh wait.
  FClickWait.OnTimer = [this](TTimer*) {
    FClickWait.SetEnabled(false);
    if (OnClick) OnClick();
  };
}

bool TQtTrayIcon::Available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool TQtTrayIcon::Visible() const { return Available() && FIcon.isVisible(); }

void TQtTrayIcon::SetVisible(bool AValue) {
  // Without a tray the call does nothing, so Visible() stays false.
  if (Available()) FIcon.setVisible(AValue);
}

// The desktop reports the second press of a double click as a click, then as the double click.
void TQtTrayIcon::Activated(QSystemTrayIcon::ActivationReason AReason) {
  switch (AReason) {
    case QSystemTrayIcon::Trigger: {
      // A Trigger that comes while the wait runs is the second press of a double click, so it is
      // dropped and the DoubleClick that follows cancels the wait. With a 400 ms interval, presses
      // at 0 and 200 ms give one OnDblClick and no OnClick, while a lone press gives OnClick at
      // 400 ms.
      if (FClickWait.Enabled()) return;
      const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
      // When the desktop reports no double-click interval, the click is reported at once.
      if (interval <= 0) {
        if (OnClick) OnClick();
        return;
      }
      FClickWait.SetInterval(interval);
      FClickWait.SetEnabled(true);
      return;
    }
    case QSystemTrayIcon::DoubleClick:
      FClickWait.SetEnabled(false);
      if (OnDblClick) OnDblClick();
      return;
    case QSystemTrayIcon::Context:
      FClickWait.SetEnabled(false);
      if (OnContextMenu) OnContextMenu();
      return;
    default:
      return;
  }
}

namespace {

class TQtTrayIconService : public ITrayIconService {
 public:
  std::unique_ptr<ITrayIcon> CreateIcon(const QIcon& AImage, const String& AToolTip) override {
    return std::make_unique<TQtTrayIcon>(AImage, AToolTip);
  }
};

}  // namespace

ITrayIconService& TrayIconService() { return *ServiceSlot<ITrayIconService, TQtTrayIconService>(); }

std::unique_ptr<ITrayIconService> SetTrayIconService(std::unique_ptr<ITrayIconService> AService) {
  return ReplaceService<ITrayIconService, TQtTrayIconService>(std::move(AService));
}

void TFakeTrayIconService::TIcon::SetVisible(bool AValue) {
  // The call is counted before the possible throw, so refused attempts still show in ShowCalls and
  // HideCalls while FVisible keeps its old value.
  ++(AValue ? ShowCalls : HideCalls);
  if (AValue ? FOwner.FailShow : FOwner.FailHide) throw Exception(u"The tray refused the icon");
  FVisible = AValue;
}

std::unique_ptr<ITrayIcon> TFakeTrayIconService::CreateIcon(const QIcon& AImage, const String& AToolTip) {
  auto icon = std::make_unique<TIcon>(*this, AImage, AToolTip);
  FLast = icon.get();
  return icon;
}

}  // namespace hv
