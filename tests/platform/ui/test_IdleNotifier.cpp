#include "platform/ui/IdleNotifier.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(IdleNotifier, RunsWhenTheLoopIsAboutToWaitOncePerPass) {
  TIdleNotifier idle;
  int passes = 0;
  int timerRanFirst = 0;
  QEventLoop loop;
  QObject::connect(&idle, &TIdleNotifier::Idle, &loop, [&] {
    ++passes;
    loop.quit();
  });
  // Posted work runs before the loop counts as idle.
  QMetaObject::invokeMethod(&loop, [&] { timerRanFirst = passes == 0 ? 1 : -1; }, Qt::QueuedConnection);
  loop.exec();
  EXPECT_EQ(timerRanFirst, 1);
  EXPECT_GE(passes, 1);

  // A dispatcher that announces its wait twice without waking up in between gives one pass.
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  emit d->awake();
  const int before = passes;
  emit d->aboutToBlock();
  emit d->aboutToBlock();
  EXPECT_EQ(passes - before, 1);
  emit d->awake();
  emit d->aboutToBlock();
  EXPECT_EQ(passes - before, 2);
}

}  // namespace
}  // namespace hv
