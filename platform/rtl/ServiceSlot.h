#pragma once
// The one process-wide instance of a replaceable service (clock, launcher, dialogs, screens ...):
// the system's own made on first use, a test's own put in its place and taken out again.

#include <memory>
#include <utility>

namespace hv {

template <class I, class TSystem>
std::unique_ptr<I>& ServiceSlot() {
  static std::unique_ptr<I> slot = std::make_unique<TSystem>();
  return slot;
}

// Puts AService in the slot (the system's own when null) and answers the one it replaces.
template <class I, class TSystem>
std::unique_ptr<I> ReplaceService(std::unique_ptr<I> AService) {
  if (!AService) AService = std::make_unique<TSystem>();
  ServiceSlot<I, TSystem>().swap(AService);
  return AService;
}

}  // namespace hv
