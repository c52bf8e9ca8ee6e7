/*
 * Checks that TScopeExit runs its callback once when its scope ends, whether the scope is left
 * normally or by an exception, and not at all after Release.
 */
#include "platform/rtl/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hv {
namespace {

TEST(ScopeExit, RunsOnReturnAndOnExceptionButNotOnceReleased) {
  int runs = 0;
  { TScopeExit done{[&] { ++runs; }}; }
  EXPECT_EQ(runs, 1);
  try {
    TScopeExit done{[&] { ++runs; }};
    throw std::runtime_error("leaving");
  } catch (const std::runtime_error&) {
    // The handler sees 2 because stack unwinding already ran the callback before the catch block.
    EXPECT_EQ(runs, 2);
  }
  {
    TScopeExit undo{[&] { ++runs; }};
    undo.Release();
  }
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace hv
