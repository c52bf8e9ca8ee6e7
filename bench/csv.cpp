// The delimited-text reader and writer on a time-sheet-sized matrix: 10,000 rows of 11 columns.

#include "base/UvrSysStrCSV.h"
#include "platform/rtl/SysUtils.h"

#include <benchmark/benchmark.h>

namespace {

using hv::String;

// Builds one caption row and `rows` data rows of 11 cells; the reserve covers all rows + 1 up
// front.
hv::TvrDynTypeStringStringArray MakeSheet(int rows) {
  hv::TvrDynTypeStringStringArray m;
  m.reserve(static_cast<size_t>(rows) + 1);
  m.push_back({u"Date", u"Start", u"End", u"Used", u"Day used", u"Hours", u"Day hours", u"Money",
               u"Day money", u"Task", u"Comment"});
  for (int i = 0; i < rows; ++i) {
    const String n = hv::IntToStr(i);
    // Some cells hold a delimiter, a quote or a line break, as real comments do.
    String comment = u"Call with client " + n;
    // Of 10,000 rows, 1,429 (i = 0, 7, 14, ...) gain a semicolon, a comma and quotes, and 770 gain
    // a line break; rows 0 and 91 get both.
    if (i % 7 == 0) comment += u"; follow-up, \"urgent\"";
    if (i % 13 == 0) comment += u"\nsecond line";
    m.push_back({u"2024-03-" + hv::IntToStr(i % 28 + 10), u"08:30:00", u"17:15:00", u"08:45:00", u"08:45:00",
                 u"8.75", u"8.75", u"612.50", u"612.50", u"Project " + hv::IntToStr(i % 17), comment});
  }
  return m;
}

void BM_SaveCsv(benchmark::State& state) {
  const auto sheet = MakeSheet(10000);
  // The benchmark argument picks the delimiter: comma, semicolon or tab.
  const hv::Char delimiter = static_cast<hv::Char>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    String text = hv::SaveStrMatrixToCSVStr(sheet, delimiter, false);
    // Two bytes per code unit; every pass yields the same text, so the last size stands for all
    // passes.
    bytes = text.size() * 2;
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_SaveCsv)->Arg(',')->Arg(';')->Arg('\t')->Unit(benchmark::kMillisecond);

void BM_LoadCsv(benchmark::State& state) {
  // The input is made once, outside the loop, so only the parsing is timed.
  const String text =
      hv::SaveStrMatrixToCSVStr(MakeSheet(10000), static_cast<hv::Char>(state.range(0)), true);
  for (auto _ : state) benchmark::DoNotOptimize(hv::LoadStrMatrixFromCSVStr(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_LoadCsv)->Arg(',')->Arg(';')->Arg('\t')->Unit(benchmark::kMillisecond);

}  // namespace
