/*
 * Times reading a 5,000-line INI text from a UTF-8 file, and tidying it and writing it back, each
 * inside its own scratch folder that is removed when the benchmark ends.
 */
#include "bench/BenchScratch.h"
#include "base/UvrIniFiles.h"
#include "base/UvrSysFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using hv::bench::Scratch;

// 5,000 lines: 50 sections of 99 keys, with their headers and blank lines.
hv::String SampleIni() {
  hv::String text;
  for (int s = 0; s < 50; ++s) {
    // 50 headers and 50 × 99 key lines make the 5,000 lines.
    text += u"[frmWindow" + hv::IntToStr(s) + u"]\r\n";
    for (int k = 0; k < 99; ++k)
      text += u"sgData.Columns[\"col" + hv::IntToStr(k) + u"\"]=" + hv::IntToStr(s * 1000 + k) +
              u" C:/Users/Z\u00E9ro/Documents/Projekt \u00FCber/work.hvp\r\n";
  }
  return text;
}

void BM_IniLoad(benchmark::State& state) {
  Scratch dir;
  const hv::String file = dir.File("options.ini");
  // Written once before the loop, so each pass times only creating the object from the file.
  hv::SaveStrToFile_Utf8(file, SampleIni(), hv::fmSaveDefault, true);
  for (auto _ : state) {
    std::unique_ptr<hv::TMemIniFile> ini;
    hv::MemIniFile_CreateFromFile(ini, file, true);
    // Reads the last key of the last section.
    benchmark::DoNotOptimize(ini->ReadString(u"frmWindow49", u"sgData.Columns[\"col98\"]", u""));
  }
}

void BM_IniTidyAndSave(benchmark::State& state) {
  Scratch dir;
  const hv::String file = dir.File("options.ini");
  hv::TMemIniFile ini;
  hv::MemIniFile_SetText(ini, SampleIni());
  for (auto _ : state) {
    hv::MemIniFile_TidyLayout(ini);
    // A failed write marks the run as an error.
    if (!hv::SaveStrToFile_Utf8(file, hv::MemIniFile_GetText(ini), hv::fmSaveDefault, true))
      state.SkipWithError("cannot write");
  }
}

BENCHMARK(BM_IniLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniTidyAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
