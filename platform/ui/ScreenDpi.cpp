#include "platform/ui/ScreenDpi.h"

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
    return dpi > 0 ? Integer(std::lround(dpi)) : 96;
  }
};

std::unique_ptr<IScreenDpi>& Current() {
  static std::unique_ptr<IScreenDpi> current = std::make_unique<TSystemScreenDpi>();
  return current;
}

}  // namespace

IScreenDpi& ScreenDpi() { return *Current(); }

std::unique_ptr<IScreenDpi> SetScreenDpi(std::unique_ptr<IScreenDpi> dpi) {
  auto previous = std::move(Current());
  Current() = dpi ? std::move(dpi) : std::make_unique<TSystemScreenDpi>();
  return previous;
}

}  // namespace hv
