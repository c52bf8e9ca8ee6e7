/*
 * Times LoadTextFile_AutoDetect on about a megabyte of text saved four ways: UTF-8 with and
 * without a byte order mark, UTF-16, and ANSI. Run sets code page 1252, writes the sample into a
 * scratch directory through the given save function, and then loads it repeatedly. The throughput
 * is the file's size on disk, so each encoding is compared by the bytes it actually takes.
 */
#include "bench/BenchScratch.h"
#include "base/UvrSysFiles.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Utf.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using hv::bench::Scratch;

// About a megabyte of time-sheet-like text.
hv::String SampleText(bool ansiOnly) {
  // The accented letters in this line all exist in code page 1252, so the ANSI sample can hold it
  // unchanged.
  hv::String line = u"2014-05-06\t08:00:00\t12:30:00\tCaf\u00E9 r\u00E9sum\u00E9 review, \u00FCber alles";
  // Cyrillic, Japanese and a surrogate pair cannot be written in code page 1252, so they are left
  // out of the ANSI sample.
  if (!ansiOnly) line += u" \u041F\u0440\u0438\u0432\u0435\u0442 \u65E5\u672C\u8A9E \U0001F389";
  hv::String text;
  while (text.size() < 500000) text += line + u"\r\n";
  return text;
}

void Run(benchmark::State& state, bool (*save)(const hv::String&, const hv::String&), bool ansiOnly) {
  // The ANSI saver and the detector must use the same code page, so it is set before anything is
  // written.
  hv::SetSysAnsiCodePage(1252);
  Scratch dir;
  const hv::String file = dir.File("sample.txt");
  const hv::String text = SampleText(ansiOnly);
  // After SkipWithError the benchmark loop does not run, so a failed save produces no timings.
  if (!save(file, text)) state.SkipWithError("cannot write the sample");
  for (auto _ : state) benchmark::DoNotOptimize(hv::LoadTextFile_AutoDetect(file));
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(std::filesystem::file_size(hv::ToPath(file))));
}

void BM_AutoDetect_Utf8WithoutMark(benchmark::State& state) {
  Run(
      state,
      [](const hv::String& f, const hv::String& t) {
        return hv::SaveStrToFile_Utf8(f, t, hv::fmSaveDefault, false);
      },
      false);
}
void BM_AutoDetect_Utf8WithMark(benchmark::State& state) {
  Run(
      state,
      [](const hv::String& f, const hv::String& t) {
        return hv::SaveStrToFile_Utf8(f, t, hv::fmSaveDefault, true);
      },
      false);
}
void BM_AutoDetect_Utf16WithoutMark(benchmark::State& state) {
  Run(
      state, [](const hv::String& f, const hv::String& t) { return hv::SaveStrToFile_Unicode(f, t); }, false);
}
void BM_AutoDetect_Ansi(benchmark::State& state) {
  Run(
      state, [](const hv::String& f, const hv::String& t) { return hv::SaveStrToFile_Ansi(f, t); }, true);
}

BENCHMARK(BM_AutoDetect_Utf8WithoutMark);
BENCHMARK(BM_AutoDetect_Utf8WithMark);
BENCHMARK(BM_AutoDetect_Utf16WithoutMark);
BENCHMARK(BM_AutoDetect_Ansi);

}  // namespace
