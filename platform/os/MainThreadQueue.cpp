/*
 * Keeps one process-wide queue of calls for the main thread, guarded by a single mutex and
 * condition variable that every function here shares. Posting appends a call and signals;
 * MainThreadSynchronize posts a wrapper and sleeps until that wrapper marks its own state done;
 * MainThreadDrain pops calls one by one and runs them outside the lock. MainThreadWaitUntil
 * combines draining with a wake counter, so a wake or a new call arriving between its test and its
 * sleep is not lost.
 */
#include "platform/os/MainThreadQueue.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace hv {

namespace {

struct TQueue {
  std::mutex Lock;
  // Signalled when a call is queued, a synchronous call has run, or someone calls MainThreadWake.
  std::condition_variable Changed;
  std::deque<std::function<void()>> Calls;
  // Counts MainThreadWake calls; waiters compare it with a snapshot instead of keeping a flag, so
  // each wake is seen by every waiter and none has to reset anything.
  uint64_t Wakes = 0;
  std::function<void()> WakeHandler;
  // Atomic because IsMainThread is read on any thread while SetMainThreadToCurrent may store a new
  // id.
  std::atomic<std::thread::id> MainId{std::this_thread::get_id()};
};

TQueue& Queue() {
  static TQueue queue;
  return queue;
}

// The static initialisers run on the thread that starts the program.
[[maybe_unused]] const bool gMainThreadTaken = (Queue(), true);

}  // namespace

bool IsMainThread() { return Queue().MainId.load() == std::this_thread::get_id(); }

void SetMainThreadToCurrent() { Queue().MainId.store(std::this_thread::get_id()); }

void MainThreadPost(std::function<void()> Call) {
  TQueue& q = Queue();
  std::function<void()> handler;
  {
    std::lock_guard<std::mutex> guard(q.Lock);
    q.Calls.push_back(std::move(Call));
    // The handler is copied under the lock and called after unlocking, so a handler that posts
    // again or installs another handler does not block on the mutex.
    handler = q.WakeHandler;
  }
  q.Changed.notify_all();
  if (handler) handler();
}

void MainThreadSynchronize(const std::function<void()>& Call) {
  if (IsMainThread()) {
    Call();
    return;
  }
  // Lives on the caller's stack and is captured by reference; the caller does not return before
  // Done is set under the lock.
  struct TState {
    bool Done = false;
    std::exception_ptr Error;
  } state;
  TQueue& q = Queue();
  MainThreadPost([&Call, &state, &q] {
    std::exception_ptr error;
    try {
      Call();
    } catch (...) {
      error = std::current_exception();
    }
    {
      // Handed over whole: once Done is set the caller owns the exception, and this thread must
      // not touch it again.
      std::lock_guard<std::mutex> guard(q.Lock);
      state.Error = std::move(error);
      state.Done = true;
    }
    q.Changed.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(q.Lock);
    q.Changed.wait(lock, [&state] { return state.Done; });
  }
  if (state.Error) std::rethrow_exception(state.Error);
}

int MainThreadDrain() {
  TQueue& q = Queue();
  int ran = 0;
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard<std::mutex> guard(q.Lock);
      if (q.Calls.empty()) break;
      call = std::move(q.Calls.front());
      q.Calls.pop_front();
    }
    ++ran;
    // Runs without the lock, so the call may post more calls, which this same loop runs before it
    // returns; if it throws, the later calls stay queued.
    call();
  }
  return ran;
}

int MainThreadPending() {
  TQueue& q = Queue();
  std::lock_guard<std::mutex> guard(q.Lock);
  return int(q.Calls.size());
}

void MainThreadWaitUntil(const std::function<bool()>& Done) {
  TQueue& q = Queue();
  const bool drain = IsMainThread();
  for (;;) {
    uint64_t wakes;
    {
      std::lock_guard<std::mutex> guard(q.Lock);
      // The snapshot is taken before draining and testing Done, so a MainThreadWake that lands
      // after Done answered false has already changed Wakes and the wait below returns at once.
      wakes = q.Wakes;
    }
    if (drain) MainThreadDrain();
    if (Done()) return;
    std::unique_lock<std::mutex> lock(q.Lock);
    // Only the main thread also wakes for newly queued calls; other threads wait for
    // MainThreadWake alone.
    q.Changed.wait(lock, [&] { return q.Wakes != wakes || (drain && !q.Calls.empty()); });
  }
}

void MainThreadWake() {
  TQueue& q = Queue();
  {
    std::lock_guard<std::mutex> guard(q.Lock);
    ++q.Wakes;
  }
  q.Changed.notify_all();
}

void SetMainThreadWakeHandler(std::function<void()> Handler) {
  TQueue& q = Queue();
  std::lock_guard<std::mutex> guard(q.Lock);
  q.WakeHandler = std::move(Handler);
}

}  // namespace hv
