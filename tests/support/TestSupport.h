#pragma once
// Shared test set-up: the pinned environment every test program starts with.

#include "platform/rtl/StringList.h"

#include <vector>

namespace hv::test {

// The lines of a string list, for comparing with a list of expected lines.
std::vector<String> StringsOf(const TStrings& AList);

// Pins the format settings (US-like), the system ANSI code page (1252) and the clock service's
// "now" for the whole run, so that no test reads the machine's locale or clock.
void PinTestEnvironment();

}  // namespace hv::test
