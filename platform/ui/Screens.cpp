#include "platform/ui/Screens.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace hv {

namespace {

class TQtScreens : public IScreens {
 public:
  std::vector<QRect> ScreenRects() override {
    std::vector<QRect> rects;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) rects.push_back(primary->geometry());
    for (QScreen* s : QGuiApplication::screens())
      if (s != primary) rects.push_back(s->geometry());
    return rects;
  }
};

class TQtInstalledFonts : public IInstalledFonts {
 public:
  std::vector<String> Families() override {
    std::vector<String> names;
    for (const QString& f : QFontDatabase::families()) names.push_back(f.toStdU16String());
    return names;
  }
  TSystemFont SystemFont() override {
    const QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    return {f.family().toStdU16String(), f.pointSize() > 0 ? Integer(f.pointSize()) : 9};
  }
};

std::unique_ptr<IScreens>& ScreensSlot() {
  static std::unique_ptr<IScreens> slot = std::make_unique<TQtScreens>();
  return slot;
}

std::unique_ptr<IInstalledFonts>& FontsSlot() {
  static std::unique_ptr<IInstalledFonts> slot = std::make_unique<TQtInstalledFonts>();
  return slot;
}

}  // namespace

IScreens& Screens() { return *ScreensSlot(); }

std::unique_ptr<IScreens> SetScreens(std::unique_ptr<IScreens> AScreens) {
  auto previous = std::move(ScreensSlot());
  ScreensSlot() = AScreens ? std::move(AScreens) : std::make_unique<TQtScreens>();
  return previous;
}

QRect Screens_DesktopRect() {
  QRect all;
  for (const QRect& r : Screens().ScreenRects()) all = all.united(r);
  return all;
}

QRect Screens_PrimaryRect() {
  const auto rects = Screens().ScreenRects();
  return rects.empty() ? QRect() : rects.front();
}

QRect Screens_RectOf(const QRect& ARect) {
  const auto rects = Screens().ScreenRects();
  if (rects.empty()) return {};
  for (const QRect& r : rects)
    if (r.contains(ARect.center())) return r;
  QRect best = rects.front();
  qint64 bestArea = 0;
  for (const QRect& r : rects) {
    const QRect common = r.intersected(ARect);
    const qint64 area = qint64(common.width()) * common.height();
    if (area > bestArea) {
      best = r;
      bestArea = area;
    }
  }
  return best;
}

IInstalledFonts& InstalledFonts() { return *FontsSlot(); }

std::unique_ptr<IInstalledFonts> SetInstalledFonts(std::unique_ptr<IInstalledFonts> AFonts) {
  auto previous = std::move(FontsSlot());
  FontsSlot() = AFonts ? std::move(AFonts) : std::make_unique<TQtInstalledFonts>();
  return previous;
}

}  // namespace hv
