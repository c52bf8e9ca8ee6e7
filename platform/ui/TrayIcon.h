#pragma once
// The program's icon in the notification area (tray) behind one replaceable service: Qt's tray
// icon in the program, a fake in tests. An icon counts as visible only where a system tray
// exists, so that nothing is hidden to a tray nobody can see. What the desktop's clicks mean is
// the same in both: the fake is the real icon with its showing faked.

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/Timer.h"

#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QIcon;

namespace hv {

class ITrayIcon {
 public:
  virtual ~ITrayIcon() = default;
  // Whether the desktop shows tray icons at all.
  virtual bool Available() const = 0;
  // False when the icon is hidden or no tray exists.
  virtual bool Visible() const = 0;
  // May raise when the desktop refuses the icon.
  virtual void SetVisible(bool AValue) = 0;

  // A single left click, told only once the platform's double-click interval has passed without
  // a second click: a menu popped by the first click of a double click would take the mouse, and
  // the second click would only close it.
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  // A right click (the icon's menu).
  std::function<void()> OnContextMenu;
};

// The desktop's tray icon.
class TQtTrayIcon : public ITrayIcon {
 public:
  TQtTrayIcon(const QIcon& AImage, const String& AToolTip);
  bool Available() const override;
  bool Visible() const override;
  void SetVisible(bool AValue) override;
  // The desktop's icon, whose activated signal reports the clicks.
  QSystemTrayIcon& Native() { return FIcon; }

 private:
  void Activated(QSystemTrayIcon::ActivationReason AReason);
  QSystemTrayIcon FIcon;
  // Runs while a left click waits to learn whether it is the first of a double click.
  TTimer FClickWait;
};

class ITrayIconService {
 public:
  virtual ~ITrayIconService() = default;
  virtual std::unique_ptr<ITrayIcon> CreateIcon(const QIcon& AImage, const String& AToolTip) = 0;
};

ITrayIconService& TrayIconService();
// Installs AService (nullptr restores Qt's); answers the previous one.
std::unique_ptr<ITrayIconService> SetTrayIconService(std::unique_ptr<ITrayIconService> AService);

// Icons of a tray that exists unless told; showing can be made to fail and never reaches the
// desktop. The last icon made is reachable, and clicks are its Native() icon's activations.
class TFakeTrayIconService : public ITrayIconService {
 public:
  class TIcon : public TQtTrayIcon {
   public:
    explicit TIcon(TFakeTrayIconService& AOwner, const QIcon& AImage, const String& AToolTip)
        : TQtTrayIcon(AImage, AToolTip), FOwner(AOwner) {}
    bool Available() const override { return FOwner.Available; }
    bool Visible() const override { return FVisible && FOwner.Available; }
    void SetVisible(bool AValue) override;
    Integer ShowCalls = 0;
    Integer HideCalls = 0;

   private:
    TFakeTrayIconService& FOwner;
    bool FVisible = false;
  };

  std::unique_ptr<ITrayIcon> CreateIcon(const QIcon& AImage, const String& AToolTip) override;
  // The icon made last, while it lives; nullptr before the first.
  TIcon* Last() const { return FLast; }

  bool Available = true;
  // Showing raises while set; hiding raises while FailHide is set.
  bool FailShow = false;
  bool FailHide = false;

 private:
  TIcon* FLast = nullptr;
};

}  // namespace hv
