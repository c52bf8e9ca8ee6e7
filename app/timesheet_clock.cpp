#include "app/timesheet_clock.h"

#include "app/page_host.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_core.h"
#include "app/program_texts.h"
#include "app/timesheet_messages.h"
#include "app/timesheet_periods.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

#include <array>
#include <optional>
#include <vector>

namespace hv {

namespace {

void SelectRow(TvrStringGrid& AGrid, Integer ARow) {
  if (ARow != AGrid.Row()) AGrid.SetRow(ARow);
}

// The mergeable frames of each weekday as stretches of the day, read once per merge.
class TMergeFrames {
 public:
  explicit TMergeFrames(const TProjectOptions& AProject) : FProject(AProject) {}

  const std::vector<TTimeSheetDaySpan>& OfWeekday(Integer AWeekday) {
    std::optional<std::vector<TTimeSheetDaySpan>>& frames = FByDay[size_t(AWeekday)];
    if (frames) return *frames;
    frames.emplace();
    TStringList items;
    TDateTime total = 0;
    FProject.GetMergeableEntries(items, total, AWeekday);
    String day, start, end, rate, mergeable;
    for (Integer i = 0; i < items.Count(); ++i) {
      FProject.GetDataFromItemStr(false, items.Get(i), day, start, end, rate, mergeable);
      frames->push_back({TimeSheet_WallMs(StrToTime(start, LibFormatSettings())),
                         TimeSheet_WallMs(StrToTime(end, LibFormatSettings()))});
    }
    return *frames;
  }

 private:
  const TProjectOptions& FProject;
  std::array<std::optional<std::vector<TTimeSheetDaySpan>>, 8> FByDay;  // index: ISO weekday
};

// The consecutive valid rows of one day.
struct TMergeGroup {
  TDateTime Day = 0;
  Integer FirstRow = 0;
  Int64 WorkMs = 0;
  String Comments;
  String LastComment;
};

// Rewrites the group's rows (FirstRow up to ARowAfter) into frames; answers the row after the
// rows that now stand for the group.
Integer FlushGroup(TTimeSheetCore& ASheet, TMergeFrames& AFrames, const TMergeGroup& AGroup,
                   Integer ARowAfter) {
  TvrStringGrid& g = ASheet.Grid();
  std::vector<TTimeSheetDaySpan> periods;
  const TTimeSheetMergeFit fit =
      TimeSheet_PackIntoFrames(AGroup.WorkMs, AFrames.OfWeekday(DayOfTheWeek(AGroup.Day)), periods);
  if (fit != TTimeSheetMergeFit::Fits) {
    const StringView key =
        fit == TTimeSheetMergeFit::NoFrames ? u"DidNotFindAnyMergeTime" : u"DidNotFindEnoughMergeTime";
    TimeSheetMsgShow(ProgramText(key) + u" " + DateToStr(AGroup.Day, LibFormatSettings()) + u".",
                     mtInformation);
    return ARowAfter;
  }
  // The new rows go in first, so that removing the old ones never empties the sheet.
  const Integer written = Integer(periods.size());
  for (Integer k = 0; k < written; ++k) {
    const Integer row = AGroup.FirstRow + k;
    g.VRX_InsertRow(row, true);
    const TTimeSheetDaySpan& p = periods[size_t(k)];
    g.VRX_SetCellValueExAtIndices(
        ASheet.F_WS_Col_Start, row,
        TimeSheet_DateTimeText(AGroup.Day + double(p.StartMs) / double(MSecsPerDay)));
    g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_End, row,
                                  TimeSheet_DateTimeText(AGroup.Day + double(p.EndMs) / double(MSecsPerDay)));
    g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Comment, row, AGroup.Comments);
  }
  for (Integer r = AGroup.FirstRow; r < ARowAfter; ++r) g.VRX_DeleteRow(AGroup.FirstRow + written);
  return AGroup.FirstRow + written;
}

}  // namespace

void StartClock(TTimeSheetCore& ASheet) {
  TvrStringGrid& g = ASheet.Grid();
  const bool selectedIsFree =
      !ASheet.Host().IsMinimized() && g.Row() >= g.FixedRows() && ASheet.CanStartClockOnRow();
  const Integer row =
      selectedIsFree ? g.Row() : ASheet.GetNewWorkSheetRowAfterLastActiveRowWhereTimeNotStarted();
  const TDateTime now = Now();
  g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Date__Calc, row, TimeSheet_DateText(now));
  g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Start, row, TimeSheet_DateTimeText(now));
  SelectRow(g, row);
}

void StopClock(TTimeSheetCore& ASheet) {
  TvrStringGrid& g = ASheet.Grid();
  const bool selectedIsRunning =
      ASheet.Host().IsMinimized() && g.Row() >= g.FixedRows() && ASheet.CanStopClockOnRow();
  const Integer row = selectedIsRunning ? g.Row() : ASheet.GetLastWorkSheetRowWhereTimeStartedButNotStopped();
  if (row < 0) return;
  if (!IsValidInputCell(ASheet, ASheet.F_WS_Col_Start, row, true, true)) return;
  const TDateTime now = Now();
  const String end = TimeSheet_DateTimeText(now);
  // Answered No, the clock goes on running, the end cell selected.
  const TDateTime start = TimeSheet_ReadPeriodDateTime(g.Cells(ASheet.F_WS_Col_Start, row));
  if (!TimeSheet_ConfirmDayRows(ASheet, row, start, now, end)) return;
  g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_End, row, end);
  SelectRow(g, CheckAndManageRowDateTimeSpan(ASheet, row));
}

void FillComments(TTimeSheetCore& ASheet) {
  TvrStringGrid& g = ASheet.Grid();
  String remembered;
  for (Integer r = g.FixedRows(); r < g.RowCount(); ++r) {
    if (g.VRX_IsRowEmpty(r, true, TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmptyWhenTrimmed)) continue;
    String comment = TrimStr(g.Cells(ASheet.F_WS_Col_Comment, r));
    if (!comment.empty() || remembered.empty())
      remembered = std::move(comment);
    else
      g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Comment, r, remembered);
  }
}

void MergeEntries(TTimeSheetCore& ASheet) {
  TStringList all;
  TDateTime allTime = 0;
  ASheet.ProjectOptions().GetMergeableEntries(all, allTime, 0);
  if (all.Count() == 0) {
    TimeSheetMsgShow(ProgramText(u"ForMergeToWorkSee"), mtError);
    return;
  }
  TvrStringGrid& g = ASheet.Grid();
  // Every inserted and deleted row would open a bracket of its own otherwise.
  const TTimeSheetRowsBracket bracket(g);
  if (!CalculateData(ASheet, true, false)) return;

  TMergeFrames frames(ASheet.ProjectOptions());
  TMergeGroup group;  // Day 0: no group open
  for (Integer v = g.FixedRows(); v < g.RowCount(); ++v) {
    const TDateTime s = TimeSheet_ReadPeriodDateTime(g.Cells(ASheet.F_WS_Col_Start, v));
    const TDateTime e = s != 0 ? TimeSheet_ReadPeriodDateTime(g.Cells(ASheet.F_WS_Col_End, v)) : 0;
    const bool valid = s != 0 && e != 0;
    const TDateTime d = valid ? DateOf(s) : 0;
    if (group.Day < d || !valid) {
      if (group.Day != 0) v = FlushGroup(ASheet, frames, group, v);
      group = TMergeGroup();
      if (valid) {
        group.Day = d;
        group.FirstRow = v;
      }
    }
    if (!valid) continue;
    const String comment = TrimStr(g.Cells(ASheet.F_WS_Col_Comment, v));
    if (!comment.empty() && comment != group.LastComment) {
      if (!group.Comments.empty()) group.Comments += u"\r\n";
      group.Comments += comment;
      group.LastComment = comment;
    }
    group.WorkMs += TimeSheet_WallMs(e) - TimeSheet_WallMs(s);
  }
  if (group.Day != 0 && group.WorkMs != 0) FlushGroup(ASheet, frames, group, g.RowCount());

  CalculateData(ASheet, true, false);
}

}  // namespace hv
