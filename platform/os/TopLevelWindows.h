#pragma once
// The top-level windows of the desktop, for finding another running copy of the program.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <vector>

namespace hv {

struct TTopLevelWindow {
  uintptr_t Handle = 0;  // the X window id
  String ClassName;      // the class part of WM_CLASS
  String Title;          // _NET_WM_NAME, else WM_NAME
};

// The client windows of the X display named by DISPLAY, in the window manager's order (its
// client list, else the stacking order below the root). Without DISPLAY nothing is opened or
// loaded and the list is empty, as it is when the display cannot be reached.
std::vector<TTopLevelWindow> EnumTopLevelWindows();

}  // namespace hv
