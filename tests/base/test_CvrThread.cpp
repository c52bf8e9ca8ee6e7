/*
 * Drives TvrThread from the test thread through its work sources, start and resume, return value,
 * exception and terminate callbacks with and without main-thread synchronisation, termination, and
 * self-freeing. WaitFor and the destructor are relied on to keep running queued main-thread work
 * while they wait, which the synchronised callbacks need. The second half checks
 * TvrCriticalSection reentrancy, the counter-based reader/writer lock under its three preferences,
 * and TvrReadWriteMaster's mapping from keys to locks. The lock tests use TLockClient threads that
 * park inside the lock until told to leave, so each test can build an exact queue of waiting
 * readers and writers and then read the lock's counters.
 */
#include "base/CvrThread.h"

#include "base/UvrSysExceptions.h"
#include "platform/os/MainThreadQueue.h"

#include "tests/support/SpinUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace hv {
namespace {

using test::SpinUntil;

// --- threads ---

class TCountingThread : public TvrThread {
 public:
  // Without this flag the overridden DoExecute would not be chosen as the work.
  TCountingThread() { SetUseDoExecute(true); }
  // Derived members are destroyed before the base destructor runs, so the work has to be stopped
  // here while Loops still exists.
  ~TCountingThread() override { TerminateAndWait(); }
  std::atomic<int> Loops{0};  // a member the work uses: must outlive the work

 protected:
  // Counts one pass per wake-up; after Terminate, Sleep returns early and the loop sees
  // Terminated.
  void DoExecute() override {
    while (!Terminated()) {
      ++Loops;
      Sleep(0xFFFFFFFFu);  // some seven weeks: only Terminate ends it
    }
  }
};

// Precedence runs OnExecute, then OnExecuteCallback, then DoExecute if enabled; with none of them
// the thread runs nothing and still finishes.
TEST(TvrThread, WorkSourcesInOrderOfPrecedence) {
  struct Case {
    bool onExecute, callback, useDoExecute;
    const char* expected;
  };
  struct TProbe : TvrThread {
    const char** Ran = nullptr;
    void DoExecute() override { *Ran = "DoExecute"; }
  };
  for (const Case& c : {Case{true, true, true, "OnExecute"}, Case{false, true, true, "OnExecuteCallback"},
                        Case{false, false, true, "DoExecute"}, Case{false, false, false, "nothing"}}) {
    // Starts as "nothing", so a thread that runs no work leaves it unchanged.
    const char* ran = "nothing";
    auto t = std::make_unique<TProbe>();
    t->Ran = &ran;
    if (c.onExecute)
      t->SetOnExecute([&](TObject* Sender) {
        ran = "OnExecute";
        EXPECT_EQ(Sender, t.get());
      });
    if (c.callback)
      t->SetOnExecuteCallback([&](TvrThread* Thread) {
        ran = "OnExecuteCallback";
        EXPECT_EQ(Thread, t.get());
      });
    t->SetUseDoExecute(c.useDoExecute);
    // The default-constructed probe does not run until Resume.
    t->Resume();
    t->WaitFor();
    EXPECT_STREQ(ran, c.expected);
    // Finished is set even when no work ran.
    EXPECT_TRUE(t->Finished());
  }
}

TEST(TvrThread, CreateStartsUnlessSuspendedAndWaitForAnswersReturnValue) {
  std::atomic<bool> onMain{true};
  // True creates the thread suspended, so it is not finished before Resume.
  auto t = TvrThread::Create(true);
  t->SetOnExecute([&](TObject* Sender) {
    onMain = IsMainThread();
    static_cast<TvrThread*>(Sender)->SetReturnValue(42);
  });
  EXPECT_FALSE(t->Finished());
  t->Resume();
  // A second Resume on a running or finished thread has no further effect.
  t->Resume();  // once only
  // WaitFor returns what the work passed to SetReturnValue.
  EXPECT_EQ(t->WaitFor(), 42);
  EXPECT_FALSE(onMain.load());
  // With no execute data set, the index is -1 and the reference is null.
  EXPECT_EQ(t->ThreadExecuteDataIdx(), -1);
  EXPECT_EQ(t->ThreadExecuteDataRef(), nullptr);
}

TEST(TvrThread, ExceptionReachesOnExceptionOnTheMainThreadWhenSynchronised) {
  // With sync the handler runs on the main thread, otherwise on the worker; onMain must match.
  for (bool sync : {true, false}) {
    SCOPED_TRACE(sync);
    auto t = TvrThread::Create(true);
    bool called = false, onMain = false;
    String message;
    TvrThread* sender = nullptr;
    t->SetSyncOnException(sync);
    t->SetOnExecute([](TObject*) { throw EvrOperationNotPossible(u"worker failed"); });
    t->SetOnException([&](TvrThread* Sender, const Exception& E) {
      called = true;
      onMain = IsMainThread();
      message = E.Message();
      sender = Sender;
      EXPECT_EQ(Sender->ThreadExceptionObject(), &E);
    });
    t->Resume();
    t->WaitFor();  // drains the main-thread queue while it waits
    EXPECT_TRUE(called);
    EXPECT_EQ(onMain, sync);
    EXPECT_EQ(message, u"worker failed");
    EXPECT_EQ(sender, t.get());
    EXPECT_EQ(t->ThreadExceptionObject(), nullptr);
    // A handled exception does not count as fatal.
    EXPECT_FALSE(t->FatalException());
  }
}

TEST(TvrThread, UnhandledExceptionsEndTheThreadNormally) {
  // A library exception without a handler is dropped.
  auto t = TvrThread::Create(true);
  t->SetSyncOnException(true);
  t->SetOnExecute([](TObject*) { throw EvrException(u"x"); });
  t->Resume();
  t->WaitFor();
  // An EvrException with no handler is dropped and not kept as fatal.
  EXPECT_FALSE(t->FatalException());

  // Anything else is kept for the owner instead of ending the process.
  bool handlerCalled = false;
  auto u = TvrThread::Create(true);
  u->SetOnException([&](TvrThread*, const Exception&) { handlerCalled = true; });
  // std::runtime_error is not an Exception, so OnException is skipped and the error is kept as
  // fatal.
  u->SetOnExecute([](TObject*) { throw std::runtime_error("other"); });
  u->Resume();
  u->WaitFor();
  EXPECT_FALSE(handlerCalled);
  EXPECT_TRUE(u->FatalException());
}

TEST(TvrThread, OnTerminateRunsWhereAsked) {
  for (bool sync : {true, false}) {
    SCOPED_TRACE(sync);
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    {
      auto t = TvrThread::Create(true);
      t->SetSyncOnTerminate(sync);
      t->SetOnExecute([](TObject*) {});
      // Must fire exactly once, on the thread that sync selects.
      t->SetOnTerminate([&](TObject*) {
        ++calls;
        onMain = IsMainThread();
      });
      t->Resume();
      // The destructor waits for the thread; with a synchronised callback it must keep draining.
    }
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(onMain.load(), sync);
  }
}

TEST(TvrThread, TerminateCutsSleepShortAndDestructionWaitsForTheWork) {
  std::atomic<bool> destroyed{false};
  {
    // Passing false starts the work at once.
    auto t = TvrThread::Create<TCountingThread>(false);
    // Destruction sets this flag, which shows the object really went away.
    t->SetExternalFlagPtr_IsDestroyed(&destroyed);
    // Waits for the first pass, so the work is inside its long Sleep when the block ends.
    ASSERT_TRUE(SpinUntil([&] { return t->Loops.load() == 1; }));
    // The work is asleep for weeks; destruction terminates it at once.
  }
  EXPECT_TRUE(destroyed.load());

  // A thread that never started is destroyed without running its work.
  std::atomic<bool> ran{false};
  {
    // Never resumed, so destruction must not run the work.
    auto t = TvrThread::Create(true);
    t->SetOnExecute([&](TObject*) { ran = true; });
  }
  EXPECT_FALSE(ran.load());
}

TEST(TvrThread, FreeOnTerminateFreesItselfAndSetsTheFlag) {
  std::atomic<bool> destroyed{false};
  std::atomic<bool> ran{false};
  // Both paths, OnExecute and DoExecute, must free the thread on completion.
  for (bool useDoExecute : {false, true}) {
    destroyed = false;
    auto owned = TvrThread::Create(true);
    owned->SetFreeOnTerminate(true);
    owned->SetUseDoExecute(useDoExecute);
    owned->SetExternalFlagPtr_IsDestroyed(&destroyed);
    owned->SetOnExecute([&](TObject*) { ran = true; });
    // Ownership passes to the thread, which deletes itself after its work; the unique_ptr must no
    // longer hold it.
    owned.release()->Resume();
    // Only the self-destruction sets the flag, so spinning on it waits for the thread to delete
    // itself.
    ASSERT_TRUE(SpinUntil([&] { return destroyed.load(); }));
    EXPECT_TRUE(ran.load());
  }
}

TEST(TvrThread, SynchronizeToMainRunsOnTheMainThread) {
  std::vector<bool> onMain;
  auto t = TvrThread::Create(true);
  t->SetOnExecute([&](TObject* Sender) {
    auto* self = static_cast<TvrThread*>(Sender);
    // Both calls block the worker until the main thread, draining its queue inside WaitFor, has
    // run them.
    self->SynchronizeToMain([&] { onMain.push_back(IsMainThread()); });
    self->SynchronizeToMainExceptLazMac([&] { onMain.push_back(IsMainThread()); });
  });
  t->Resume();
  t->WaitFor();
  EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST(TvrCriticalSection, IsReentrantAndExcludesOtherThreads) {
  TvrCriticalSection cs;
  // The same thread takes the section twice; it stays held until both releases.
  cs.Acquire();
  cs.Acquire();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    cs.Acquire();
    entered = true;
    cs.Release();
  });
  cs.Release();
  EXPECT_FALSE(entered.load());  // still held once
  cs.Release();
  other.join();
  EXPECT_TRUE(entered.load());
  // Shows the thread id call returns a non-zero value.
  EXPECT_NE(GetCurrentThreadID_Checked(), 0u);
}

// --- the reader/writer lock ---

using TLock = TvrMultiReadExclusiveWrite_CounterLock;

// A helper thread that takes read or write access, reports when it is inside, and leaves when told.
class TLockClient {
 public:
  // The helper thread enters the lock inside the constructor; Inside turns true only after Begin
  // returns.
  TLockClient(TLock& lock, bool writer) : FLock(lock), FWriter(writer) {
    FThread = std::thread([this] {
      FWriter ? FLock.BeginWrite() : FLock.BeginRead();
      FInside = true;
      while (!FLeave.load()) std::this_thread::yield();
      FWriter ? FLock.EndWrite() : FLock.EndRead();
    });
  }
  // Makes sure the helper has left the lock and been joined even when a test returns early.
  ~TLockClient() { Leave(); }
  bool Inside() const { return FInside.load(); }
  // Safe to call twice: the second call finds the thread already joined.
  void Leave() {
    FLeave = true;
    if (FThread.joinable()) FThread.join();
  }

 private:
  TLock& FLock;
  bool FWriter;
  std::atomic<bool> FInside{false}, FLeave{false};
  std::thread FThread;
};

// ActiveState reads as the number of active readers, -1 for a writer, and 0 when free.
TEST(TvrMultiReadExclusiveWrite, NewReaderWhileAWriterWaits) {
  for (auto pref :
       {TvrMREW_Preferred::mrewReaders, TvrMREW_Preferred::mrewWriter, TvrMREW_Preferred::mrewSwitch}) {
    SCOPED_TRACE(int(pref));
    TLock lock(pref);
    TLockClient first(lock, false);
    ASSERT_TRUE(SpinUntil([&] { return first.Inside(); }));
    TLockClient writer(lock, true);
    // Waits until the writer is queued behind the first reader.
    ASSERT_TRUE(SpinUntil([&] { return lock.WaitingWriters() == 1; }));
    TLockClient second(lock, false);
    if (pref == TvrMREW_Preferred::mrewReaders) {
      // Readers go in past the waiting writer.
      ASSERT_TRUE(SpinUntil([&] { return second.Inside(); }));
      EXPECT_EQ(lock.ActiveState(), 2);
      first.Leave();
      second.Leave();
      // The writer gets in only after both readers have left.
      ASSERT_TRUE(SpinUntil([&] { return writer.Inside(); }));
      EXPECT_EQ(lock.ActiveState(), -1);
      writer.Leave();
    } else {
      // The new reader queues behind the writer, who goes in after the first reader.
      ASSERT_TRUE(SpinUntil([&] { return lock.WaitingReaders() == 1; }));
      // Only the first reader is inside; the second waits.
      EXPECT_EQ(lock.ActiveState(), 1);
      first.Leave();
      ASSERT_TRUE(SpinUntil([&] { return writer.Inside(); }));
      EXPECT_EQ(lock.ActiveState(), -1);
      EXPECT_EQ(lock.WaitingWriters(), 0);
      // The queued reader stays out while the writer holds the lock.
      EXPECT_FALSE(second.Inside());
      writer.Leave();
      ASSERT_TRUE(SpinUntil([&] { return second.Inside(); }));
      EXPECT_EQ(lock.ActiveState(), 1);
      second.Leave();
    }
    EXPECT_EQ(lock.ActiveState(), 0);
    EXPECT_EQ(lock.WaitingReaders(), 0);
    EXPECT_EQ(lock.WaitingWriters(), 0);
  }
}

// Clients are destroyed in reverse order, so a writer still inside leaves before the readers'
// destructors join.
TEST(TvrMultiReadExclusiveWrite, HandOverAfterAWriterFollowsThePreference) {
  // A writer inside; two readers and a second writer waiting. Who goes in when it leaves?
  for (auto pref :
       {TvrMREW_Preferred::mrewReaders, TvrMREW_Preferred::mrewWriter, TvrMREW_Preferred::mrewSwitch}) {
    SCOPED_TRACE(int(pref));
    TLock lock(pref);
    TLockClient w1(lock, true);
    ASSERT_TRUE(SpinUntil([&] { return w1.Inside(); }));
    TLockClient r1(lock, false), r2(lock, false);
    ASSERT_TRUE(SpinUntil([&] { return lock.WaitingReaders() == 2; }));
    TLockClient w2(lock, true);
    ASSERT_TRUE(SpinUntil([&] { return lock.WaitingWriters() == 1; }));
    w1.Leave();
    // Only mrewWriter lets the second writer in first; under mrewSwitch the waiting readers win
    // here, as under mrewReaders.
    if (pref == TvrMREW_Preferred::mrewWriter) {
      ASSERT_TRUE(SpinUntil([&] { return w2.Inside(); }));
      EXPECT_EQ(lock.WaitingReaders(), 2);
      w2.Leave();
      ASSERT_TRUE(SpinUntil([&] { return r1.Inside() && r2.Inside(); }));
      EXPECT_EQ(lock.ActiveState(), 2);
    } else {
      // All waiting readers go in together; the writer follows the last of them.
      ASSERT_TRUE(SpinUntil([&] { return r1.Inside() && r2.Inside(); }));
      EXPECT_EQ(lock.ActiveState(), 2);
      EXPECT_EQ(lock.WaitingWriters(), 1);
      r1.Leave();
      // Checked right away: with r2 still inside, w2 cannot have entered.
      EXPECT_FALSE(w2.Inside());
      r2.Leave();
      ASSERT_TRUE(SpinUntil([&] { return w2.Inside(); }));
    }
  }
}

TEST(TvrMultiReadExclusiveWrite, WritersExcludeEveryoneUnderLoad) {
  for (auto pref :
       {TvrMREW_Preferred::mrewReaders, TvrMREW_Preferred::mrewWriter, TvrMREW_Preferred::mrewSwitch}) {
    TLock lock(pref);
    // Each thread runs 2000 steps, and a step is a write when (i + t) % 3 == 0, so every thread
    // writes about a third of the time at staggered steps.
    long long a = 0, b = 0;  // a writer keeps them equal; unguarded on purpose
    std::atomic<int> readersInside{0}, torn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < 2000; ++i) {
          if ((i + t) % 3 == 0) {
            lock.BeginWrite();
            // Any reader inside during a write counts as a tear.
            if (readersInside.load() != 0) ++torn;
            ++a;
            ++b;
            lock.EndWrite();
          } else {
            lock.BeginRead();
            ++readersInside;
            // A reader seeing a != b means a write overlapped its read.
            if (a != b) ++torn;
            --readersInside;
            lock.EndRead();
          }
        }
      });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(lock.ActiveState(), 0);
  }
}

TEST(TvrMultiReadExclusiveWrite, UnmatchedEndLeavesTheCountersAlone) {
  TLock lock(TvrMREW_Preferred::mrewSwitch);
  // With no matching Begin, both ends are ignored on a free lock.
  lock.EndRead();
  lock.EndWrite();
  EXPECT_EQ(lock.ActiveState(), 0);
  lock.BeginRead();
  // EndWrite while a reader holds the lock is ignored; the read count stays at 1.
  lock.EndWrite();
  EXPECT_EQ(lock.ActiveState(), 1);
  lock.EndRead();
  EXPECT_EQ(lock.ActiveState(), 0);
}

TEST(TvrReadWriteMaster, PicksTheSameLockForTheSameKey) {
  TvrReadWriteMaster master(TvrMREW_Preferred::mrewWriter);
  // A new master starts with one lock.
  EXPECT_EQ(master.LocksLen(), 1);
  master.SetLocks(4);
  EXPECT_EQ(master.LocksLen(), 4);
  std::set<const void*> used;
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"host/", u"path?", u"x=1&"}) {
    auto* node = master.GetNode_Str(text);
    // A char16_t pointer and a String with the same text reach the same lock.
    EXPECT_EQ(master.GetNode_Str(String(text)), node);
    EXPECT_EQ(node->Preferred(), TvrMREW_Preferred::mrewWriter);
    used.insert(node);
  }
  EXPECT_GT(used.size(), 1u);  // the texts spread over the set

  int objects[3];
  TvrReadWriteMaster::TLock* node = nullptr;
  // Fills the node only while it is still null.
  master.UpdateNodeIfNil_Obj(node, &objects[0]);
  EXPECT_EQ(node, master.GetNode_Obj(&objects[0]));
  master.UpdateNodeIfNil_Obj(node, &objects[1]);
  EXPECT_EQ(node, master.GetNode_Obj(&objects[0]));  // kept
  // Overwrites the node whatever it held.
  master.UpdateNodeAlways_Obj(node, &objects[2]);
  EXPECT_EQ(node, master.GetNode_Obj(&objects[2]));

  TvrReadWriteMaster::AcquireWrite(node);
  EXPECT_EQ(node->ActiveState(), -1);
  TvrReadWriteMaster::ReleaseWrite(node);
  TvrReadWriteMaster::AcquireRead(node);
  EXPECT_EQ(node->ActiveState(), 1);
  TvrReadWriteMaster::ReleaseRead(node);

  // Zero locks is raised to one, so afterwards every key, text or object, maps to that single
  // lock.
  master.SetLocks(0);
  EXPECT_EQ(master.LocksLen(), 1);
  EXPECT_EQ(master.GetNode_Str(u"anything"), master.GetNode_Obj(&objects[1]));
}

}  // namespace
}  // namespace hv
