#pragma once
// The screens of the desktop and the installed fonts, each behind one replaceable service so that
// window placement and font choice are tested on a known desktop.

#include "platform/rtl/RtlTypes.h"

#include <QRect>

#include <memory>
#include <vector>

namespace hv {

class IScreens {
 public:
  virtual ~IScreens() = default;
  // The screens in desktop coordinates, the primary one first; never empty while a display is
  // there.
  virtual std::vector<QRect> ScreenRects() = 0;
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

class TFakeScreens : public IScreens {
 public:
  std::vector<QRect> Rects{QRect(0, 0, 1920, 1080)};
  std::vector<QRect> ScreenRects() override { return Rects; }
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
