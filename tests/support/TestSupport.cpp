#include "tests/support/TestSupport.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace hv::test {

void PinTestEnvironment() {
  SetDefaultFormatSettings(UsFormatSettings());
  SetSysAnsiCodePage(1252);
  // "Now" (and with it the date parsers' current year) is a fixed day, never the wall clock.
  SetClock(std::make_unique<TFakeClock>(EncodeDate(2026, 6, 15)));
}

}  // namespace hv::test
