/*
 * Works out the wall-clock arithmetic of work periods. Values are turned into whole milliseconds
 * on a straight line by TimeSheet_WallMs, and the day count, the cut at midnight and the counted
 * end compare those instead of raw day fractions. TTimeSheetFrames reads the project's frames
 * once, per weekday, and sums a period's money day by day. It takes the whole days between the
 * first and last day a week at a time from per-weekday totals made in its constructor.
 * TimeSheet_ClockEnd turns the clock's UTC reading into the end of a running period, and
 * TimeSheet_PackIntoFrames lays a day's work into frames.
 */
#include "app/timesheet_periods.h"

#include "app/LCvrProjectOptions.h"
#include "base/UvrSysDeclars.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

// After a frame has been counted, the next one starts counting this far past its end.
constexpr TDateTime kFrameGap = 0.000001;

// A time of day as rounded milliseconds after midnight, e.g. 0.5 gives 43200000.
Int64 TimeOfDayMs(TDateTime ATime) { return Int64(std::llround(ATime * double(MSecsPerDay))); }

}  // namespace

Int64 TimeSheet_WallMs(TDateTime AValue) {
  // Whole days and the time of day are converted apart, e.g. 1.25 gives 86400000 + 21600000 =
  // 108000000.
  return Int64(DateOf(AValue)) * MSecsPerDay + Int64(std::llround(TimeOf(AValue) * double(MSecsPerDay)));
}

TTimeSheetClockEnd TimeSheet_ClockEnd(TDateTime AStart, std::optional<Integer> AKeptOffsetSec) {
  IClock& clock = Clock();
  const TDateTime utcNow = clock.UtcNow();
  // The start's offset by default; the kept one replaces it only in the case below.
  Integer startOffset = LocalUtcOffsetSec(clock, AStart);
  // The kept offset still holds when the UTC moment it gives for the start, AStart minus that
  // offset, reads the same offset in the zone today.
  if (AKeptOffsetSec && clock.UtcOffsetSecAt(AStart - double(*AKeptOffsetSec) / 86400.0) == *AKeptOffsetSec)
    startOffset = *AKeptOffsetSec;
  const Integer nowOffset = clock.UtcOffsetSecAt(utcNow);
  // Both ends come from the one UTC reading, e.g. a start offset of 3600 and a present one of 7200
  // put End an hour behind ClockNow and set OffsetChanged.
  return {utcNow + double(startOffset) / 86400.0, utcNow + double(nowOffset) / 86400.0,
          startOffset != nowOffset};
}

TDateTime TimeSheet_PeriodEndDay(TDateTime AStart, TDateTime AEnd) {
  const TDateTime day = DateOf(AEnd);
  const Int64 endMs = TimeSheet_WallMs(AEnd);
  // E.g. start 1.5 and end 2.0: the end falls on midnight after the start, so the day is 1; a
  // period of no length at 2.0 stays on day 2.
  return endMs % MSecsPerDay == 0 && endMs > TimeSheet_WallMs(AStart) ? day - 1 : day;
}

Int64 TimeSheet_DayCount(TDateTime AStart, TDateTime AEnd) {
  if (AStart > AEnd) return 0;
  // E.g. 1.5 to 2.0 touches 1 day, 1.5 to 3.25 touches 3.
  return Int64(TimeSheet_PeriodEndDay(AStart, AEnd) - DateOf(AStart)) + 1;
}

TDateTime TimeSheet_CountedEnd(TDateTime AStart, TDateTime AEnd, TDateTime ANextStart, Int64 ADayLastMs) {
  const Int64 endMs = TimeSheet_WallMs(AEnd);
  const Int64 midnightMs = endMs - endMs % MSecsPerDay + MSecsPerDay;
  // Only an end at ADayLastMs of a period with length, whose next start lies exactly at the
  // following midnight, moves; e.g. an end at day 5 23:59:59 with a next start at 6.0 counts to
  // 6.0.
  if (endMs % MSecsPerDay != ADayLastMs || TimeSheet_WallMs(AStart) >= endMs ||
      TimeSheet_WallMs(ANextStart) != midnightMs)
    return AEnd;
  return DateOf(AEnd) + 1;
}

std::vector<TTimeSheetDayPart> TimeSheet_SplitAtMidnight(TDateTime AStart, TDateTime AEnd) {
  std::vector<TTimeSheetDayPart> parts;
  // With the start not after the end, the day count below is at least 1.
  if (AStart > AEnd) return parts;
  const TDateTime first = DateOf(AStart);
  const TDateTime last = TimeSheet_PeriodEndDay(AStart, AEnd);
  // The end as a date plus a time of day, so that a part never ends a rounding error away.
  const TDateTime lastEnd = DateOf(AEnd) + TimeOf(AEnd);
  parts.reserve(size_t(std::max<Int64>(1, TimeSheet_DayCount(AStart, AEnd))));
  // E.g. 1.75 to 3.0 ends on day 2, giving the parts 1.75 to 1 plus the day's last moment and 2.0
  // to 3.0.
  for (TDateTime d = first; d <= last; d += 1) {
    TTimeSheetDayPart part;
    part.Start = d == first ? AStart : d;
    part.End = d == last ? lastEnd : d + TimeSheet_DayLastMs;
    parts.push_back(part);
  }
  return parts;
}

// --- money -----------------------------------------------------------------------------------

Int64 TimeSheet_FrameEndMs(TDateTime AEnd, Int64 ADayLastMs) {
  const Int64 ms = TimeOfDayMs(TimeOf(AEnd));
  // A frame shown ending at 23:59:59 thus ends at 86400000, the full day.
  return ms == ADayLastMs ? MSecsPerDay : ms;
}

// Items whose weekday is not 1 to 7 are dropped; a time or rate that does not parse counts as 0.
TTimeSheetFrames::TTimeSheetFrames(const TProjectOptions& AOptions, Int64 ADayLastMs) {
  const TFormatSettings& fs = LibFormatSettings();
  const TStringList& zones = AOptions.WorkDayTimeZones();
  String day, start, end, rate, mergeable;
  for (Integer i = 0; i < zones.Count(); ++i) {
    AOptions.GetDataFromItemStr(false, zones.Get(i), day, start, end, rate, mergeable);
    const Integer weekday = StrToIntDef(day, -1);
    if (weekday < 1 || weekday > 7) continue;
    TFrame f;
    f.Start = TimeOf(StrToTimeDef(start, 0, fs));
    f.End = double(TimeSheet_FrameEndMs(StrToTimeDef(end, 0, fs), ADayLastMs)) / double(MSecsPerDay);
    f.Rate = StrToFloatDef(rate, 0, fs);
    FByDay[size_t(weekday - 1)].push_back(f);
  }
  // Each weekday's whole-day money is worked out once here, for PeriodMoney's whole days.
  for (Integer d = 1; d <= 7; ++d) FFullDay[size_t(d - 1)] = DayMoney(d, 0, 1);
}

// Walks the weekday's frames in order with a cursor ts; e.g. a 9:00 to 17:00 frame at 10 and the
// time 8:00 to 12:00 moves ts to 9:00 and earns 3 hours, 30.
Extended TTimeSheetFrames::DayMoney(Integer AWeekday, TDateTime AFrom, TDateTime ATo) const {
  if (AWeekday < 1 || AWeekday > 7) return 0;  // a value outside the date range has no weekday
  TDateTime ts = AFrom;
  const TDateTime te = ATo;
  Extended money = 0;
  for (const TFrame& f : FByDay[size_t(AWeekday - 1)]) {
    // The part of the period before the frame earns nothing.
    if (ts < f.Start && te > f.Start) ts = f.Start;
    if (ts >= f.Start && ts < f.End) {
      // Hours counted in whole milliseconds, as the units are: a day fraction carries a rounding
      // error that would tip an exact half cent (7.5 minutes at 1 an hour) downwards.
      const Int64 ms = TimeOfDayMs(std::min(te, f.End)) - TimeOfDayMs(ts);
      money += f.Rate * double(ms) / double(MSecsPerHour);
      if (te > f.End) ts = f.End + kFrameGap;
    }
  }
  return money;
}

Extended TTimeSheetFrames::PeriodMoney(TDateTime AStart, TDateTime AEnd) const {
  // A period of no length, or one whose values do not compare, earns 0.
  if (!(AStart < AEnd)) return 0;
  const TDateTime first = DateOf(AStart);
  const TDateTime last = DateOf(AEnd);
  if (first == last) return DayMoney(DayOfTheWeek(first), TimeOf(AStart), TimeOf(AEnd));

  Extended money =
      DayMoney(DayOfTheWeek(first), TimeOf(AStart), 1) + DayMoney(DayOfTheWeek(last), 0, TimeOf(AEnd));
  // The whole days between: whole weeks at once, then the days left over.
  const Int64 wholeDays = Int64(last - first) - 1;
  Extended week = 0;
  for (Extended m : FFullDay) week += m;
  money += week * Extended(wholeDays / 7);
  for (Int64 i = 0; i < wholeDays % 7; ++i) {
    const Integer weekday = DayOfTheWeek(first + 1 + TDateTime(i));
    money += FFullDay[size_t(weekday - 1)];
  }
  return money;
}

// --- merging ---------------------------------------------------------------------------------

TTimeSheetMergeFit TimeSheet_PackIntoFrames(Int64 AWorkMs, const std::vector<TTimeSheetDaySpan>& AFrames,
                                            std::vector<TTimeSheetDaySpan>& APeriods) {
  // Emptied first, so NoFrames and NotEnough leave no periods.
  APeriods.clear();
  if (AFrames.empty()) return TTimeSheetMergeFit::NoFrames;
  Int64 room = 0;
  for (const TTimeSheetDaySpan& f : AFrames) room += std::max<Int64>(0, f.EndMs - f.StartMs);
  if (AWorkMs > room) return TTimeSheetMergeFit::NotEnough;
  if (AWorkMs <= 0) {
    APeriods.push_back({AFrames.front().StartMs, AFrames.front().StartMs});
    return TTimeSheetMergeFit::Fits;
  }
  Int64 remaining = AWorkMs;
  // E.g. 5 hours into 8:00 to 12:00 and 13:00 to 17:00 gives 8:00 to 12:00 and 13:00 to 14:00.
  for (const TTimeSheetDaySpan& f : AFrames) {
    const Int64 length = f.EndMs - f.StartMs;
    if (length <= 0) continue;
    const Int64 use = std::min(remaining, length);
    APeriods.push_back({f.StartMs, f.StartMs + use});
    remaining -= use;
    if (remaining <= 0) break;
  }
  return TTimeSheetMergeFit::Fits;
}

}  // namespace hv
