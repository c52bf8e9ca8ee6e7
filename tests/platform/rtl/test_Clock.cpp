#include "platform/rtl/Clock.h"

#include "platform/rtl/DateTime.h"
#include "tests/support/EnvSwap.h"
#include "tests/support/ZoneRules.h"

#include <gtest/gtest.h>

#include <ctime>

namespace hv {
namespace {

TDateTime At(Word AMonth, Word ADay, Word AHour, Word AMinute, Word ASecond = 0) {
  return EncodeDateTime(2026, AMonth, ADay, AHour, AMinute, ASecond, 0);
}

// Both clocks, the fake by its rule and the system's by the C library under the same rule in TZ,
// give a wall-clock time the offset it was read at: a time of the hour skipped in spring the
// offset before the skip, a time of the hour repeated in autumn its earlier (summer) reading.
TEST(Clock, AWallClockTimeReadsAtItsZoneOffsetTheEarlierWhereTheHourRepeats) {
  struct Case {
    const char* label;
    TDateTime local;
    Integer offset;
  };
  const Case cases[] = {
      {"winter", At(1, 15, 12, 0), 3600},
      {"just before the skip", At(3, 29, 1, 59, 59), 3600},
      {"in the skipped hour", At(3, 29, 2, 30), 3600},
      {"after the skip", At(3, 29, 3, 0), 7200},
      {"summer", At(7, 1, 12, 0), 7200},
      {"just before the repeated hour", At(10, 25, 1, 59, 59), 7200},
      {"in the repeated hour", At(10, 25, 2, 30), 7200},
      {"its last second", At(10, 25, 2, 59, 59), 7200},
      {"after the repeated hour", At(10, 25, 3, 0), 3600},
  };
  TFakeClock fake;
  fake.SetOffsetRule(test::CentralEuropeanOffsetSec);
  std::unique_ptr<IClock> pinned = SetClock(nullptr);
  {
    test::EnvSwap zone("TZ", test::kCentralEuropeanTZ);
    tzset();
    for (const Case& c : cases) {
      EXPECT_EQ(LocalUtcOffsetSec(fake, c.local), c.offset) << c.label;
      EXPECT_EQ(LocalUtcOffsetSec(Clock(), c.local), c.offset) << c.label << " (system)";
    }
  }
  tzset();
  SetClock(std::move(pinned));
}

// The fake clock with a rule reads as the zone's clocks do while real time passes: past 01:59 in
// spring comes 03:00, and the hour from 02:00 in autumn is read twice.
TEST(Clock, TheFakeClockGoesForwardAndBackByItsRule) {
  TFakeClock clock(At(3, 29, 1, 59));
  clock.SetOffsetRule(test::CentralEuropeanOffsetSec);
  EXPECT_EQ(FormatDateTime(u"hh:nn", clock.Now()), u"01:59");
  clock.Advance(60 * 1000);
  EXPECT_EQ(FormatDateTime(u"hh:nn", clock.Now()), u"03:00");
  EXPECT_EQ(clock.UtcOffsetSecAt(clock.UtcNow()), 7200);

  clock.Set(At(10, 25, 2, 30));
  EXPECT_EQ(FormatDateTime(u"hh:nn", clock.UtcNow()), u"00:30");
  clock.Advance(60 * 60 * 1000);
  EXPECT_EQ(FormatDateTime(u"hh:nn", clock.Now()), u"02:30");
  clock.Advance(60 * 60 * 1000);
  EXPECT_EQ(FormatDateTime(u"hh:nn", clock.Now()), u"03:30");
}

}  // namespace
}  // namespace hv
