#include "platform/ui/EventLoopBridge.h"

#include "platform/os/MainThreadQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace hv {
namespace {

TEST(EventLoopBridge, CallsFromAWorkerRunInTheEventLoop) {
  InstallMainThreadQueueDrain();
  QEventLoop loop;
  bool ranOnMain = false;
  int result = 0;
  std::thread worker([&] {
    // Blocks until the event loop has drained the queue.
    MainThreadSynchronize([&] {
      ranOnMain = IsMainThread();
      result = 42;
    });
    MainThreadPost([&] { loop.quit(); });
  });
  QTimer::singleShot(20000, &loop, [&] { loop.exit(1); });  // a fault fails instead of hanging
  EXPECT_EQ(loop.exec(), 0);
  worker.join();
  RemoveMainThreadQueueDrain();
  EXPECT_TRUE(ranOnMain);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(MainThreadPending(), 0);
}

}  // namespace
}  // namespace hv
