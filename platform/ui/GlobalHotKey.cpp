/*
 * Turns a Qt key combination into an X11 keycode and modifier mask, grabs it on the root window
 * through xcb, and watches native events for its presses, handing each one to the callback later
 * from the event loop. TApplicationHotKey owns one grab, made by the service installed when it is
 * constructed, and redoes the grab when its key or its active state changes. The fake service
 * keeps raw pointers to its live grabs, orders the held keys by a serial number and runs a handler
 * only when a test presses its key. Grabs and service unlink from each other on destruction,
 * whichever goes first.
 */
#include "platform/ui/GlobalHotKey.h"

#include "platform/rtl/ServiceSlot.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

// Xlib's macros (None, Bool, KeyPress, ...) clash with Qt's names: X11 comes after every Qt header.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace hv {
namespace {

// The keysym of a Qt key code; 0 for keys a hot key cannot use.
unsigned long KeySymOf(int AKey) {
  // Letters are tested before the Latin-1 range that contains them, so they map to lowercase
  // keysyms: Qt::Key_T gives XK_a + 19, which is XK_t.
  if (AKey >= Qt::Key_A && AKey <= Qt::Key_Z) return XK_a + unsigned(AKey - Qt::Key_A);
  if (AKey >= Qt::Key_Space && AKey <= Qt::Key_AsciiTilde) return unsigned(AKey);  // Latin-1 keysyms
  // Function keys are consecutive in both schemes: Qt::Key_F5 gives XK_F1 + 4, which is XK_F5.
  if (AKey >= Qt::Key_F1 && AKey <= Qt::Key_F35) return XK_F1 + unsigned(AKey - Qt::Key_F1);
  static constexpr std::array<std::pair<int, unsigned long>, 17> kKeys{{
      {Qt::Key_Backspace, XK_BackSpace},
      {Qt::Key_Tab, XK_Tab},
      {Qt::Key_Return, XK_Return},
      {Qt::Key_Enter, XK_Return},
      {Qt::Key_Escape, XK_Escape},
      {Qt::Key_Pause, XK_Pause},
      {Qt::Key_Print, XK_Print},
      {Qt::Key_Insert, XK_Insert},
      {Qt::Key_Delete, XK_Delete},
      {Qt::Key_Home, XK_Home},
      {Qt::Key_End, XK_End},
      {Qt::Key_PageUp, XK_Prior},
      {Qt::Key_PageDown, XK_Next},
      {Qt::Key_Left, XK_Left},
      {Qt::Key_Up, XK_Up},
      {Qt::Key_Right, XK_Right},
      {Qt::Key_Down, XK_Down},
  }};
  for (const auto& [key, sym] : kKeys)
    if (key == AKey) return sym;
  // A result of 0 makes Grab refuse the key.
  return 0;
}

// Maps Qt's Shift, Ctrl, Alt and Meta bits to the X masks Shift, Control, Mod1 and Mod4, and drops
// any other bits.
uint16_t X11ModifiersOf(TShortCut AShortCut) {
  uint16_t mods = 0;
  if (AShortCut & Qt::ShiftModifier) mods |= XCB_MOD_MASK_SHIFT;
  if (AShortCut & Qt::ControlModifier) mods |= XCB_MOD_MASK_CONTROL;
  if (AShortCut & Qt::AltModifier) mods |= XCB_MOD_MASK_1;
  if (AShortCut & Qt::MetaModifier) mods |= XCB_MOD_MASK_4;
  return mods;
}

// Caps Lock and Num Lock change no shortcut: the key is grabbed under every mix of the two.
constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Presses are compared under this mask, so the lock bits are ignored: Ctrl+Shift+T pressed with
// Caps Lock on has state Shift|Control|Lock, which masks to Shift|Control and matches FMods.
constexpr uint16_t kShortCutMasks =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

class TX11Grab : public IGlobalHotKeyGrab, public QAbstractNativeEventFilter {
 public:
  explicit TX11Grab(std::function<void()> AOnPress) : FOnPress(std::move(AOnPress)) {}
  ~TX11Grab() override { Release(); }

  bool Grab(TShortCut AShortCut) override {
    // Releasing first means the earlier key is let go even when this grab fails.
    Release();
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without an X11 connection and display (Wayland, offscreen) nothing can be grabbed.
    if (!x11 || !x11->connection() || !x11->display() || AShortCut == 0) return false;
    const unsigned long sym = KeySymOf(AShortCut & ~int(Qt::KeyboardModifierMask));
    // XKeysymToKeycode answers 0 when no key of this keyboard produces the keysym.
    const xcb_keycode_t code = sym ? xcb_keycode_t(XKeysymToKeycode(x11->display(), sym)) : 0;
    if (code == 0) return false;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_window_t(DefaultRootWindow(x11->display()));
    const uint16_t mods = X11ModifiersOf(AShortCut);
    bool ok = true;
    // Issues four grabs, one per lock mix; each is checked with a blocking round trip, so a
    // failure is known before Grab returns.
    for (uint16_t lock : kLockMasks) {
      xcb_void_cookie_t cookie =
          xcb_grab_key_checked(c, 1, root, mods | lock, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
      if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
        free(error);
        ok = false;
      }
    }
    // Stored before the failure test so that Release can ungrab the variants that did succeed.
    FConnection = c;
    FRoot = root;
    FCode = code;
    FMods = mods;
    if (!ok) {
      // Another program holds the key: the variants that did succeed are given back.
      Release();
      return false;
    }
    // The filter is installed only after a full grab, and Release removes it again.
    app->installNativeEventFilter(this);
    return true;
  }

  void Release() override {
    // A null connection means nothing is held, so repeated calls do nothing.
    if (!FConnection) return;
    if (auto* app = qGuiApp) app->removeNativeEventFilter(this);
    for (uint16_t lock : kLockMasks) xcb_ungrab_key(FConnection, FCode, FRoot, FMods | lock);
    xcb_flush(FConnection);
    FConnection = nullptr;
  }

  bool nativeEventFilter(const QByteArray& AEventType, void* AMessage, qintptr*) override {
    if (AEventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(AMessage);
    // Masking off the high bit lets presses sent by other clients count as well.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    // detail is the keycode; together with the masked state it must match the grab exactly.
    if (key->detail != FCode || (key->state & kShortCutMasks) != FMods) return false;
    // The handler may show menus and run event loops: not from inside the event filter. A press
    // still queued when the grab goes is dropped with it.
    QTimer::singleShot(0, &FContext, FOnPress);
    return true;
  }

 private:
  std::function<void()> FOnPress;
  // Context object for the queued press only: when the grab is destroyed, a press still waiting in
  // the timer goes with it.
  QObject FContext;
  xcb_connection_t* FConnection = nullptr;
  xcb_window_t FRoot = 0;
  xcb_keycode_t FCode = 0;
  uint16_t FMods = 0;
};

class TX11GlobalHotKeyService : public IGlobalHotKeyService {
 public:
  std::unique_ptr<IGlobalHotKeyGrab> CreateGrab(std::function<void()> AOnPress) override {
    return std::make_unique<TX11Grab>(std::move(AOnPress));
  }
};

}  // namespace

IGlobalHotKeyService& GlobalHotKeyService() {
  return *ServiceSlot<IGlobalHotKeyService, TX11GlobalHotKeyService>();
}

std::unique_ptr<IGlobalHotKeyService> SetGlobalHotKeyService(std::unique_ptr<IGlobalHotKeyService> AService) {
  return ReplaceService<IGlobalHotKeyService, TX11GlobalHotKeyService>(std::move(AService));
}

std::unique_ptr<IGlobalHotKeyService> NewX11GlobalHotKeyService() {
  return std::make_unique<TX11GlobalHotKeyService>();
}

// --- TApplicationHotKey -----------------------------------------------------------------------------

TApplicationHotKey::TApplicationHotKey()
    : FGrab(GlobalHotKeyService().CreateGrab([this] {
        // The press reaches OnHotKey only while the last Update registered the key and a handler
        // is set.
        if (FRegistered && OnHotKey) OnHotKey();
      })) {}

TApplicationHotKey::~TApplicationHotKey() { FGrab->Release(); }

void TApplicationHotKey::SetHotKey(TShortCut AShortCut) {
  // An unchanged key returns before Update, so the key is not released and grabbed again.
  if (AShortCut == FHotKey) return;
  FHotKey = AShortCut;
  Update();
}

void TApplicationHotKey::SetActive(bool AValue) {
  if (AValue == FActive) return;
  FActive = AValue;
  Update();
}

void TApplicationHotKey::Update() {
  FGrab->Release();
  // Inactive or keyless, the && chain stops before Grab: SetActive(true) with FHotKey 0 leaves
  // FRegistered false and nothing grabbed.
  FRegistered = FActive && FHotKey != 0 && FGrab->Grab(FHotKey);
}

// --- TFakeGlobalHotKeyService -----------------------------------------------------------------------

class TFakeGlobalHotKeyService::TGrab : public IGlobalHotKeyGrab {
 public:
  TGrab(TFakeGlobalHotKeyService* AOwner, std::function<void()> AOnPress)
      : FOwner(AOwner), FOnPress(std::move(AOnPress)) {
    // Every grab links itself into the service's list, so that Registered and Press can see it.
    FOwner->FGrabs.push_back(this);
  }
  ~TGrab() override {
    // Skipped when the service died first and cleared FOwner.
    if (FOwner) std::erase(FOwner->FGrabs, this);
  }
  bool Grab(TShortCut AShortCut) override {
    Release();
    if (!FOwner || AShortCut == 0) return false;
    const auto& taken = FOwner->Taken;
    // A key listed in Taken fails, as if another program held it.
    if (std::find(taken.begin(), taken.end(), AShortCut) != taken.end()) return false;
    FKey = AShortCut;
    // Each successful grab takes the next serial, so grabbing again moves a key to the end of
    // Registered.
    FSerial = ++FOwner->FSerial;
    return true;
  }
  // Releasing only clears the key; the grab stays in FGrabs until it is destroyed.
  void Release() override { FKey = 0; }

  TFakeGlobalHotKeyService* FOwner;
  std::function<void()> FOnPress;
  TShortCut FKey = 0;
  Int64 FSerial = 0;
};

TFakeGlobalHotKeyService::~TFakeGlobalHotKeyService() {
  // Detaches the surviving grabs so their destructors and Grab calls no longer touch this service.
  for (TGrab* grab : FGrabs) grab->FOwner = nullptr;
}

std::unique_ptr<IGlobalHotKeyGrab> TFakeGlobalHotKeyService::CreateGrab(std::function<void()> AOnPress) {
  return std::make_unique<TGrab>(this, std::move(AOnPress));
}

std::vector<TShortCut> TFakeGlobalHotKeyService::Registered() const {
  std::vector<TGrab*> held;
  for (TGrab* grab : FGrabs)
    if (grab->FKey != 0) held.push_back(grab);
  std::sort(held.begin(), held.end(), [](const TGrab* a, const TGrab* b) { return a->FSerial < b->FSerial; });
  std::vector<TShortCut> keys;
  for (const TGrab* grab : held) keys.push_back(grab->FKey);
  return keys;
}

bool TFakeGlobalHotKeyService::Press(TShortCut AShortCut) {
  for (TGrab* grab : FGrabs)
    if (grab->FKey == AShortCut && AShortCut != 0) {
      grab->FOnPress();
      return true;
    }
  return false;
}

}  // namespace hv
