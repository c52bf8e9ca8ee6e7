#pragma once
// Calls handed from other threads to the main thread.
//
// Worker threads post calls or run them synchronously (blocking until the main thread has run
// them). The program drains the queue from its event loop: it installs a wake handler that asks
// the loop to call `MainThreadDrain` soon. Tests drain by hand. While the main thread itself waits
// for a worker it keeps draining (`MainThreadWaitUntil`), so a worker blocked in
// `MainThreadSynchronize` can never deadlock it.

#include <functional>

namespace hv {

// True on the main thread: the thread that initialised the program, or the one last designated by
// `SetMainThreadToCurrent`.
bool IsMainThread();
// Makes the calling thread the main thread (start-up code that runs on another thread than the
// static initialisers).
void SetMainThreadToCurrent();

// Queues `Call` to run on the main thread and returns at once.
void MainThreadPost(std::function<void()> Call);
// Runs `Call` on the main thread and returns when it has run; an exception it raised is raised
// again in the caller. On the main thread it runs at once.
void MainThreadSynchronize(const std::function<void()>& Call);

// Runs every call queued so far (and those they queue), in order, on the calling thread, which
// must be the main thread. Returns how many ran. An exception escaping a posted call propagates
// after the calls before it ran; the rest stay queued.
int MainThreadDrain();
// Number of calls waiting.
int MainThreadPending();

// Blocks the main thread until `Done` answers true, draining the queue meanwhile. `Done` is
// tested again after every drained call and whenever `MainThreadWake` is called, so whoever makes
// it true must call `MainThreadWake` afterwards. Off the main thread it waits without draining.
void MainThreadWaitUntil(const std::function<bool()>& Done);
// Wakes a `MainThreadWaitUntil` so that it tests its condition again.
void MainThreadWake();

// Called (on the posting thread) each time a call is queued, so that an event loop can schedule a
// drain. Empty by default.
void SetMainThreadWakeHandler(std::function<void()> Handler);

}  // namespace hv
