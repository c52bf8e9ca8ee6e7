#pragma once
// The shared start of the benchmark programs that need Qt widgets: an offscreen application object,
// then the program's own set-up, then the benchmarks.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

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

}  // namespace hv::bench
