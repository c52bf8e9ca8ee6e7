#pragma once
// A zone whose clocks go forward and back as in central Europe, for tests that must cross a
// change of the clocks without the machine's zone: an hour ahead of universal time, two hours
// from the last Sunday of March to the last Sunday of October, changing at 01:00 universal time
// (in 2026 on 29 March, 02:00 becoming 03:00, and on 25 October, 03:00 becoming 02:00).

#include "platform/rtl/DateTime.h"

namespace hv::test {

// The same rule for the C library, without a zone database.
inline constexpr const char* kCentralEuropeanTZ = "CET-1CEST,M3.5.0,M10.5.0/3";

inline TDateTime LastSundayAt1Utc(Word AYear, Word AMonth) {
  const TDateTime last = EncodeDate(AYear, AMonth, 31);
  return last - DayOfTheWeek(last) % 7 + 1.0 / 24;
}

inline Integer CentralEuropeanOffsetSec(TDateTime AUtc) {
  const Word year = YearOf(AUtc);
  return AUtc >= LastSundayAt1Utc(year, 3) && AUtc < LastSundayAt1Utc(year, 10) ? 7200 : 3600;
}

}  // namespace hv::test
