#pragma once
// Runs a function when a scope is left, by return or by exception: the one way this code puts back
// a state it changed for the length of a scope (a flag, a lock, a disabled control).

#include <utility>

namespace hv {

template <typename F>
class TScopeExit {
 public:
  explicit TScopeExit(F AFn) : FFn(std::move(AFn)) {}
  ~TScopeExit() {
    if (FArmed) FFn();
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

  // The function will not run: the work it would undo has succeeded.
  void Release() { FArmed = false; }

 private:
  F FFn;
  bool FArmed = true;
};

template <typename F>
TScopeExit(F) -> TScopeExit<F>;

}  // namespace hv
