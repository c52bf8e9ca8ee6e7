#include "platform/ui/Screens.h"

#include "platform/rtl/ServiceSlot.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace hv {

namespace {

// The frame of a window the window manager has framed: it is shown and its frame differs from its
// client area. A maximised or full-screen window's frame is not that of a normal one.
std::optional<QMargins> FramedMargins(const QWidget& AWindow) {
  if (!AWindow.isWindow() || !AWindow.isVisible() || AWindow.isMaximized() || AWindow.isFullScreen())
    return std::nullopt;
  const QRect frame = AWindow.frameGeometry();
  const QRect client = AWindow.geometry();
  if (frame == client) return std::nullopt;
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

class TQtScreens : public IScreens {
 public:
  std::vector<QRect> ScreenRects() const override {
    std::vector<QRect> rects;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) rects.push_back(primary->geometry());
    for (QScreen* s : QGuiApplication::screens())
      if (s != primary) rects.push_back(s->geometry());
    return rects;
  }

  TFrameMargins FrameMargins(const QWidget& AWindow) const override {
    if (const auto own = FramedMargins(AWindow)) return {*own, true};
    // A window manager frames its normal windows alike: another framed window, or the last one
    // noted, is the best guess for a window it has not framed yet.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
      if (w == &AWindow || w->windowType() != AWindow.windowType()) continue;
      if (const auto other = FramedMargins(*w)) return {*other, false};
    }
    if (FLastNoted) return {*FLastNoted, false};
    // Nothing framed yet: at least the title bar the style would draw.
    return {QMargins(0, AWindow.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &AWindow), 0, 0),
            false};
  }

  bool IsFramed(const QWidget& AWindow) const override { return FramedMargins(AWindow).has_value(); }

  void NoteFrame(const QWidget& AWindow) override {
    if (const auto own = FramedMargins(AWindow)) FLastNoted = own;
  }

 private:
  std::optional<QMargins> FLastNoted;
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

QRect Screens_RectOf(const QRect& ARect) { return Screens_RectOf(ARect, Screens().ScreenRects()); }

QRect Screens_RectOf(const QRect& ARect, const std::vector<QRect>& AScreens) {
  if (AScreens.empty()) return {};
  for (const QRect& r : AScreens)
    if (r.contains(ARect.center())) return r;
  QRect best = AScreens.front();
  qint64 bestArea = 0;
  for (const QRect& r : AScreens) {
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
  return *std::min_element(AScreens.begin(), AScreens.end(),
                           [&](const QRect& A, const QRect& B) { return distance2(A) < distance2(B); });
}

TFrameMargins TFakeScreens::FrameMargins(const QWidget& AWindow) const {
  return IsFramed(AWindow) ? TFrameMargins{Frame, true} : TFrameMargins{Estimate, false};
}

bool TFakeScreens::IsFramed(const QWidget& AWindow) const { return AWindow.isVisible(); }

IInstalledFonts& InstalledFonts() { return *ServiceSlot<IInstalledFonts, TQtInstalledFonts>(); }

std::unique_ptr<IInstalledFonts> SetInstalledFonts(std::unique_ptr<IInstalledFonts> AFonts) {
  return ReplaceService<IInstalledFonts, TQtInstalledFonts>(std::move(AFonts));
}

}  // namespace hv
