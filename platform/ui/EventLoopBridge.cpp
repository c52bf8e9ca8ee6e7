#include "platform/ui/EventLoopBridge.h"

#include "platform/os/MainThreadQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace hv {

void InstallMainThreadQueueDrain() {
  SetMainThreadWakeHandler([] {
    if (QCoreApplication* app = QCoreApplication::instance())
      // A queued call runs on the application's thread from its event loop; a drain that finds
      // nothing left (an earlier one ran it) costs nothing.
      QMetaObject::invokeMethod(app, [] { MainThreadDrain(); }, Qt::QueuedConnection);
  });
}

void RemoveMainThreadQueueDrain() { SetMainThreadWakeHandler(nullptr); }

}  // namespace hv
