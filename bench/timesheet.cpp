// The time-sheet calculation at a busy year (2,500 rows) and far beyond (100,000 rows): a full
// run with time fixing over rows as typed, a recalculation without it, and merging a year.

#include "app/page_host.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_clock.h"
#include "app/timesheet_core.h"
#include "base/UvrSysDeclars.h"
#include "bench/BenchMain.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace hv;

struct TypedRow {
  String Start, End, Task, Comment;
};

// Six working days a week with 8 periods each; every fifth working day the last period runs
// past midnight. Sundays are always-work days without periods, so they get placeholders.
std::vector<TypedRow> BusyRows(int ARows) {
  std::vector<TypedRow> rows;
  rows.reserve(size_t(ARows));
  const char16_t* const tasks[] = {u"Design", u"Build", u"Review", u"Support"};
  TDateTime day = EncodeDate(2020, 1, 6);  // a Monday
  for (int workDay = 0; int(rows.size()) < ARows; day += 1) {
    if (DayOfTheWeek(day) == 7) continue;
    for (int p = 0; p < 8 && int(rows.size()) < ARows; ++p) {
      const bool late = p == 7 && workDay % 5 == 0;
      const TDateTime start = late ? day + 23.0 / 24 : day + (8 + p) / 24.0 + 5.0 / 1440;
      const TDateTime end = late ? day + 1 + 1.5 / 24 : start + 50.0 / 1440;
      rows.push_back({TimeSheet_DateTimeText(start), TimeSheet_DateTimeText(end), tasks[p % 4],
                      p == 0 ? String(u"Morning") : String()});
    }
    ++workDay;
  }
  return rows;
}

void SetProject(TProjectOptions& AProject) {
  for (const char16_t* frame :
       {u"1@08:00:00@12:00:00@40@True@", u"1@12:30:00@20:00:00@50@True@", u"2@08:00:00@12:00:00@40@True@",
        u"2@12:30:00@20:00:00@50@True@", u"3@08:00:00@12:00:00@40@True@", u"3@12:30:00@20:00:00@50@True@",
        u"4@08:00:00@12:00:00@40@True@", u"4@12:30:00@20:00:00@50@True@", u"5@08:00:00@12:00:00@40@True@",
        u"5@12:30:00@20:00:00@50@True@", u"6@08:00:00@20:00:00@60@True@", u"7@09:00:00@17:00:00@80@True@"})
    AProject.WorkDayTimeZones().Add(frame);
  AProject.DayOptions().Put(6, u"1");
}

void Load(TTimeSheetCore& ASheet, const std::vector<TypedRow>& ARows) {
  TvrStringGrid& g = ASheet.Grid();
  g.SetRowCount(1 + int(ARows.size()));
  for (int r = 0; r < int(ARows.size()); ++r) {
    const TypedRow& row = ARows[size_t(r)];
    for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, r + 1, String());
    g.SetCells(ASheet.F_WS_Col_Start, r + 1, row.Start);
    g.SetCells(ASheet.F_WS_Col_End, r + 1, row.End);
    g.SetCells(ASheet.F_WS_Col_Task, r + 1, row.Task);
    g.SetCells(ASheet.F_WS_Col_Comment, r + 1, row.Comment);
  }
}

struct Bench {
  Bench() {
    SetProject(host.ProjectOptions());
  }
  TFakeMessageBoxScope boxes;
  TFakePageHost host;
  TTimeSheetCore sheet{host};
};

// Arguments: rows, and 1 to type the first week last, so that every row is sorted into place.
void BM_CalculateWithTimeFixing(benchmark::State& state) {
  Bench b;
  std::vector<TypedRow> rows = BusyRows(int(state.range(0)));
  if (state.range(1) != 0) std::rotate(rows.begin(), rows.begin() + 48, rows.end());
  for (auto _ : state) {
    state.PauseTiming();
    Load(b.sheet, rows);
    state.ResumeTiming();
    if (!CalculateData(b.sheet, true, true)) state.SkipWithError("calculation failed");
  }
  if (!b.boxes.Fake().Shown().empty()) state.SkipWithError("a message was shown");
  state.counters["rows_after"] = double(b.sheet.Grid().RowCount() - 1);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CalculateWithTimeFixing)
    ->ArgsProduct({{2500, 50000, 100000}, {0, 1}})
    ->ArgNames({"rows", "out_of_order"})
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(1);

void BM_CalculateWithoutTimeFixing(benchmark::State& state) {
  Bench b;
  Load(b.sheet, BusyRows(int(state.range(0))));
  CalculateData(b.sheet, true, true);
  for (auto _ : state) CalculateData(b.sheet, false, false);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CalculateWithoutTimeFixing)
    ->Arg(2500)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(1)
    ->Complexity(benchmark::oN);

void BM_MergeYear(benchmark::State& state) {
  Bench b;
  const std::vector<TypedRow> rows = BusyRows(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Load(b.sheet, rows);
    // The days hold periods of several tasks: the merge asks once before it drops them.
    b.boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
    state.ResumeTiming();
    MergeEntries(b.sheet);
  }
  const std::vector<TMessageBox>& shown = b.boxes.Fake().Shown();
  if (std::any_of(shown.begin(), shown.end(), [](const TMessageBox& B) { return B.Kind != mtConfirmation; }))
    state.SkipWithError("a message was shown");
  state.counters["rows_after"] = double(b.sheet.Grid().RowCount() - 1);
}
BENCHMARK(BM_MergeYear)->Arg(2500)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);

}  // namespace

int main(int argc, char** argv) { return hv::bench::RunSheetBenchmarks(argc, argv); }
