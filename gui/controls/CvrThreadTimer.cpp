#include "gui/controls/CvrThreadTimer.h"

namespace hv {

TvrThreadTimer::TvrThreadTimer() { SetUseDoExecute(true); }

// The loop reads this object's members: it has to end before they go.
TvrThreadTimer::~TvrThreadTimer() { TerminateAndWait(); }

// A library exception from OnTimer ends the loop and goes to the thread's exception handling.
void TvrThreadTimer::DoExecute() {
  while (!Terminated()) {
    const Integer interval = Interval();
    if (interval <= 0) {
      Sleep(100);
      continue;
    }
    Sleep(Cardinal(interval));
    if (!Terminated()) Fire();
  }
}

void TvrThreadTimer::Fire() {
  if (!FOnTimer) return;
  if (FSyncOnTimer)
    SynchronizeToMain([this] { FOnTimer(this); });
  else
    FOnTimer(this);
}

}  // namespace hv
