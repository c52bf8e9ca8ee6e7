/*
 * Checks that enumerating top-level windows gives an empty list, rather than failing, both with
 * DISPLAY unset and with DISPLAY naming a display no server answers, then puts the caller's
 * DISPLAY back.
 */
#include "platform/os/TopLevelWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace hv {
namespace {

TEST(TopLevelWindows, EmptyWithoutAReachableDisplay) {
  const char* had = std::getenv("DISPLAY");
  const std::optional<std::string> saved = had ? std::optional<std::string>(had) : std::nullopt;
  ::unsetenv("DISPLAY");
  EXPECT_TRUE(EnumTopLevelWindows().empty());
  ::setenv("DISPLAY", ":987", 1);  // no server behind it
  EXPECT_TRUE(EnumTopLevelWindows().empty());
  if (saved)
    ::setenv("DISPLAY", saved->c_str(), 1);
  else
    ::unsetenv("DISPLAY");
}

}  // namespace
}  // namespace hv
