#pragma once
// Waiting in thread tests for a state another thread reaches, without sleeping on the clock.

#include <chrono>
#include <thread>

namespace hv::test {

// Spins (yielding) until `pred` holds; false after a generous limit, so that a fault fails the
// test instead of hanging it.
template <class Pred>
bool SpinUntil(Pred pred) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace hv::test
