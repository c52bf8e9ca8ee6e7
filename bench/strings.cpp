/*
 * Times a UTF-16 to UTF-8 and back round trip over text mixing ASCII, accented Latin and a CJK
 * letter. Throughput counts two bytes per UTF-16 unit.
 */
#include "platform/rtl/Utf.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Utf8RoundTrip(benchmark::State& state) {
  std::u16string text;
  for (int i = 0; i < 100000; ++i) text += u"Zeit \u00E9t\u00E9 \u4E2D ";
  for (auto _ : state) benchmark::DoNotOptimize(hv::Utf8ToUtf16(hv::Utf16ToUtf8(text)));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_Utf8RoundTrip);

}  // namespace
