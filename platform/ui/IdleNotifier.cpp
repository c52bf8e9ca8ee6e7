#include "platform/ui/IdleNotifier.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>

namespace hv {

TIdleNotifier::TIdleNotifier(QObject* AParent) : QObject(AParent) {
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &TIdleNotifier::AboutToBlock);
    connect(d, &QAbstractEventDispatcher::awake, this, [this] { FAwakeSincePass = true; });
  }
}

void TIdleNotifier::RunIdlePass() { emit Idle(); }

// Some dispatchers (the GLib one) announce the wait before they look at what is queued: the
// queued events are delivered first, so that the idle handlers see their results.
void TIdleNotifier::AboutToBlock() {
  if (!FAwakeSincePass) return;
  FAwakeSincePass = false;
  QCoreApplication::sendPostedEvents();
  emit Idle();
}

TIdleNotifier& IdleNotifier() {
  static QPointer<TIdleNotifier> notifier;
  if (!notifier) notifier = new TIdleNotifier(QCoreApplication::instance());
  return *notifier;
}

}  // namespace hv
