#pragma once
// Waiting on the GUI thread while the window stays alive: pausing for a time and handling the
// events that arrived meanwhile, behind one replaceable service, so that a test runs the waits of
// a viewer (pauses of seconds, passes of a quarter second) without waiting at all.

#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace hv {

class ISleepPump {
 public:
  virtual ~ISleepPump() = default;
  // Pauses the caller for AMs milliseconds. The window keeps painting and queued calls run, but
  // no key or mouse input is handled until the pause is over.
  virtual void SleepMs(Integer AMs) = 0;
  // Handles every event that is waiting, input included.
  virtual void ProcessMessages() = 0;
};

ISleepPump& SleepPump();
// Installs `service` (nullptr restores the event loop's own); answers the previous one.
std::unique_ptr<ISleepPump> SetSleepPump(std::unique_ptr<ISleepPump> service);

// Records the pauses and pumps without waiting; hooks let a test act at either point.
class TFakeSleepPump : public ISleepPump {
 public:
  void SleepMs(Integer AMs) override;
  void ProcessMessages() override;

  std::vector<Integer> Sleeps;  // every pause, in order
  Integer Pumps = 0;
  std::function<void(Integer AMs)> OnSleep;
  std::function<void()> OnPump;
};

}  // namespace hv
