#pragma once
// The arithmetic of work periods that needs no sheet: periods on the wall-clock line in whole
// milliseconds, their parts per calendar day, the money a period earns inside the project's time
// frames, and the packing of a day's work into the mergeable frames.

#include "platform/rtl/RtlTypes.h"

#include <array>
#include <optional>
#include <vector>

namespace hv {

class TProjectOptions;

// The value as milliseconds on a straight wall-clock line (before 1899-12-30 the encoding counts
// the time of day away from zero; that is undone here). Rounded to the millisecond first.
Int64 TimeSheet_WallMs(TDateTime AValue);

// 23:59:59.999, where every part of a period but its last ends.
inline constexpr TDateTime TimeSheet_DayLastMs = 86399999.0 / 86400000.0;

struct TTimeSheetDayPart {
  TDateTime Start = 0;
  TDateTime End = 0;
};

// The calendar day a period ends on. A period that ends exactly at midnight (to the
// millisecond) after its start belongs to the day before: that midnight closes the day, it
// does not open the next one.
TDateTime TimeSheet_PeriodEndDay(TDateTime AStart, TDateTime AEnd);

// The number of calendar days the period touches, which is the number of parts it is cut into
// at midnight; 0 when the start is after the end.
Int64 TimeSheet_DayCount(TDateTime AStart, TDateTime AEnd);

// The period cut at each midnight, one part per calendar day up to its end day: the first part
// keeps the start, the others start at 00:00 of their day; every part but the last ends at
// 23:59:59.999 and the last ends where the period ends (at the closing midnight for a period that
// ends exactly there). One part when it lies on one day; none when the start is after the end.
std::vector<TTimeSheetDayPart> TimeSheet_SplitAtMidnight(TDateTime AStart, TDateTime AEnd);

// The end a period counts to. Every part of a period cut at midnight but its last ends at the
// day's last moment, which a cell shows (and reads back) at the precision of the long time
// format: ADayLastMs after midnight, 23:59:59 with whole seconds. Such an end counts to the
// midnight after it when the next period in order of start, ANextStart, begins at that midnight,
// as the next part of the cut period does; any other end, a period without length at that moment
// (a placeholder) included, counts as it reads.
TDateTime TimeSheet_CountedEnd(TDateTime AStart, TDateTime AEnd, TDateTime ANextStart, Int64 ADayLastMs);

// A period the clock ends now, started at the wall-clock time AStart.
struct TTimeSheetClockEnd {
  // The start plus the time that really passed (now, read at the zone's offset of the start), so
  // that the sheet's wall-clock arithmetic gives the time worked also when the clocks went
  // forward or back meanwhile.
  TDateTime End = 0;
  TDateTime ClockNow = 0;      // what the clocks read now
  bool OffsetChanged = false;  // since the start: End is then not what the clocks read
};
// AKeptOffsetSec: the zone's offset the clock read when it wrote the start, where it kept it. It
// counts while the zone still has it at that start (the machine's zone may have been changed
// meanwhile); otherwise, and for a start it did not keep (typed, or read from a file), the start
// takes the earlier reading of a time the clocks show twice.
TTimeSheetClockEnd TimeSheet_ClockEnd(TDateTime AStart, std::optional<Integer> AKeptOffsetSec);

// The order of rows: -1 when the second start is later, 1 when it is earlier, 0 when equal.
inline Integer TimeSheet_CompareStarts(TDateTime AStart1, TDateTime AStart2) {
  return AStart1 < AStart2 ? -1 : (AStart2 < AStart1 ? 1 : 0);
}

// Where a time frame that ends at AEnd (a time of day) ends, in milliseconds after midnight. An end
// at the day's last moment as a start or end cell shows it, ADayLastMs after midnight (23:59:59
// with whole seconds), is the midnight after it, as the end of a day's part of a period cut at
// midnight counts: a frame up to it holds the rest of the day, a whole day's frame 24 hours.
Int64 TimeSheet_FrameEndMs(TDateTime AEnd, Int64 ADayLastMs);

// The project's time frames with their hourly rates, read once per calculation. Frames of one
// weekday keep the order of the project's sorted list, which is their order of start.
class TTimeSheetFrames {
 public:
  // ADayLastMs: TimeSheet_FrameEndMs.
  TTimeSheetFrames(const TProjectOptions& AOptions, Int64 ADayLastMs);

  // The money the period earns inside the frames of each day it touches, at each frame's rate;
  // time outside every frame earns nothing, and a reversed period earns 0.
  Extended PeriodMoney(TDateTime AStart, TDateTime AEnd) const;

 private:
  struct TFrame {
    TDateTime Start = 0;  // times of day
    TDateTime End = 0;
    Extended Rate = 0;
  };
  // Money of the time of day from AFrom to ATo (0 <= AFrom <= ATo <= 1) of an ISO weekday.
  Extended DayMoney(Integer AWeekday, TDateTime AFrom, TDateTime ATo) const;

  std::array<std::vector<TFrame>, 7> FByDay;  // index: ISO weekday - 1
  std::array<Extended, 7> FFullDay{};         // the money of a whole day, by weekday
};

// A stretch of a day in milliseconds from its midnight.
struct TTimeSheetDaySpan {
  Int64 StartMs = 0;
  Int64 EndMs = 0;
};

enum class TTimeSheetMergeFit { NoFrames, NotEnough, Fits };

// Packs AWorkMs of work into the day's mergeable frames (in their order), each used frame filled
// from its start and the last one only as far as needed; APeriods receives the new periods.
// Durations are whole milliseconds, so work that equals the frames' length fits exactly. Frames
// whose end is not after their start hold nothing. No work at all still gives one empty period
// at the start of the first frame, so that the day keeps a row.
TTimeSheetMergeFit TimeSheet_PackIntoFrames(Int64 AWorkMs, const std::vector<TTimeSheetDaySpan>& AFrames,
                                            std::vector<TTimeSheetDaySpan>& APeriods);

}  // namespace hv
