/*
 * Tests the queue that moves calls from worker threads onto the main thread. MainThreadPost queues
 * a call and fires the wake handler. MainThreadDrain runs what is queued and returns how many ran.
 * MainThreadSynchronize blocks its caller until the main thread has run the call.
 * MainThreadWaitUntil drains until a condition holds. The queue and the wake handler are shared by
 * the whole process, so the fixture drains leftovers before each test and clears the handler after
 * it.
 */
#include "platform/os/MainThreadQueue.h"

#include "tests/support/SpinUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace hv {
namespace {

using test::SpinUntil;

struct MainThreadQueueTest : ::testing::Test {
  void SetUp() override { MainThreadDrain(); }
  void TearDown() override { SetMainThreadWakeHandler(nullptr); }
};

TEST_F(MainThreadQueueTest, PostedCallsRunInOrderWhenDrained) {
  std::vector<int> order;
  std::atomic<int> wakes{0};
  SetMainThreadWakeHandler([&] { ++wakes; });
  std::thread worker([&] {
    EXPECT_FALSE(IsMainThread());
    for (int i = 0; i < 3; ++i) MainThreadPost([&order, i] { order.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(IsMainThread());
  // One wake per post, and nothing runs until the test thread drains.
  EXPECT_EQ(wakes.load(), 3);
  EXPECT_EQ(MainThreadPending(), 3);
  EXPECT_TRUE(order.empty());
  // A call queued while draining runs in the same drain.
  MainThreadPost([&] { MainThreadPost([&] { order.push_back(9); }); });
  // 5 counts the three worker calls, the outer post and the inner call it queued.
  EXPECT_EQ(MainThreadDrain(), 5);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 9}));
  EXPECT_EQ(MainThreadPending(), 0);
}

TEST_F(MainThreadQueueTest, SynchronizeBlocksUntilTheMainThreadRanTheCall) {
  std::atomic<bool> returned{false};
  std::atomic<bool> secondCall{false};
  bool ranOnMain = false;
  std::string caught;
  std::thread worker([&] {
    MainThreadSynchronize([&] { ranOnMain = IsMainThread(); });
    returned = true;
    // Held back until the first drain is over, or that drain would run this call too.
    SpinUntil([&] { return secondCall.load(); });
    try {
      // The exception thrown on the main thread is rethrown here, in the waiting worker.
      MainThreadSynchronize([] { throw std::runtime_error("boom"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  });
  // The worker is still blocked inside MainThreadSynchronize, so returned stays false until the
  // drain.
  ASSERT_TRUE(SpinUntil([] { return MainThreadPending() == 1; }));
  EXPECT_FALSE(returned.load());
  EXPECT_EQ(MainThreadDrain(), 1);
  ASSERT_TRUE(SpinUntil([&] { return returned.load(); }));
  secondCall = true;
  ASSERT_TRUE(SpinUntil([] { return MainThreadPending() == 1; }));
  EXPECT_EQ(MainThreadDrain(), 1);
  worker.join();
  EXPECT_TRUE(ranOnMain);
  EXPECT_EQ(caught, "boom");

  // On the main thread the call runs at once.
  int n = 0;
  MainThreadSynchronize([&] { ++n; });
  EXPECT_EQ(n, 1);
}

TEST_F(MainThreadQueueTest, WaitingMainThreadKeepsDraining) {
  std::atomic<bool> done{false};
  int synced = 0;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) MainThreadSynchronize([&] { ++synced; });
    done = true;
    // A last wake, so the waiting main thread checks done again after the final call.
    MainThreadWake();
  });
  // Without this loop draining, each of the worker's Synchronize calls would block with nobody to
  // run it.
  MainThreadWaitUntil([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(synced, 5);
}

}  // namespace
}  // namespace hv
