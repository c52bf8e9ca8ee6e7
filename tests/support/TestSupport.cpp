#include "tests/support/TestSupport.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace hv::test {

void PinTestEnvironment() {
  SetDefaultFormatSettings(UsFormatSettings());
  SetSysAnsiCodePage(1252);
  // Two-digit years are read relative to a fixed "today", never the wall clock.
  SetDateParseClock([] { return EncodeDate(2026, 6, 15); });
}

}  // namespace hv::test
