/*
 * Answers the primary screen's logical pixels per inch through a replaceable service slot,
 * rounding Qt's fractional value and answering 96 when there is no screen or it reports zero or
 * less.
 */
#include "platform/ui/ScreenDpi.h"

#include "platform/rtl/ServiceSlot.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace hv {
namespace {

class TSystemScreenDpi : public IScreenDpi {
 public:
  Integer PixelsPerInch() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 96;
    const double dpi = screen->logicalDotsPerInch();
    // A scaled screen may report a fraction such as 119.6, which rounds to 120.
    return dpi > 0 ? Integer(std::lround(dpi)) : 96;
  }
};

}  // namespace

IScreenDpi& ScreenDpi() { return *ServiceSlot<IScreenDpi, TSystemScreenDpi>(); }

std::unique_ptr<IScreenDpi> SetScreenDpi(std::unique_ptr<IScreenDpi> dpi) {
  return ReplaceService<IScreenDpi, TSystemScreenDpi>(std::move(dpi));
}

}  // namespace hv
