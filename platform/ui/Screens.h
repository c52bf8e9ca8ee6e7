#pragma once
// The screens of the desktop with the frames the window manager puts around windows, and the
// installed fonts, each behind one replaceable service so that window placement and font choice
// are tested on a known desktop.

#include "platform/rtl/RtlTypes.h"

#include <QMargins>
#include <QRect>

#include <memory>
#include <vector>

class QWidget;

namespace hv {

// What a window manager's frame adds around a window's client area; the title bar is the top
// margin. Known is false while the margins are a guess: a window manager frames a window only
// once it is shown, so a window not shown yet (or an unframed one) gets an estimate.
struct TFrameMargins {
  QMargins Margins;
  bool Known = false;
};

class IScreens {
 public:
  virtual ~IScreens() = default;
  // The screens in desktop coordinates, the primary one first; never empty while a display is
  // there.
  virtual std::vector<QRect> ScreenRects() const = 0;
  // The frame around the top-level window AWindow: its own once the window manager framed it,
  // else a guess from the windows it framed (which may look through every window).
  virtual TFrameMargins FrameMargins(const QWidget& AWindow) const = 0;
  // Whether the window manager has framed AWindow; cheap enough for every event of a window.
  virtual bool IsFramed(const QWidget& AWindow) const = 0;
  // Keeps AWindow's frame, once framed, as the guess for windows framed later; for the moments a
  // frame appears or changes (the window shown, moved or activated).
  virtual void NoteFrame(const QWidget& AWindow) = 0;
};

IScreens& Screens();
// Installs `AScreens` (nullptr restores the Qt one); answers the previous service.
std::unique_ptr<IScreens> SetScreens(std::unique_ptr<IScreens> AScreens);

// The rectangle around every screen; empty without screens.
QRect Screens_DesktopRect();
// The primary screen; empty without screens.
QRect Screens_PrimaryRect();
// The screen that holds the centre of ARect, else the one it overlaps most, else the one nearest
// to its centre; empty without screens.
QRect Screens_RectOf(const QRect& ARect);
QRect Screens_RectOf(const QRect& ARect, const std::vector<QRect>& AScreens);

// A known desktop: its screens, and a frame that is Estimate until the window is shown and Frame
// from then on (both none unless a test sets them).
class TFakeScreens : public IScreens {
 public:
  std::vector<QRect> Rects{QRect(0, 0, 1920, 1080)};
  QMargins Frame;
  QMargins Estimate;
  std::vector<QRect> ScreenRects() const override { return Rects; }
  TFrameMargins FrameMargins(const QWidget& AWindow) const override;
  bool IsFramed(const QWidget& AWindow) const override;
  void NoteFrame(const QWidget&) override {}
};

// The system's font for window texts (on other systems the "icon font").
struct TSystemFont {
  String Name;
  Integer Size = 9;  // points
};

class IInstalledFonts {
 public:
  virtual ~IInstalledFonts() = default;
  virtual std::vector<String> Families() = 0;
  virtual TSystemFont SystemFont() = 0;
};

IInstalledFonts& InstalledFonts();
std::unique_ptr<IInstalledFonts> SetInstalledFonts(std::unique_ptr<IInstalledFonts> AFonts);

class TFakeInstalledFonts : public IInstalledFonts {
 public:
  std::vector<String> Names{u"DejaVu Sans", u"DejaVu Serif"};
  TSystemFont System{u"DejaVu Serif", 10};
  std::vector<String> Families() override { return Names; }
  TSystemFont SystemFont() override { return System; }
};

}  // namespace hv
