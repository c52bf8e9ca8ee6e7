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

std::vector<String> StringsOf(const TStrings& AList) {
  std::vector<String> lines;
  for (Integer i = 0; i < AList.Count(); ++i) lines.push_back(AList[i]);
  return lines;
}

}  // namespace hv::test
