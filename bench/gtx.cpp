// Time-sheet files: saving and loading a ".gtx" of a busy year (2,500 rows), of 30,000 and of
// 100,000 rows, through the page's own paths (disk text read back, grid XML with the cell hooks,
// the trailer, the UTF-8 file and its ANSI twin); and opening such a sheet as the program starts
// with it: loaded, shown by its tab, made visible in the window, shown again for the program's
// options.

#include "app/frame_timesheet.h"
#include "app/page_host.h"
#include "app/timesheet_core.h"
#include "app/timesheet_file.h"
#include "bench/BenchMain.h"
#include "bench/BenchScratch.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/DateTime.h"
#include "base/UvrSysDeclars.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hv;

// Eight periods a day, with task and comment, in the US display form.
void FillSheet(TTimeSheetCore& ASheet, int ARows) {
  TvrStringGrid& g = ASheet.Grid();
  g.SetRowCount(ARows + 1);
  const TFormatSettings& fs = LibFormatSettings();
  for (int r = 1; r <= ARows; ++r) {
    const TDateTime day = EncodeDate(2024, 1, 1) + (r - 1) / 8;
    const TDateTime start = day + (7 + (r - 1) % 8 * 2) / 24.0;
    g.SetCells(ASheet.F_WS_Col_Date__Calc, r, FormatDateTime(u"m/d/yyyy", day, fs));
    g.SetCells(ASheet.F_WS_Col_Start, r, FormatDateTime(u"m/d/yyyy h:nn:ss AM/PM", start, fs));
    g.SetCells(ASheet.F_WS_Col_End, r, FormatDateTime(u"m/d/yyyy h:nn:ss AM/PM", start + 1.5 / 24, fs));
    g.SetCells(ASheet.F_WS_Col_Used, r, u"01:30:00");
    g.SetCells(ASheet.F_WS_Col_Time, r, u"1.50");
    g.SetCells(ASheet.F_WS_Col_Money, r, u"75.00");
    g.SetCells(ASheet.F_WS_Col_Task, r, u"Task " + IntToStr(r % 17));
    g.SetCells(ASheet.F_WS_Col_Comment, r, u"Comment <" + IntToStr(r) + u"> & more");
  }
}

// A busy year, twelve of them, and the size the program promises to handle.
void SheetSizes(benchmark::internal::Benchmark* b) {
  b->Arg(2500)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1)->Complexity();
}

void BM_GtxSave(benchmark::State& state) {
  TFakePageHost host;
  TTimeSheetCore sheet(host);
  FillSheet(sheet, int(state.range(0)));
  bench::Scratch dir;
  const String path = dir.File("sheet.gtx");
  int i = 0;
  for (auto _ : state) {
    // One cell differs each time, so that every save writes both files.
    sheet.Grid().SetCells(sheet.F_WS_Col_Money, 1, IntToStr(i++));
    benchmark::DoNotOptimize(GtxSaveFile(sheet, path));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GtxSave)->Apply(SheetSizes);

void BM_GtxLoad(benchmark::State& state) {
  TFakePageHost host;
  bench::Scratch dir;
  const String path = dir.File("sheet.gtx");
  {
    TTimeSheetCore source(host);
    FillSheet(source, int(state.range(0)));
    GtxSaveFile(source, path);
  }
  TTimeSheetCore sheet(host);
  for (auto _ : state) {
    GtxLoadFile(sheet, path);
    benchmark::DoNotOptimize(sheet.Grid().RowCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GtxLoad)->Apply(SheetSizes);

void BM_OpenSheet(benchmark::State& state) {
  TFakePageHost host;
  bench::Scratch dir;
  const String path = dir.File("sheet.gtx");
  {
    TTimeSheetCore source(host);
    FillSheet(source, int(state.range(0)));
    GtxSaveFile(source, path);
  }
  for (auto _ : state) {
    QWidget window;
    window.resize(1000, 700);
    TFrameTimeSheet page(host, &window);
    page.setGeometry(window.rect());
    page.setVisible(false);
    GtxLoadFile(page.Core(), path);
    page.UpdateShow();  // the tab is selected
    window.show();      // the page becomes visible and takes its size
    page.setVisible(true);
    page.UpdateShow();  // the program's options are applied
    benchmark::DoNotOptimize(page.sgTimeSheet()->ColWidths(0));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenSheet)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  // The allocator keeps its own settings, as in the program: a large sheet's fresh buffers and
  // their first touch are part of what a save or load costs.
  return hv::bench::RunWithOffscreenApp(argc, argv, [] { SetLibFormatSettings(UsFormatSettings()); });
}
