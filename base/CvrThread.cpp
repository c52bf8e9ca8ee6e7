/*
 * Wraps std::thread in a worker object, and adds a counting semaphore, a lock for many readers or
 * one writer, and a pool of those locks. Resume starts ThreadProc. ThreadProc waits on FFreeLock
 * until Resume has stored FThread, then runs Execute unless the thread is already terminated, and
 * keeps any escaping exception in FFatalException. It then runs the terminate handler, sets
 * FFinished, wakes the main thread and, when FreeOnTerminate holds, deletes the object. The
 * reader/writer lock keeps its counters under FLock and parks waiters on two semaphores.
 * TvrReadWriteMaster picks one lock from its array by hashing a string or an object address.
 */
#include "base/CvrThread.h"

#include "base/UvrMath.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"
#include "platform/os/MainThreadQueue.h"
#include "platform/rtl/ScopeExit.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

namespace hv {

// The kernel thread id comes from the gettid syscall; an id of 0 is reported as out of range but
// is still returned.
Cardinal GetCurrentThreadID_Checked() {
  const auto id = Cardinal(::syscall(SYS_gettid));
  if (id == 0) Debug_ReportError(EvrValueOutOfValidRangeError::StaticClass());
  return id;
}

// --- TvrThread ---

TvrThread::TvrThread() = default;

// A self-freeing thread reaches this destructor inside its own ThreadProc and cannot join itself,
// so it only detaches; any other caller terminates the thread and waits for it to end.
TvrThread::~TvrThread() {
  if (FThread.joinable()) {
    if (FThread.get_id() == std::this_thread::get_id())
      FThread.detach();  // freeing itself at the end of its own work
    else
      TerminateAndWait();
  }
  if (FExternalFlagPtr_IsDestroyed != nullptr) FExternalFlagPtr_IsDestroyed->store(true);
}

void TvrThread::Resume() {
  // The new thread takes this lock before anything else, so it cannot end (and free itself)
  // before FThread has been stored.
  FFreeLock.Acquire();
  TScopeExit unlock{[this] { FFreeLock.Release(); }};
  // Only the first Resume starts a thread; if the std::thread constructor throws, the scope guard
  // clears FStarted so a later Resume can try again.
  if (!FStarted) {
    FStarted = true;
    TScopeExit notStarted{[this] { FStarted = false; }};
    FThread = std::thread(&TvrThread::ThreadProc, this);
    notStarted.Release();
  }
}

void TvrThread::ThreadProc() {
  // This empty acquire and release returns only after Resume has stored FThread and released the
  // lock.
  FFreeLock.Acquire();
  FFreeLock.Release();
  if (!Terminated()) {
    try {
      Execute();
    } catch (...) {
      FFatalException = std::current_exception();
    }
  }
  // FreeOnTerminate is read before the terminate handler runs. After delete this no member may be
  // touched, so FFinished and the wake-up must come first.
  const bool freeThread = FreeOnTerminate();
  try {
    DoTerminate();
  } catch (...) {
    // An exception from Execute takes priority; an exception from the terminate handler is kept
    // only when none is stored yet.
    if (!FFatalException) FFatalException = std::current_exception();
  }
  FFinished.store(true);
  // Wakes the main thread so that a WaitFor blocked in MainThreadWaitUntil checks Finished again.
  MainThreadWake();
  if (freeThread) delete this;
}

void TvrThread::Execute() {
  TScopeExit finally{[this] {
    // A self-freeing thread must not end while Resume is still inside its locked section.
    if (FreeOnTerminate() && FUseDoExecute) {
      FFreeLock.Acquire();
      FFreeLock.Release();
    }
  }};
  try {
    // Only one handler runs, in this order: FOnExecute, then FOnExecuteCallback, then DoExecute
    // when FUseDoExecute is set. Exception-derived errors go to HandleThreadException; other
    // exceptions reach ThreadProc, which stores them.
    if (FOnExecute)
      FOnExecute(this);
    else if (FOnExecuteCallback)
      FOnExecuteCallback(this);
    else if (FUseDoExecute)
      DoExecute();
  } catch (const Exception& E) {
    HandleThreadException(E);
  }
}

void TvrThread::HandleThreadException(const Exception& E) {
  // The pointer is valid only during this call; the guard clears it so that a later DoOnException
  // finds nullptr and does nothing.
  FThreadExceptionObject = &E;
  TScopeExit forget{[this] { FThreadExceptionObject = nullptr; }};
  if (FSyncOnException)
    SynchronizeToMain([this] { DoOnException(); });
  else
    DoOnException();
}

void TvrThread::DoOnException() {
  if (FThreadExceptionObject != nullptr && FOnException) FOnException(this, *FThreadExceptionObject);
}

void TvrThread::DoTerminate() {
  if (!FOnTerminate) return;
  if (FSyncOnTerminate)
    SynchronizeToMain([this] { FOnTerminate(this); });
  else
    FOnTerminate(this);
}

void TvrThread::Terminate() {
  {
    // The flag is set under FSleepLock, so a Sleep that has checked its predicate but not yet
    // started waiting cannot miss the notify.
    std::lock_guard<std::mutex> guard(FSleepLock);
    FTerminated.store(true);
  }
  FSleepWake.notify_all();
}

void TvrThread::Sleep(Cardinal Value) {
  std::unique_lock<std::mutex> lock(FSleepLock);
  // Returns after Value milliseconds or as soon as Terminate is called; a thread that is already
  // terminated does not wait at all.
  FSleepWake.wait_for(lock, std::chrono::milliseconds(Value), [this] { return FTerminated.load(); });
}

void TvrThread::SynchronizeToMain(const std::function<void()>& AMethod) { MainThreadSynchronize(AMethod); }

Integer TvrThread::WaitFor() {
  // A thread cannot join itself, so a call from the worker thread only returns ReturnValue.
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) {
    MainThreadWaitUntil([this] { return Finished(); });
    FThread.join();
  }
  return ReturnValue();
}

void TvrThread::TerminateAndWait() {
  Terminate();
  WaitFor();
}

// --- TvrSemaphore ---

void TvrSemaphore::Acquire() {
  std::unique_lock<std::mutex> lock(FLock);
  // The count never goes negative; a caller blocks while it is 0.
  FAvailable.wait(lock, [this] { return FCount > 0; });
  --FCount;
}

void TvrSemaphore::Release(Integer ACount) {
  if (ACount <= 0) return;
  {
    std::lock_guard<std::mutex> guard(FLock);
    FCount += ACount;
  }
  // Releasing one unit wakes one waiter; a larger count wakes all waiters, and each rechecks
  // FCount under the lock.
  if (ACount == 1)
    FAvailable.notify_one();
  else
    FAvailable.notify_all();
}

// --- TvrMultiReadExclusiveWrite_CounterLock ---

TvrMultiReadExclusiveWrite_CounterLock::TvrMultiReadExclusiveWrite_CounterLock(TvrMREW_Preferred APreferred)
    : FPreferred(APreferred) {}

void TvrMultiReadExclusiveWrite_CounterLock::BeginRead() {
  FLock.Acquire();
  // FActiveState is the number of readers inside, -1 while a writer is inside, and 0 when the lock
  // is free. A reader waits while a writer is inside and, unless readers are preferred, also while
  // any writer is waiting.
  const bool wait = FActiveState < 0 || (FPreferred != TvrMREW_Preferred::mrewReaders && FWaitingWriters > 0);
  if (wait)
    ++FWaitingReaders;
  else
    ++FActiveState;
  FLock.Release();
  // The thread that wakes us has already counted us in.
  if (wait) FSemReaders.Acquire();
}

void TvrMultiReadExclusiveWrite_CounterLock::BeginWrite() {
  FLock.Acquire();
  const bool wait = FActiveState != 0;
  if (wait)
    ++FWaitingWriters;
  else
    FActiveState = -1;
  FLock.Release();
  if (wait) FSemWriter.Acquire();
}

// Only chooses the next owner and fills the wake counts while FLock is held; Wake releases the
// semaphores after FLock is dropped. Readers are admitted together: for example, 3 waiting readers
// set FActiveState to 3 and give 3 releases.
void TvrMultiReadExclusiveWrite_CounterLock::HandOver(bool WritersFirst, Integer& WakeReaders,
                                                      Integer& WakeWriters) {
  const auto toWriter = [&] {
    FActiveState = -1;
    --FWaitingWriters;
    WakeWriters = 1;
  };
  const auto toReaders = [&] {
    FActiveState = FWaitingReaders;
    WakeReaders = FWaitingReaders;
    FWaitingReaders = 0;
  };
  if (WritersFirst) {
    if (FWaitingWriters > 0)
      toWriter();
    else if (FWaitingReaders > 0)
      toReaders();
  } else {
    if (FWaitingReaders > 0)
      toReaders();
    else if (FWaitingWriters > 0)
      toWriter();
  }
}

void TvrMultiReadExclusiveWrite_CounterLock::Wake(Integer WakeReaders, Integer WakeWriters) {
  FSemReaders.Release(WakeReaders);
  FSemWriter.Release(WakeWriters);
}

void TvrMultiReadExclusiveWrite_CounterLock::EndRead() {
  Integer wakeReaders = 0;
  Integer wakeWriters = 0;
  FLock.Acquire();
  if (FActiveState <= 0) {
    // No reader inside: an unmatched EndRead must not corrupt the counters.
    FLock.Release();
    Debug_ReportError(EvrOperationNotPossible::StaticClass());
    return;
  }
  // After the last reader a waiting writer goes first. (With the readers preference a reader
  // waits only while a writer is inside, so no reader can be waiting here.)
  if (--FActiveState == 0) HandOver(true, wakeReaders, wakeWriters);
  FLock.Release();
  Wake(wakeReaders, wakeWriters);
}

void TvrMultiReadExclusiveWrite_CounterLock::EndWrite() {
  Integer wakeReaders = 0;
  Integer wakeWriters = 0;
  FLock.Acquire();
  if (FActiveState >= 0) {
    FLock.Release();
    Debug_ReportError(EvrOperationNotPossible::StaticClass());
    return;
  }
  FActiveState = 0;
  // After a writer, a waiting writer goes first only under writer preference; otherwise all
  // waiting readers go first.
  HandOver(FPreferred == TvrMREW_Preferred::mrewWriter, wakeReaders, wakeWriters);
  FLock.Release();
  Wake(wakeReaders, wakeWriters);
}

Integer TvrMultiReadExclusiveWrite_CounterLock::ActiveState() const {
  // These getters take a snapshot under the lock that may be stale as soon as it is returned.
  std::lock_guard<TvrCriticalSection> guard(FLock);
  return FActiveState;
}

Integer TvrMultiReadExclusiveWrite_CounterLock::WaitingReaders() const {
  std::lock_guard<TvrCriticalSection> guard(FLock);
  return FWaitingReaders;
}

Integer TvrMultiReadExclusiveWrite_CounterLock::WaitingWriters() const {
  std::lock_guard<TvrCriticalSection> guard(FLock);
  return FWaitingWriters;
}

// --- TvrReadWriteMaster ---

TvrReadWriteMaster::TvrReadWriteMaster(TvrMREW_Preferred ALockMode) : FLockMode(ALockMode) { SetLocks(1); }

void TvrReadWriteMaster::SetLocks(Integer ASize) {
  // There is always at least one lock. Shrinking destroys the dropped locks, so pointers that
  // GetNode_* handed out for those slots must not be used afterwards.
  const size_t size = ASize < 1 ? 1 : size_t(ASize);
  while (FLocksArr.size() > size) FLocksArr.pop_back();
  while (FLocksArr.size() < size) FLocksArr.push_back(std::make_unique<TLock>(FLockMode));
}

TvrReadWriteMaster::TLock* TvrReadWriteMaster::GetNode_Str(StringView AStr) const {
  // A string maps to the same lock only while the array size stays unchanged.
  return FLocksArr[XorFoldHash(AStr, Cardinal(FLocksArr.size()))].get();
}

TvrReadWriteMaster::TLock* TvrReadWriteMaster::GetNode_Obj(const void* AObj) const {
  // The address is cut down to a Cardinal before it is reduced to a slot index, so distinct
  // objects can share one lock.
  const auto address = Cardinal(reinterpret_cast<uintptr_t>(AObj));
  return FLocksArr[ModUnsignedSafe(address, Cardinal(FLocksArr.size()))].get();
}

void TvrReadWriteMaster::UpdateNodeIfNil_Obj(TLock*& ANode, const void* AObj) const {
  // A node that was already chosen is kept even if AObj would map elsewhere.
  if (ANode == nullptr) ANode = GetNode_Obj(AObj);
}

void TvrReadWriteMaster::UpdateNodeAlways_Obj(TLock*& ANode, const void* AObj) const {
  ANode = GetNode_Obj(AObj);
}

}  // namespace hv
