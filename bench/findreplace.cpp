// Replacing throughout a memo and a rich edit with the replace-all option set and no question:
// 256 KB and 1 MB of text with about 3,000 matches per megabyte.

#include "bench/BenchMain.h"
#include "gui/controls/CvrMemo.h"
#include "gui/controls/UvrActions.h"
#include "gui/controls/UvrRichEdit.h"
#include "platform/ui/FindReplaceDialog.h"
#include "platform/ui/PlainTextAccess.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hv;

// Lines of notes; every seventh line names the project once, in changing letter case.
String NotesText(int AChars) {
  const char16_t* const lines[] = {u"Monday: reviewed the draft with the team and noted open points.\r\n",
                                   u"Called the client about the schedule; next call on Thursday.\r\n",
                                   u"Fixed two faults in the import and wrote the release notes.\r\n"};
  String text;
  text.reserve(size_t(AChars) + 128);
  for (int i = 0; int(text.size()) < AChars; ++i) {
    text += lines[i % 3];
    if (i % 7 == 0) text += i % 2 ? u"Project Vantage: budget checked.\r\n" : u"project VANTAGE meeting.\r\n";
  }
  text.resize(size_t(AChars));
  return text;
}

template <typename TEdit>
void BM_ReplaceAll(benchmark::State& state) {
  QWidget parent;
  parent.resize(600, 400);
  TEdit edit(&parent);
  const String text = NotesText(int(state.range(0)));
  TReplaceDialog dlg;
  dlg.SetFindText(u"project vantage");
  dlg.SetReplaceText(u"Project Westbrook");
  dlg.SetReplaceAll(true);
  for (auto _ : state) {
    state.PauseTiming();
    edit.SetText(text);
    PlainText_SetSel(edit, 0, 0);
    state.ResumeTiming();
    Edit_Replace(&edit, dlg);
  }
  state.counters["matches"] = double(CountSubStrInStr_IgnoreCase(text, u"project vantage"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplaceAll<TvrMemo>)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll<TvrRichEdit>)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return hv::bench::RunWithOffscreenApp(argc, argv); }
