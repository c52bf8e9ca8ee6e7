#include "base/UvrIniFiles.h"
#include "base/UvrSysFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct Scratch {
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvbench-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// 5,000 lines: 50 sections of 99 keys, with their headers and blank lines.
hv::String SampleIni() {
  hv::String text;
  for (int s = 0; s < 50; ++s) {
    text += u"[frmWindow" + hv::IntToStr(s) + u"]\r\n";
    for (int k = 0; k < 99; ++k)
      text += u"sgData.Columns[\"col" + hv::IntToStr(k) + u"\"]=" + hv::IntToStr(s * 1000 + k) +
              u" C:/Users/Z\u00E9ro/Documents/Projekt \u00FCber/work.hvp\r\n";
  }
  return text;
}

void BM_IniLoad(benchmark::State& state) {
  Scratch dir;
  const hv::String file = hv::FromPath(dir.path / "options.ini");
  hv::SaveStrToFile_Utf8(file, SampleIni(), hv::fmSaveDefault, true);
  for (auto _ : state) {
    std::unique_ptr<hv::TMemIniFile> ini;
    hv::MemIniFile_CreateFromFile(ini, file, true);
    benchmark::DoNotOptimize(ini->ReadString(u"frmWindow49", u"sgData.Columns[\"col98\"]", u""));
  }
}

void BM_IniTidyAndSave(benchmark::State& state) {
  Scratch dir;
  const hv::String file = hv::FromPath(dir.path / "options.ini");
  hv::TMemIniFile ini;
  hv::MemIniFile_SetText(ini, SampleIni());
  for (auto _ : state) {
    hv::MemIniFile_TidyLayout(ini);
    if (!hv::SaveStrToFile_Utf8(file, hv::MemIniFile_GetText(ini), hv::fmSaveDefault, true))
      state.SkipWithError("cannot write");
  }
}

BENCHMARK(BM_IniLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniTidyAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
