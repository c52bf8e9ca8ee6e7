#include "app/timesheet_clock.h"

#include "app/page_host.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_clock_starts.h"
#include "app/timesheet_core.h"
#include "app/program_texts.h"
#include "app/timesheet_messages.h"
#include "app/timesheet_periods.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

#include <algorithm>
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
    const Int64 dayLastMs = TimeSheet_DayLastShownMs();
    for (Integer i = 0; i < items.Count(); ++i) {
      FProject.GetDataFromItemStr(false, items.Get(i), day, start, end, rate, mergeable);
      frames->push_back({TimeSheet_WallMs(StrToTime(start, LibFormatSettings())),
                         TimeSheet_FrameEndMs(StrToTime(end, LibFormatSettings()), dayLastMs)});
    }
    return *frames;
  }

 private:
  const TProjectOptions& FProject;
  std::array<std::optional<std::vector<TTimeSheetDaySpan>>, 8> FByDay;  // index: ISO weekday
};

// The consecutive valid rows of one day, and what merging makes of them.
struct TMergeGroup {
  TDateTime Day = 0;
  Integer FirstRow = 0;
  Integer RowAfter = 0;
  Int64 WorkMs = 0;
  String Comments;
  String LastComment;
  std::vector<String> Tasks;  // each task once, in row order
  TTimeSheetMergeFit Fit = TTimeSheetMergeFit::NoFrames;
  std::vector<TTimeSheetDaySpan> Periods;
  // The midnight the last row's end counts to while the next day's first row starts there (0 when
  // it counts as it reads).
  TDateTime CountedToMidnight = 0;
};

// The sheet's rows as they were before a merge, put back when the merge is not wanted.
class TSheetRowsKept {
 public:
  explicit TSheetRowsKept(TvrStringGrid& AGrid)
      : FGrid(AGrid),
        FSelection(AGrid.Selection()),
        FTopRow(AGrid.TopRow()),
        FChanged(AGrid.VRX_GridChanged) {
    for (Integer r = 0; r < AGrid.RowCount(); ++r) {
      FRows.push_back(AGrid.Rows(r));
      FHeights.push_back(AGrid.RowHeights(r));
    }
  }
  void PutBack() {
    FGrid.SetRowCount(Integer(FRows.size()));
    for (Integer r = 0; r < FGrid.RowCount(); ++r) {
      FGrid.SetRows(r, FRows[size_t(r)]);
      if (FGrid.RowHeights(r) != FHeights[size_t(r)]) FGrid.SetRowHeights(r, FHeights[size_t(r)]);
    }
    FGrid.SetSelection(FSelection);
    FGrid.SetTopRow(FTopRow);
    FGrid.VRX_GridChanged = FChanged;
    // The columns as wide as the texts put back, not as those the calculation wrote.
    if (FGrid.isVisible()) FGrid.VRX_ResizeCols();
  }

 private:
  TvrStringGrid& FGrid;
  std::vector<std::vector<String>> FRows;
  std::vector<Integer> FHeights;
  const TGridRect FSelection;
  const Integer FTopRow;
  const bool FChanged;
};

// Whether the data rows hold more than one task text: only then can a merge drop one.
bool TasksVary(const TTimeSheetCore& ASheet) {
  const TvrStringGrid& g = ASheet.Grid();
  for (Integer r = g.FixedRows() + 1; r < g.RowCount(); ++r)
    if (g.Cells(ASheet.F_WS_Col_Task, r) != g.Cells(ASheet.F_WS_Col_Task, g.FixedRows())) return true;
  return false;
}

// The days of a calculated sheet, each with the periods its work packs into.
std::vector<TMergeGroup> MergeGroups(const TTimeSheetCore& ASheet, TMergeFrames& AFrames) {
  const TvrStringGrid& g = ASheet.Grid();
  std::vector<TMergeGroup> groups;
  TMergeGroup group;  // Day 0: no group open
  auto close = [&](Integer ARowAfter) {
    group.RowAfter = ARowAfter;
    group.Fit =
        TimeSheet_PackIntoFrames(group.WorkMs, AFrames.OfWeekday(DayOfTheWeek(group.Day)), group.Periods);
    groups.push_back(std::move(group));
  };
  const auto startOf = [&](Integer ARow) {
    return ARow < g.RowCount() ? TimeSheet_ReadPeriodDateTime(g.Cells(ASheet.F_WS_Col_Start, ARow)) : 0;
  };
  const Int64 dayLastMs = TimeSheet_DayLastShownMs();
  // The rows are in order of start: the next row's start tells whether a day's part of a period
  // cut at midnight counts to that midnight.
  TDateTime nextStart = startOf(g.FixedRows());
  for (Integer v = g.FixedRows(); v < g.RowCount(); ++v) {
    const TDateTime s = nextStart;
    nextStart = startOf(v + 1);
    const TDateTime e = s != 0 ? TimeSheet_ReadPeriodDateTime(g.Cells(ASheet.F_WS_Col_End, v)) : 0;
    const bool valid = s != 0 && e != 0;
    const TDateTime d = valid ? DateOf(s) : 0;
    if (group.Day < d || !valid) {
      if (group.Day != 0) close(v);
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
    const String& task = g.Cells(ASheet.F_WS_Col_Task, v);
    if (std::find(group.Tasks.begin(), group.Tasks.end(), task) == group.Tasks.end())
      group.Tasks.push_back(task);
    const TDateTime counted = TimeSheet_CountedEnd(s, e, nextStart, dayLastMs);
    group.CountedToMidnight = counted != e ? counted : 0;
    group.WorkMs += TimeSheet_WallMs(counted) - TimeSheet_WallMs(s);
  }
  if (group.Day != 0 && group.WorkMs != 0) close(g.RowCount());
  return groups;
}

// The tasks that merged days of more than one task lose, each once, in the order of the sheet.
std::vector<String> DroppedTasks(const std::vector<TMergeGroup>& AGroups) {
  std::vector<String> dropped;
  for (const TMergeGroup& group : AGroups) {
    if (group.Fit != TTimeSheetMergeFit::Fits || group.Tasks.size() < 2) continue;
    for (const String& task : group.Tasks)
      if (!task.empty() && std::find(dropped.begin(), dropped.end(), task) == dropped.end())
        dropped.push_back(task);
  }
  return dropped;
}

// The days that do not fit, in one message: a line for the days without mergeable frames and one
// for those with more work than their frames hold, each naming its days in order. Empty when every
// day fits.
String UnmergedDaysText(const std::vector<TMergeGroup>& AGroups) {
  String text;
  for (const auto& [fit, key] : {std::pair{TTimeSheetMergeFit::NoFrames, u"DidNotFindAnyMergeTime"},
                                 std::pair{TTimeSheetMergeFit::NotEnough, u"DidNotFindEnoughMergeTime"}}) {
    String days;
    for (const TMergeGroup& group : AGroups)
      if (group.Fit == fit) days += (days.empty() ? u" " : u", ") + DateToStr(group.Day, LibFormatSettings());
    if (days.empty()) continue;
    if (!text.empty()) text += u"\r\n";
    text += ProgramText(key) + days + u".";
  }
  return text;
}

// Rewrites the group's rows, moved down by AShift, into its periods (a day that does not fit stays
// as it is); answers how many rows the sheet gained. ANextMoves: the next day's rows, which follow
// the group's, are rewritten too.
Integer FlushGroup(TTimeSheetCore& ASheet, const TMergeGroup& AGroup, Integer AShift, bool ANextMoves) {
  TvrStringGrid& g = ASheet.Grid();
  if (AGroup.Fit != TTimeSheetMergeFit::Fits) {
    // An end at the day's last moment counts to midnight only while the next row starts there: the
    // day keeps its time when that row moves into a frame once its end says the midnight itself.
    if (ANextMoves && AGroup.CountedToMidnight != 0)
      g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_End, AGroup.RowAfter - 1 + AShift,
                                    TimeSheet_DateTimeText(AGroup.CountedToMidnight));
    return 0;
  }
  // The day's work stays with its task when all of it was done on one.
  const String task = AGroup.Tasks.size() == 1 ? AGroup.Tasks.front() : String();
  // The new rows go in first, so that removing the old ones never empties the sheet.
  const Integer first = AGroup.FirstRow + AShift;
  const Integer written = Integer(AGroup.Periods.size());
  for (Integer k = 0; k < written; ++k) {
    const Integer row = first + k;
    g.VRX_InsertRow(row, true);
    const TTimeSheetDaySpan& p = AGroup.Periods[size_t(k)];
    g.VRX_SetCellValueExAtIndices(
        ASheet.F_WS_Col_Start, row,
        TimeSheet_DateTimeText(AGroup.Day + double(p.StartMs) / double(MSecsPerDay)));
    g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_End, row,
                                  TimeSheet_DateTimeText(AGroup.Day + double(p.EndMs) / double(MSecsPerDay)));
    if (!task.empty()) g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Task, row, task);
    g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Comment, row, AGroup.Comments);
  }
  const Integer old = AGroup.RowAfter - AGroup.FirstRow;
  for (Integer r = 0; r < old; ++r) g.VRX_DeleteRow(first + written);
  // A comment of several lines shows whole, as one typed into the cell does.
  for (Integer k = 0; k < written; ++k) g.VRX_ResizeRows(first + k);
  return written - old;
}

}  // namespace

void StartClock(TTimeSheetCore& ASheet) {
  TvrStringGrid& g = ASheet.Grid();
  const bool selectedIsFree =
      !ASheet.Host().IsMinimized() && g.Row() >= g.FixedRows() && ASheet.CanStartClockOnRow();
  const Integer row =
      selectedIsFree ? g.Row() : ASheet.GetNewWorkSheetRowAfterLastActiveRowWhereTimeNotStarted();
  const TDateTime now = Now();
  const String start = TimeSheet_DateTimeText(now);
  g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Date__Calc, row, TimeSheet_DateText(now));
  g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Start, row, start);
  IClock& clock = Clock();
  TimeSheet_ClockStarts().Keep(ASheet, TimeSheet_WallMs(TimeSheet_ReadPeriodDateTime(start)),
                               clock.UtcOffsetSecAt(clock.UtcNow()));
  SelectRow(g, row);
}

void StopClock(TTimeSheetCore& ASheet) {
  TvrStringGrid& g = ASheet.Grid();
  const bool selectedIsRunning =
      ASheet.Host().IsMinimized() && g.Row() >= g.FixedRows() && ASheet.CanStopClockOnRow();
  const Integer row = selectedIsRunning ? g.Row() : ASheet.GetLastWorkSheetRowWhereTimeStartedButNotStopped();
  if (row < 0) return;
  if (!IsValidInputCell(ASheet, ASheet.F_WS_Col_Start, row, true, true)) return;
  const TDateTime start = TimeSheet_ReadPeriodDateTime(g.Cells(ASheet.F_WS_Col_Start, row));
  const TTimeSheetClockEnd stop = TimeSheet_SheetClockEnd(ASheet, start);
  const String end = TimeSheet_DateTimeText(stop.End);
  // Answered No, the clock goes on running, the end cell selected.
  if (!TimeSheet_ConfirmDayRows(ASheet, row, start, stop.End, end)) return;
  g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_End, row, end);
  TimeSheet_ClockStarts().Forget(ASheet, TimeSheet_WallMs(start));
  SelectRow(g, CheckAndManageRowDateTimeSpan(ASheet, row));
  // The end differs from what the clocks show: without a word it would look like a mistake.
  if (stop.OffsetChanged)
    TimeSheetMsgShow(ProgramText(u"ClockRanAcrossTimeChange",
                                 {{u"dynPeriodStart", TimeSheet_DateTimeText(start)},
                                  {u"dynPeriodLength", TimeSheet_DurationText(TimeSheet_WallMs(stop.End) -
                                                                              TimeSheet_WallMs(start))},
                                  {u"dynPeriodEnd", end},
                                  {u"dynClockNow", TimeSheet_DateTimeText(stop.ClockNow)}}),
                     mtInformation);
}

void FillComments(TTimeSheetCore& ASheet) {
  TvrStringGrid& g = ASheet.Grid();
  const TTimeSheetRowsBracket bracket(g);
  String remembered;
  for (Integer r = g.FixedRows(); r < g.RowCount(); ++r) {
    if (g.VRX_IsRowEmpty(r, true, TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmptyWhenTrimmed)) continue;
    String comment = TrimStr(g.Cells(ASheet.F_WS_Col_Comment, r));
    if (!comment.empty() || remembered.empty()) {
      remembered = std::move(comment);
    } else {
      g.VRX_SetCellValueExAtIndices(ASheet.F_WS_Col_Comment, r, remembered);
      // A repeated comment of several lines shows whole, as one typed into the cell does.
      g.VRX_ResizeRows(r);
    }
  }
}

void MergeEntries(TTimeSheetCore& ASheet) {
  TStringList all;
  TDateTime allTime = 0;
  ASheet.ProjectOptions().GetMergeableEntries(all, allTime, 0);
  if (all.Count() == 0) {
    TimeSheetMsgShow(ProgramText(u"ForMergeToWorkSee"), mtInformation);
    return;
  }
  TvrStringGrid& g = ASheet.Grid();
  // Every inserted and deleted row would open a bracket of its own otherwise.
  const TTimeSheetRowsBracket bracket(g);
  // The sheet as it was, for a merge that is not wanted once the days are known.
  std::optional<TSheetRowsKept> kept;
  if (TasksVary(ASheet)) kept.emplace(g);
  if (!CalculateData(ASheet, true, false)) return;

  TMergeFrames frames(ASheet.ProjectOptions());
  const std::vector<TMergeGroup> groups = MergeGroups(ASheet, frames);
  if (const std::vector<String> dropped = DroppedTasks(groups); !dropped.empty()) {
    String names;
    for (const String& task : dropped) names += (names.empty() ? u"\"" : u", \"") + task + u"\"";
    if (!TimeSheetMsgAsk(ProgramText(u"MergeDropsTasks", {{u"dynMergeTasks", names}}))) {
      if (kept) kept->PutBack();
      return;
    }
  }
  Integer shift = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    const bool nextMoves = i + 1 < groups.size() && groups[i + 1].FirstRow == groups[i].RowAfter &&
                           groups[i + 1].Fit == TTimeSheetMergeFit::Fits;
    shift += FlushGroup(ASheet, groups[i], shift, nextMoves);
  }
  if (const String unmerged = UnmergedDaysText(groups); !unmerged.empty())
    TimeSheetMsgShow(unmerged, mtInformation);

  CalculateData(ASheet, true, false);
}

}  // namespace hv
