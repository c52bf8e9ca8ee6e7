#pragma once
// The idle pass: handlers that bring states up to date (actions enabled or not, status texts) run
// when the event loop of the main thread has nothing left to do and is about to wait.

#include <QObject>

#include <functional>

namespace hv {

class TIdleNotifier : public QObject {
  Q_OBJECT

 public:
  // Follows the event dispatcher of the calling thread (the main thread).
  explicit TIdleNotifier(QObject* AParent = nullptr);

  // Runs the idle handlers now, as the event loop would before it waits.
  void RunIdlePass();

 signals:
  // Once per idle pass: the loop must have woken again since the last one (a dispatcher that
  // announces its wait twice in a row gives one pass).
  void Idle();

 private:
  void AboutToBlock();
  bool FAwakeSincePass = true;
};

// The notifier of the running application, made on first use and owned by the application object.
TIdleNotifier& IdleNotifier();

}  // namespace hv
