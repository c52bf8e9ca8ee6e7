#pragma once
// The screen's pixels per inch, behind one replaceable service. Qt already maps device pixels onto
// the logical pixels widgets work in, so this answers the logical resolution only: the helpers that
// scale pictures and tool bars for it never scale what Qt scales again. Tests install a fixed value
// (96, 120, 144, 192).

#include "platform/rtl/RtlTypes.h"

#include <memory>

namespace hv {

class IScreenDpi {
 public:
  virtual ~IScreenDpi() = default;
  virtual Integer PixelsPerInch() = 0;
};

IScreenDpi& ScreenDpi();
// Installs `dpi` (nullptr restores the screen's own); answers the previous service.
std::unique_ptr<IScreenDpi> SetScreenDpi(std::unique_ptr<IScreenDpi> dpi);

class TFixedScreenDpi : public IScreenDpi {
 public:
  explicit TFixedScreenDpi(Integer APixelsPerInch) : FPixelsPerInch(APixelsPerInch) {}
  Integer PixelsPerInch() override { return FPixelsPerInch; }

 private:
  Integer FPixelsPerInch;
};

}  // namespace hv
