// The overview's charts and billing report over a project of many sheets: 200 and 400 sheet files
// of 500 rows each, read from disk on every run (their cached pages are dropped first, so that
// each run reads them cold), calculated and turned into bars or the report's text by the pages
// themselves.

#include "app/frame_billing.h"
#include "app/frame_statistics.h"
#include "app/page_host.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_core.h"
#include "app/timesheet_file.h"
#include "base/UvrSysDeclars.h"
#include "bench/BenchMain.h"
#include "bench/BenchScratch.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

using namespace hv;

constexpr int kRowsPerSheet = 500;

// A project whose data folder holds ASheets files of 500 periods each: eight a day, four tasks.
struct Project {
  explicit Project(int ASheets) {
    host.ProjectOptions().SetProjectPathName(scratch.File("p.hvp"));
    std::filesystem::create_directory(scratch.path / "p");
    for (const char16_t* frame :
         {u"1@08:00:00@18:00:00@40@True@", u"2@08:00:00@18:00:00@40@True@", u"3@08:00:00@18:00:00@40@True@",
          u"4@08:00:00@18:00:00@40@True@", u"5@08:00:00@18:00:00@40@True@"})
      host.ProjectOptions().WorkDayTimeZones().Add(frame);
    const char16_t* const tasks[] = {u"Design", u"Build", u"Review", u"Support"};
    TTimeSheetCore sheet(host);
    TvrStringGrid& g = sheet.Grid();
    g.SetRowCount(1 + kRowsPerSheet);
    for (int s = 0; s < ASheets; ++s) {
      const TDateTime first = EncodeDate(2020, 1, 6) + 70.0 * s;
      for (int r = 0; r < kRowsPerSheet; ++r) {
        const TDateTime start = first + r / 8 + (8 + r % 8) / 24.0;
        g.SetCells(sheet.F_WS_Col_Start, r + 1, TimeSheet_DateTimeText(start));
        g.SetCells(sheet.F_WS_Col_End, r + 1, TimeSheet_DateTimeText(start + 50.0 / 1440));
        g.SetCells(sheet.F_WS_Col_Task, r + 1, tasks[r % 4]);
      }
      CalculateData(sheet, true, true);
      const String name = u"week." + IntToStr(1000 + s) + u".gtx";
      sheet.FContentLoadedDisk.clear();
      GtxSaveFile(sheet, host.ProjectOptions().ProjectFilesDirPathSlashed_Current() + name);
      selection.Add(name);
    }
  }

  // Drops the files' pages from the page cache, so that the next run reads them from the disk.
  void DropCache() const {
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path / "p")) {
      const int fd = ::open(entry.path().c_str(), O_RDONLY);
      if (fd < 0) continue;
      ::fdatasync(fd);
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      ::close(fd);
    }
  }

  bench::Scratch scratch;
  TFakeMessageBoxScope boxes;
  TFakePageHost host;
  TStringList selection;
};

// Made once per size and kept until the benchmarks end.
std::map<int, std::unique_ptr<Project>>& Projects() {
  static std::map<int, std::unique_ptr<Project>> projects;
  return projects;
}

Project& ProjectOf(int ASheets) {
  std::unique_ptr<Project>& project = Projects()[ASheets];
  if (!project) project = std::make_unique<Project>(ASheets);
  return *project;
}

template <class TPage>
void RunPage(benchmark::State& state) {
  Project& project = ProjectOf(int(state.range(0)));
  TPage page(project.host, nullptr, project.selection);
  for (auto _ : state) {
    state.PauseTiming();
    project.DropCache();
    state.ResumeTiming();
    page.UpdateShow();
  }
  state.counters["sheets"] = double(state.range(0));
  state.counters["rows"] = double(state.range(0) * kRowsPerSheet);
}

void BM_StatisticsTimeTotals(benchmark::State& state) { RunPage<TFrameStatisticsGeneralTimeTotals>(state); }
void BM_StatisticsAverageDays(benchmark::State& state) { RunPage<TFrameStatisticsAverageTimeDay>(state); }
void BM_BillingReport(benchmark::State& state) { RunPage<TFrameBillingTotals>(state); }

// Reading and calculating alone, without the chart or the report.
void BM_ReadSheetTotals(benchmark::State& state) {
  Project& project = ProjectOf(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    project.DropCache();
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReadSheetTotals(project.host, project.selection));
  }
}

BENCHMARK(BM_ReadSheetTotals)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatisticsTimeTotals)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatisticsAverageDays)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BillingReport)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const int result = hv::bench::RunSheetBenchmarks(argc, argv);
  // Before the services they replaced are torn down at exit.
  Projects().clear();
  return result;
}
