/*
 * Times searching, replacing and UTF-8 converting over about a megabyte of mixed UTF-16 text. All
 * benchmarks share one text, which is built on first use. Each reports throughput in bytes, so the
 * results compare across cases.
 */
#include "base/UvrSysStrXPAL.h"

#include <benchmark/benchmark.h>

namespace {

// About 1 MB of UTF-16 text mixing ASCII, accented letters, CJK and surrogate pairs.
const hv::String& MegabyteText() {
  // The static local runs the lambda once, on first call. The loop appends until the text's size
  // in bytes (two per unit) reaches 1 << 20 = 1048576.
  static const hv::String text = [] {
    hv::String t;
    while (t.size() * 2 < (1u << 20)) t += u"Zeit \u00E9t\u00E9 \u4E2D\u6587 \U0001F600 Projekt 42; ";
    return t;
  }();
  return text;
}

void BM_PosExInStr_NeedleAtEnd(benchmark::State& state) {
  // The needle is appended only at the end, so the search walks the whole megabyte before its
  // single match; it starts at position 1.
  const hv::String text = MegabyteText() + u"Abrechnung";
  for (auto _ : state) benchmark::DoNotOptimize(hv::PosExInStr(u"Abrechnung", text, 1, 0));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_PosExInStr_NeedleAtEnd);

void BM_PosExInStr_PairNeedle(benchmark::State& state) {
  // U+1F601 is D83D DE01 in UTF-16 and the text's U+1F600 is D83D DE00. Every emoji in the text
  // therefore matches the needle's first unit and fails on the second.
  const hv::String text = MegabyteText() + u"\U0001F601";
  for (auto _ : state) benchmark::DoNotOptimize(hv::PosExInStr(u"\U0001F601", text, 1, 0));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_PosExInStr_PairNeedle);

void BM_ReplaceInStr_All(benchmark::State& state) {
  const hv::String& text = MegabyteText();
  for (auto _ : state)
    benchmark::DoNotOptimize(hv::ReplaceInStr(text, u"Projekt", u"Vorhaben", hv::rfReplaceAll));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_ReplaceInStr_All);

void BM_ReplaceInStr_AllIgnoreCase(benchmark::State& state) {
  const hv::String& text = MegabyteText();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        hv::ReplaceInStr(text, u"PROJEKT", u"Vorhaben", hv::rfReplaceAll | hv::rfIgnoreCase));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_ReplaceInStr_AllIgnoreCase);

void BM_ConvertStrToUtf8Str(benchmark::State& state) {
  const hv::String& text = MegabyteText();
  for (auto _ : state) benchmark::DoNotOptimize(hv::ConvertStrToUtf8Str(text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_ConvertStrToUtf8Str);

void BM_ConvertUtf8StrToStr(benchmark::State& state) {
  const hv::ByteStr utf8 = hv::ConvertStrToUtf8Str(MegabyteText());
  for (auto _ : state) benchmark::DoNotOptimize(hv::ConvertUtf8StrToStr(utf8.bytes));
  // Unlike the others, this throughput counts UTF-8 bytes, the size of the input that is actually
  // read.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(BM_ConvertUtf8StrToStr);

}  // namespace
