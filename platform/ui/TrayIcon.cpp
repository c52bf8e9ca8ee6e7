#include "platform/ui/TrayIcon.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ServiceSlot.h"
#include "platform/ui/QtText.h"

#include <QSystemTrayIcon>

namespace hv {
namespace {

class TQtTrayIcon : public ITrayIcon {
 public:
  TQtTrayIcon(const QIcon& AImage, const String& AToolTip) : FIcon(AImage) {
    FIcon.setToolTip(ToQ(AToolTip));
    QObject::connect(&FIcon, &QSystemTrayIcon::activated, &FIcon,
                     [this](QSystemTrayIcon::ActivationReason AReason) {
                       if (AReason == QSystemTrayIcon::Trigger && OnClick) OnClick();
                       if (AReason == QSystemTrayIcon::DoubleClick && OnDblClick) OnDblClick();
                     });
  }
  bool Available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
  bool Visible() const override { return Available() && FIcon.isVisible(); }
  void SetVisible(bool AValue) override {
    if (Available()) FIcon.setVisible(AValue);
  }

 private:
  QSystemTrayIcon FIcon;
};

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
  ++(AValue ? ShowCalls : HideCalls);
  if (AValue ? FOwner.FailShow : FOwner.FailHide) throw Exception(u"The tray refused the icon");
  FVisible = AValue;
}

std::unique_ptr<ITrayIcon> TFakeTrayIconService::CreateIcon(const QIcon&, const String&) {
  auto icon = std::make_unique<TIcon>(*this);
  FLast = icon.get();
  return icon;
}

}  // namespace hv
