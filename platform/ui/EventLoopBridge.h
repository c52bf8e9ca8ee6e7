#pragma once
// Connects the main-thread call queue to the Qt event loop: calls that worker threads hand to the
// main thread run from the loop soon after they are queued.

namespace hv {

// Installs the queue's wake handler on the running application; safe to call more than once.
void InstallMainThreadQueueDrain();
// Removes it again (before the application object goes).
void RemoveMainThreadQueueDrain();

}  // namespace hv
