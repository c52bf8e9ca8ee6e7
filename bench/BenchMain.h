#pragma once
// The shared start of the benchmark programs that need Qt widgets: an offscreen application object,
// then the program's own set-up, then the benchmarks.

#include "base/UvrSysDeclars.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <malloc.h>

namespace hv::bench {

// Large texts are allocated from the heap and kept there between iterations, so that the timings
// show the work measured rather than the first touch of fresh pages by the kernel.
inline void KeepLargeBlocksOnTheHeap() {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// SetUp runs once the application object exists.
template <typename SetUp>
int RunWithOffscreenApp(int argc, char** argv, SetUp&& setUp) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  setUp();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

inline int RunWithOffscreenApp(int argc, char** argv) {
  return RunWithOffscreenApp(argc, argv, [] {});
}

// The benches of whole time sheets: large blocks kept on the heap, US-like format settings and a
// fixed "now" (2026-01-05), so that every run formats and calculates the same texts.
inline int RunSheetBenchmarks(int argc, char** argv) {
  KeepLargeBlocksOnTheHeap();
  return RunWithOffscreenApp(argc, argv, [] {
    SetLibFormatSettings(UsFormatSettings());
    SetClock(std::make_unique<TFakeClock>(EncodeDate(2026, 1, 5)));
  });
}

}  // namespace hv::bench
