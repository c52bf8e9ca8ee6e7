#pragma once
// Concurrency tools: a re-entrant lock, a worker-thread class and a many-readers/one-writer lock.

#include "platform/rtl/Collection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hv {

// Mutual exclusion, re-entrant for the thread that holds it.
class TvrCriticalSection : public TObject {
 public:
  void Acquire() { FSection.lock(); }
  void Release() { FSection.unlock(); }
  // For std::lock_guard and friends.
  void lock() { Acquire(); }
  void unlock() { Release(); }

 private:
  std::recursive_mutex FSection;
};

// The calling thread's identifier as the system numbers threads (what log entries show).
Cardinal GetCurrentThreadID_Checked();

class TvrThread;
using TvrThreadException = std::function<void(TvrThread* Sender, const Exception& E)>;
using TvrThreadExecuteCallback = std::function<void(TvrThread* Thread)>;

// A worker thread that runs its work once. The work is `OnExecute`, else `OnExecuteCallback`,
// else (with `UseDoExecute`) the virtual `DoExecute`. A library exception escaping the work goes
// to `OnException`; `OnTerminate` runs when the work has ended. Either can be run on the main
// thread through the main-thread queue while the worker waits.
//
// A thread is built suspended and starts with `Resume`, so it never runs before its object is
// complete; `Create` builds and starts in one step. Destroying the object terminates the thread
// and waits for it (draining the main-thread queue meanwhile when on the main thread). A
// descendant whose `DoExecute` uses its own members calls `TerminateAndWait` in its destructor,
// before those members go. With `FreeOnTerminate` the object deletes itself when the work has
// ended: its owner gives up ownership before `Resume` and does not touch it afterwards.
class TvrThread : public TObject {
 public:
  TvrThread();
  TvrThread(const TvrThread&) = delete;
  TvrThread& operator=(const TvrThread&) = delete;
  ~TvrThread() override;

  // A new thread of class T, started at once unless `CreateSuspended`.
  template <class T = TvrThread, class... Args>
  static std::unique_ptr<T> Create(bool CreateSuspended, Args&&... args) {
    auto thread = std::make_unique<T>(std::forward<Args>(args)...);
    if (!CreateSuspended) thread->Resume();
    return thread;
  }

  // Starts the thread; later calls do nothing.
  void Resume();
  // Asks the work to stop (it tests `Terminated`) and cuts a running `Sleep` short.
  void Terminate();
  bool Terminated() const { return FTerminated.load(); }
  // True once the work and the termination callback have ended.
  bool Finished() const { return FFinished.load(); }
  // Waits for the end of the thread and answers `ReturnValue`. Answers at once for a thread that
  // never started or when called on the thread itself.
  Integer WaitFor();

  Integer ReturnValue() const { return FReturnValue.load(); }
  void SetReturnValue(Integer Value) { FReturnValue.store(Value); }
  bool FreeOnTerminate() const { return FFreeOnTerminate.load(); }
  void SetFreeOnTerminate(bool Value) { FFreeOnTerminate.store(Value); }
  // A non-library exception that escaped the work, kept for the owner.
  std::exception_ptr FatalException() const { return FFatalException; }

  const TNotifyEvent& OnTerminate() const { return FOnTerminate; }
  void SetOnTerminate(TNotifyEvent Value) { FOnTerminate = std::move(Value); }
  const TNotifyEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TNotifyEvent Value) { FOnExecute = std::move(Value); }
  const TvrThreadExecuteCallback& OnExecuteCallback() const { return FOnExecuteCallback; }
  void SetOnExecuteCallback(TvrThreadExecuteCallback Value) { FOnExecuteCallback = std::move(Value); }
  const TvrThreadException& OnException() const { return FOnException; }
  void SetOnException(TvrThreadException Value) { FOnException = std::move(Value); }
  bool SyncOnException() const { return FSyncOnException; }
  void SetSyncOnException(bool Value) { FSyncOnException = Value; }
  bool SyncOnTerminate() const { return FSyncOnTerminate; }
  void SetSyncOnTerminate(bool Value) { FSyncOnTerminate = Value; }
  bool UseDoExecute() const { return FUseDoExecute; }
  void SetUseDoExecute(bool Value) { FUseDoExecute = Value; }
  TObject* ThreadExecuteDataRef() const { return FThreadExecuteDataRef; }
  void SetThreadExecuteDataRef(TObject* Value) { FThreadExecuteDataRef = Value; }
  Integer ThreadExecuteDataIdx() const { return FThreadExecuteDataIdx; }
  void SetThreadExecuteDataIdx(Integer Value) { FThreadExecuteDataIdx = Value; }
  // Set to true when this object is destroyed (also when it frees itself).
  std::atomic<bool>* ExternalFlagPtr_IsDestroyed() const { return FExternalFlagPtr_IsDestroyed; }
  void SetExternalFlagPtr_IsDestroyed(std::atomic<bool>* Value) { FExternalFlagPtr_IsDestroyed = Value; }

  // The exception being reported, valid only while `OnException` runs.
  const Exception* ThreadExceptionObject() const { return FThreadExceptionObject; }
  // Keeps `E` as the exception object and runs `DoOnException`, on the main thread (the worker
  // waiting) with `SyncOnException`, else right here.
  void HandleThreadException(const Exception& E);

  // Sleeps the calling thread for `Value` milliseconds, or until `Terminate`.
  void Sleep(Cardinal Value);
  // Runs `AMethod` on the main thread while the caller waits.
  void SynchronizeToMain(const std::function<void()>& AMethod);
  void SynchronizeToMainExceptLazMac(const std::function<void()>& AMethod) { SynchronizeToMain(AMethod); }

 protected:
  // Runs the work; a library exception escaping it goes to `HandleThreadException`.
  virtual void Execute();
  // Runs `OnTerminate`: on the main thread with `SyncOnTerminate`, else in the worker.
  virtual void DoTerminate();
  // Calls `OnException` with the held exception object.
  virtual void DoOnException();
  // The work body for descendants (with `UseDoExecute`).
  virtual void DoExecute() {}
  // Terminates the thread and waits for it to end. Safe to call more than once.
  void TerminateAndWait();

 private:
  void ThreadProc();

  TvrCriticalSection FFreeLock;
  bool FSyncOnException = false;
  bool FSyncOnTerminate = false;
  TvrThreadException FOnException;
  TNotifyEvent FOnExecute;
  TvrThreadExecuteCallback FOnExecuteCallback;
  const Exception* FThreadExceptionObject = nullptr;
  bool FUseDoExecute = false;
  TObject* FThreadExecuteDataRef = nullptr;
  Integer FThreadExecuteDataIdx = -1;
  std::atomic<bool>* FExternalFlagPtr_IsDestroyed = nullptr;

  TNotifyEvent FOnTerminate;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FFreeOnTerminate{false};
  std::atomic<Integer> FReturnValue{0};
  std::exception_ptr FFatalException;
  bool FStarted = false;
  std::thread FThread;
  std::mutex FSleepLock;
  std::condition_variable FSleepWake;
};

// A counting semaphore: `Acquire` waits until the count is above 0 and takes one.
class TvrSemaphore {
 public:
  void Acquire();
  void Release(Integer ACount);

 private:
  std::mutex FLock;
  std::condition_variable FAvailable;
  Int64 FCount = 0;
};

enum class TvrMREW_Preferred : uint8_t { mrewReaders, mrewWriter, mrewSwitch };

// Many readers or one writer. Who goes in next when the lock is handed over is decided by the
// preference: `mrewReaders` lets new readers in while a writer waits (writers can starve);
// `mrewWriter` makes new readers wait while a writer waits and always wakes writers first;
// `mrewSwitch` makes new readers wait while a writer waits, wakes a writer after the last reader
// and all waiting readers after a writer, so the two kinds alternate.
//
// The releasing thread admits the next ones (counts them in) before waking them, so a woken thread
// never competes again. Not re-entrant: a reader asking for write access waits for itself.
class TvrMultiReadExclusiveWrite_CounterLock : public TObject {
 public:
  explicit TvrMultiReadExclusiveWrite_CounterLock(TvrMREW_Preferred APreferred);

  void BeginRead();
  void EndRead();
  void BeginWrite();
  void EndWrite();

  TvrMREW_Preferred Preferred() const { return FPreferred; }
  // The counters as they stand: 0 free, n > 0 readers inside, -1 a writer inside; and how many
  // readers and writers are waiting. For diagnostics and for tests that wait for a state.
  Integer ActiveState() const;
  Integer WaitingReaders() const;
  Integer WaitingWriters() const;

 private:
  // Admits the next ones under FLock; answers how many readers and writers to wake.
  void HandOver(bool WritersFirst, Integer& WakeReaders, Integer& WakeWriters);
  void Wake(Integer WakeReaders, Integer WakeWriters);

  mutable TvrCriticalSection FLock;
  TvrMREW_Preferred FPreferred;
  TvrSemaphore FSemReaders;
  TvrSemaphore FSemWriter;
  Integer FActiveState = 0;
  Integer FWaitingReaders = 0;
  Integer FWaitingWriters = 0;
};

// A set of reader/writer locks, one chosen per text (by its hash) or per object (by its address),
// so that unrelated data does not contend for one lock. Sized before use; every lock has the
// set's preference.
class TvrReadWriteMaster : public TObject {
 public:
  using TLock = TvrMultiReadExclusiveWrite_CounterLock;

  explicit TvrReadWriteMaster(TvrMREW_Preferred ALockMode);

  // A size below 1 means 1. Growing adds locks, shrinking frees the last ones; not while any lock
  // of the set is in use.
  void SetLocks(Integer ASize);
  Integer LocksLen() const { return Integer(FLocksArr.size()); }
  TvrMREW_Preferred LockMode() const { return FLockMode; }

  TLock* GetNode_Str(StringView AStr) const;
  TLock* GetNode_Obj(const void* AObj) const;
  void UpdateNodeIfNil_Obj(TLock*& ANode, const void* AObj) const;
  void UpdateNodeAlways_Obj(TLock*& ANode, const void* AObj) const;

  static void AcquireRead(TLock* ANode) { ANode->BeginRead(); }
  static void AcquireWrite(TLock* ANode) { ANode->BeginWrite(); }
  static void ReleaseRead(TLock* ANode) { ANode->EndRead(); }
  static void ReleaseWrite(TLock* ANode) { ANode->EndWrite(); }

 private:
  std::vector<std::unique_ptr<TLock>> FLocksArr;
  TvrMREW_Preferred FLockMode;
};

}  // namespace hv
