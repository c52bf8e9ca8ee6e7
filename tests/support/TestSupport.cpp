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

std::vector<String> StringsOf(const TStrings& AList) {
  std::vector<String> lines;
  for (Integer i = 0; i < AList.Count(); ++i) lines.push_back(AList[i]);
  return lines;
}

}  // namespace hv::test
