// The main window's action refresh on a time sheet of 100 rows and of 100,000 rows: the idle pass
// (which runs whenever the event loop waits) and the full pass after a command or cell selection.
// The idle pass must not depend on the sheet's size.

#include "app/frame_timesheet.h"
#include "app/front_actions.h"
#include "app/front_commands.h"
#include "app/front_config_actions.h"
#include "app/front_flows.h"
#include "bench/BenchMain.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UKvrProjectsList.h"
#include "platform/rtl/StringList.h"

#include <QMenu>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace hv;

struct TFront {
  TFakePageHost host;
  TStringList recent;
  TFrontFlows flows{host, nullptr, u"/nonexistent/"};
  TFrontCommands commands{host, flows};
  TFrontActions actions{commands};
  TFrontMenus menus{actions};
  QMenu shown;
  std::unique_ptr<TMenuView> view;

  explicit TFront(int ARows) {
    ProjectsList_Init(8, false, &recent);
    flows.LoadProject({}, true);
    auto& sheet = dynamic_cast<TFrameTimeSheet&>(*flows.ActiveContentFrame());
    TvrStringGrid& grid = *sheet.sgTimeSheet();
    grid.SetRowCount(ARows + 1);
    for (int r = 1; r <= ARows; ++r) {
      grid.SetCells(sheet.Core().F_WS_Col_Start, r, u"3/4/2024 8:00:00 AM");
      grid.SetCells(sheet.Core().F_WS_Col_End, r, u"3/4/2024 9:00:00 AM");
    }
    grid.SetRow(1);
    view = std::make_unique<TMenuView>(menus.MainMenu(), shown);
  }

  void Refresh(bool AFromOnIdle) {
    FrontActions_Apply(actions, ConfigActions(FrontStateSnapshot_Build(flows, nullptr, AFromOnIdle)),
                       AFromOnIdle);
  }
};

void BM_RefreshActions(benchmark::State& state) {
  TFront front(int(state.range(0)));
  const bool idle = state.range(1) != 0;
  front.Refresh(false);
  for (auto _ : state) front.Refresh(idle);
  state.SetLabel(idle ? "idle pass" : "full pass");
}
BENCHMARK(BM_RefreshActions)
    ->Args({100, 1})
    ->Args({100000, 1})
    ->Args({100, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return hv::bench::RunWithOffscreenApp(argc, argv); }
