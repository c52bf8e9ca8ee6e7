/*
 * Lists the client windows of the X display named by DISPLAY, with their class names and titles.
 * The window list comes from the root's _NET_CLIENT_LIST, or, when that is empty, from a short
 * walk below each root child looking for WM_STATE. A title is read from _NET_WM_NAME as UTF-8,
 * falling back to WM_NAME. X errors are swallowed while this runs, because windows may vanish
 * between reading the list and querying them.
 */
#include "platform/os/TopLevelWindows.h"

#include "platform/rtl/Utf.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace hv {

namespace {

// Windows may vanish while they are being read; such errors are expected and ignored.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Deleter for the unique_ptr that owns the display, so it is closed on every return path.
struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

std::vector<Window> WindowListProperty(Display* dpy, Window w, Atom prop) {
  std::vector<Window> out;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Asks for up to 1L << 20 units without deleting the property; Xlib returns format-32 data as an
  // array of unsigned long, which the cast below relies on.
  if (XGetWindowProperty(dpy, w, prop, 0, 1L << 20, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (type == XA_WINDOW && format == 32) {
      const auto* ids = reinterpret_cast<const unsigned long*>(data);
      out.assign(ids, ids + count);
    }
    XFree(data);
  }
  return out;
}

bool HasProperty(Display* dpy, Window w, Atom prop) {
  int n = 0;
  Atom* props = XListProperties(dpy, w, &n);
  bool found = false;
  for (int i = 0; i < n && !found; ++i) found = props[i] == prop;
  if (props) XFree(props);
  return found;
}

// The window below `frame` that a client put up (the one with WM_STATE), for window managers
// that do not publish a client list.
Window ClientBelow(Display* dpy, Window frame, Atom wmState, int depth) {
  // Each call looks one level deeper; with depth 2 it checks the frame, its children and their
  // children, answering the first window that has WM_STATE.
  if (HasProperty(dpy, frame, wmState)) return frame;
  if (depth == 0) return None;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int n = 0;
  Window found = None;
  if (XQueryTree(dpy, frame, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && found == None; ++i)
      found = ClientBelow(dpy, children[i], wmState, depth - 1);
    if (children) XFree(children);
  }
  return found;
}

String Utf8Property(Display* dpy, Window w, Atom prop, Atom utf8) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  String out;
  if (XGetWindowProperty(dpy, w, prop, 0, 1L << 16, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    // Only a UTF8_STRING value counts; any other type leaves the title empty, and the caller then
    // tries WM_NAME.
    if (type == utf8 && format == 8) out = Utf8ToUtf16(std::string(reinterpret_cast<char*>(data), count));
    XFree(data);
  }
  return out;
}

String LegacyName(Display* dpy, Window w) {
  XTextProperty tp{};
  String out;
  if (XGetWMName(dpy, w, &tp) && tp.value) {
    char** list = nullptr;
    int n = 0;
    // The call returns a negative code on failure and otherwise the number of characters it could
    // not convert, so ">= Success" also accepts a partly converted name.
    if (Xutf8TextPropertyToTextList(dpy, &tp, &list, &n) >= Success && list) {
      if (n > 0 && list[0]) out = Utf8ToUtf16(list[0]);
      XFreeStringList(list);
    }
    XFree(tp.value);
  }
  return out;
}

}  // namespace

std::vector<TTopLevelWindow> EnumTopLevelWindows() {
  std::vector<TTopLevelWindow> result;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return result;
  std::unique_ptr<Display, DisplayCloser> dpy(XOpenDisplay(name));
  if (!dpy) return result;
  // The error handler is process-wide; the previous one is put back before returning.
  auto* previous = XSetErrorHandler(IgnoreXError);

  Display* d = dpy.get();
  const Window root = DefaultRootWindow(d);
  const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);

  std::vector<Window> windows = WindowListProperty(d, root, clientList);
  if (windows.empty()) {
    Window r = None, parent = None;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, root, &r, &parent, &children, &n)) {
      for (unsigned int i = 0; i < n; ++i) {
        const Window client = ClientBelow(d, children[i], wmState, 2);
        if (client != None) windows.push_back(client);
      }
      if (children) XFree(children);
    }
  }

  for (const Window w : windows) {
    TTopLevelWindow t;
    t.Handle = static_cast<uintptr_t>(w);
    XClassHint hint{};
    // XGetClassHint allocates both strings, so each one is freed here once it has been copied.
    if (XGetClassHint(d, w, &hint)) {
      if (hint.res_class) t.ClassName = Utf8ToUtf16(hint.res_class);
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    t.Title = Utf8Property(d, w, netName, utf8);
    if (t.Title.empty()) t.Title = LegacyName(d, w);
    result.push_back(std::move(t));
  }
  // Flushes all pending requests so that their errors are still handled by IgnoreXError before the
  // previous handler is restored.
  XSync(d, False);
  XSetErrorHandler(previous);
  return result;
}

}  // namespace hv
