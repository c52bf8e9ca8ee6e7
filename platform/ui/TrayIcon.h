#pragma once
// The program's icon in the notification area (tray) behind one replaceable service: Qt's tray
// icon in the program, a fake in tests. An icon counts as visible only where a system tray
// exists, so that nothing is hidden to a tray nobody can see.

#include "platform/rtl/RtlTypes.h"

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

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
};

class ITrayIconService {
 public:
  virtual ~ITrayIconService() = default;
  virtual std::unique_ptr<ITrayIcon> CreateIcon(const QIcon& AImage, const String& AToolTip) = 0;
};

ITrayIconService& TrayIconService();
// Installs AService (nullptr restores Qt's); answers the previous one.
std::unique_ptr<ITrayIconService> SetTrayIconService(std::unique_ptr<ITrayIconService> AService);

// Icons of a tray that exists unless told; showing can be made to fail. The last icon made is
// reachable for clicks.
class TFakeTrayIconService : public ITrayIconService {
 public:
  class TIcon : public ITrayIcon {
   public:
    explicit TIcon(TFakeTrayIconService& AOwner) : FOwner(AOwner) {}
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
