/*
 * Times the formatting and parsing of 100,000 date-time values per pass: the values are built
 * once, formatted with German settings in one benchmark, and turned into US texts that the other
 * benchmark parses back.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kValues = 100000;

// Start times a few minutes apart over a couple of years, as a large time sheet holds them.
std::vector<hv::TDateTime> SampleValues() {
  std::vector<hv::TDateTime> values;
  values.reserve(kValues);
  const hv::TDateTime start = hv::EncodeDateTime(2023, 1, 1, 8, 0, 0, 0);
  // Each step adds 7 minutes plus i % 60 seconds; i = 61 lands 427 minutes and 1 second after the
  // start.
  for (int i = 0; i < kValues; ++i) values.push_back(start + i * (7.0 / 1440.0) + (i % 60) / 86400.0);
  return values;
}

void BM_FormatDateTime(benchmark::State& state) {
  const hv::TFormatSettings fs = hv::GermanFormatSettings();
  const auto values = SampleValues();
  for (auto _ : state)
    for (hv::TDateTime v : values) benchmark::DoNotOptimize(hv::FormatDateTime(u"ddddd tt", v, fs));
  state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
}
BENCHMARK(BM_FormatDateTime)->Unit(benchmark::kMillisecond);

void BM_StrToDateTime(benchmark::State& state) {
  const hv::TFormatSettings fs = hv::UsFormatSettings();
  std::vector<hv::String> texts;
  // The texts come from the same settings they are parsed with.
  for (hv::TDateTime v : SampleValues()) texts.push_back(hv::DateTimeToStr(v, fs));
  for (auto _ : state)
    for (const hv::String& t : texts) benchmark::DoNotOptimize(hv::StrToDateTime(t, fs));
  state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
}
BENCHMARK(BM_StrToDateTime)->Unit(benchmark::kMillisecond);

}  // namespace
