#pragma once
// Shared test set-up: the pinned environment every test program starts with.

namespace hv::test {

// Pins the format settings (US-like), the system ANSI code page (1252) and the clock service's
// "now" for the whole run, so that no test reads the machine's locale or clock.
void PinTestEnvironment();

}  // namespace hv::test
