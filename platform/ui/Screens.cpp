#include "platform/ui/Screens.h"

#include "platform/rtl/ServiceSlot.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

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

}  // namespace

IScreens& Screens() { return *ServiceSlot<IScreens, TQtScreens>(); }

std::unique_ptr<IScreens> SetScreens(std::unique_ptr<IScreens> AScreens) {
  return ReplaceService<IScreens, TQtScreens>(std::move(AScreens));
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
  if (bestArea > 0) return best;
  // On no screen: the one nearest to its centre (the first of equally near ones).
  const QPoint c = ARect.center();
  auto distance2 = [&c](const QRect& AScreen) {
    const qint64 dx = std::max<qint64>({qint64(AScreen.left()) - c.x(), 0, qint64(c.x()) - AScreen.right()});
    const qint64 dy = std::max<qint64>({qint64(AScreen.top()) - c.y(), 0, qint64(c.y()) - AScreen.bottom()});
    return dx * dx + dy * dy;
  };
  return *std::min_element(rects.begin(), rects.end(),
                           [&](const QRect& A, const QRect& B) { return distance2(A) < distance2(B); });
}

IInstalledFonts& InstalledFonts() { return *ServiceSlot<IInstalledFonts, TQtInstalledFonts>(); }

std::unique_ptr<IInstalledFonts> SetInstalledFonts(std::unique_ptr<IInstalledFonts> AFonts) {
  return ReplaceService<IInstalledFonts, TQtInstalledFonts>(std::move(AFonts));
}

}  // namespace hv
