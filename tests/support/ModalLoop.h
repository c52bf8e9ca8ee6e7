#pragma once
// A modal window as a person keeps it open for a while: a real dialog whose own event loop runs
// for a number of turns and then closes it. Whatever the program left for the event loop (posted
// calls, deferred deletes) is carried out by that nested loop, as it is while a real dialog waits
// for its answer.

#include <QDialog>
#include <QTimer>

#include <functional>

namespace hv::test {

// Opens a modal dialog over AParent, runs AWhileOpen on the first turn of its loop and closes it
// after ATurns turns.
inline void RunModalDialog(QWidget* AParent, const std::function<void()>& AWhileOpen = {}, int ATurns = 20) {
  QDialog dialog(AParent);
  QTimer turns(&dialog);
  turns.setInterval(0);
  int turn = 0;
  QObject::connect(&turns, &QTimer::timeout, &dialog, [&] {
    if (turn++ == 0 && AWhileOpen) AWhileOpen();
    if (turn >= ATurns) dialog.accept();
  });
  turns.start();
  dialog.exec();
}

}  // namespace hv::test
