/*
 * Runs a timer thread that is created suspended and then resumed with a 1 ms interval. The first
 * test has the timer hand each tick to the main thread and checks the handler's thread and sender;
 * dropping the timer while a tick may be waiting on the main thread must return. The second test
 * makes the handler throw and expects the loop to end after that one tick, with the message passed
 * to the exception handler.
 */
#include "gui/controls/CvrThreadTimer.h"

#include "platform/os/MainThreadQueue.h"
#include "tests/support/SpinUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace hv {
namespace {

TEST(ThreadTimer, SynchronisedTicksRunOnTheMainThreadAndFreeingNeverDeadlocks) {
  auto timer = TvrThread::Create<TvrThreadTimer>(true);
  const auto mainId = std::this_thread::get_id();
  std::atomic<int> ticks{0};
  std::atomic<bool> offMain{false};
  timer->SetInterval(1);
  timer->SetSyncOnTimer(true);
  timer->SetOnTimer([&](TObject* Sender) {
    if (std::this_thread::get_id() != mainId || Sender != timer.get()) offMain = true;
    ++ticks;
  });
  timer->Resume();
  // Each poll drains the main-thread queue, so synchronised ticks get the chance to run on this
  // thread; the wait ends once at least three have run.
  ASSERT_TRUE(test::SpinUntil([&] {
    MainThreadDrain();
    return ticks >= 3;
  }));
  // The timer thread is likely blocked in a synchronised tick now: freeing must serve it.
  timer.reset();
  EXPECT_FALSE(offMain);
}

TEST(ThreadTimer, ALibraryErrorInTheTickEndsTheLoopAndIsReported) {
  auto timer = TvrThread::Create<TvrThreadTimer>(true);
  std::atomic<int> ticks{0};
  std::atomic<bool> reported{false};
  timer->SetInterval(1);
  timer->SetOnTimer([&](TObject*) {
    ++ticks;
    throw EConvertError(u"bad tick");
  });
  timer->SetOnException([&](TvrThread*, const Exception& E) { reported = E.Message() == u"bad tick"; });
  timer->Resume();
  ASSERT_TRUE(test::SpinUntil([&] { return timer->Finished(); }));
  // Exactly one tick: the thrown error ends the loop, so Finished becomes true with the count
  // still at 1.
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace hv
