#pragma once
// A system-wide hot key: a key combination that reaches the program whichever window has the
// keyboard. Registration goes through one replaceable service: on X11 the key is grabbed on the
// root window; where no X11 display is there (Wayland, offscreen) nothing can be registered and
// the program goes on without its hot key. Tests install a fake and press the key by hand.

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/ShortCut.h"

#include <functional>
#include <memory>
#include <vector>

namespace hv {

// One registration of one key combination at a time.
class IGlobalHotKeyGrab {
 public:
  virtual ~IGlobalHotKeyGrab() = default;
  // Replaces an earlier key; false (nothing registered) when AShortCut is 0, has no key on this
  // keyboard, is taken by another program, or the display server offers no hot keys.
  virtual bool Grab(TShortCut AShortCut) = 0;
  virtual void Release() = 0;
};

class IGlobalHotKeyService {
 public:
  virtual ~IGlobalHotKeyService() = default;
  // AOnPress runs on the main thread, from the event loop, once per press of the grabbed key.
  virtual std::unique_ptr<IGlobalHotKeyGrab> CreateGrab(std::function<void()> AOnPress) = 0;
};

IGlobalHotKeyService& GlobalHotKeyService();
// Installs AService (nullptr restores the display server's); answers the previous one. Hot keys
// keep the service they were made with.
std::unique_ptr<IGlobalHotKeyService> SetGlobalHotKeyService(std::unique_ptr<IGlobalHotKeyService> AService);
// The service that grabs keys on an X11 display.
std::unique_ptr<IGlobalHotKeyService> NewX11GlobalHotKeyService();

// The application's hot key: registered while it is active and has a key.
class TApplicationHotKey {
 public:
  TApplicationHotKey();
  ~TApplicationHotKey();
  TApplicationHotKey(const TApplicationHotKey&) = delete;
  TApplicationHotKey& operator=(const TApplicationHotKey&) = delete;

  TShortCut HotKey() const { return FHotKey; }
  void SetHotKey(TShortCut AShortCut);
  bool Active() const { return FActive; }
  void SetActive(bool AValue);
  // Whether the key is registered with the system now.
  bool Registered() const { return FRegistered; }

  std::function<void()> OnHotKey;

 private:
  void Update();
  TShortCut FHotKey = 0;
  bool FActive = false;
  bool FRegistered = false;
  std::unique_ptr<IGlobalHotKeyGrab> FGrab;
};

// Keys that nobody else holds unless told; Press runs the registered key's handler.
class TFakeGlobalHotKeyService : public IGlobalHotKeyService {
 public:
  ~TFakeGlobalHotKeyService() override;
  std::unique_ptr<IGlobalHotKeyGrab> CreateGrab(std::function<void()> AOnPress) override;
  // The keys registered now, in the order of their registration.
  std::vector<TShortCut> Registered() const;
  // Keys another program holds: grabbing them fails.
  std::vector<TShortCut> Taken;
  // False when no registered key is AShortCut.
  bool Press(TShortCut AShortCut);

 private:
  class TGrab;
  friend class TGrab;
  std::vector<TGrab*> FGrabs;
  Int64 FSerial = 0;
};

}  // namespace hv
