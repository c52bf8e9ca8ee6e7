#include "app/overview_sheets.h"

#include "app/page_host.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_file.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrComponents.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf.h"

#include <exception>

namespace hv {

namespace {

// Back to one empty data row and no totals, as a sheet without a file.
void EmptySheet(TTimeSheetCore& ASheet) {
  TvrStringGrid& grid = ASheet.Grid();
  grid.SetRowCount(grid.FixedRows() + 1);
  for (Integer c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, grid.FixedRows(), String());
  ASheet.WS_SumTotalsSheet().ClearAll();
}

String ErrorText(const std::exception& E) {
  if (const auto* own = dynamic_cast<const Exception*>(&E)) return own->Message();
  return Utf8ToUtf16(E.what());
}

}  // namespace

String SheetShownName(const String& AFileName) {
  return RemoveExtAfterLastDot(ExtractPathLastItem(AFileName, u'/', false, false, true, false));
}

TSheetTotalsList ReadSheetTotals(IPageHost& AHost, const TStrings& AFiles,
                                 const TSheetReadProgress& AProgress) {
  TSheetTotalsList sheets(size_t(AFiles.Count()));
  TTimeSheetCore scratch(AHost);
  const String folder = AHost.ProjectOptions().ProjectFilesDirPathSlashed_Current();
  for (Integer i = 0; i < AFiles.Count(); ++i) {
    TSheetTotalsRecord& record = sheets[size_t(i)];
    const String file = AFiles.Get(i);
    record.Name = SheetShownName(file);
    EmptySheet(scratch);
    const String path = folder + file;
    // The sheet loader takes a file that is not there for a new, empty sheet; here it is a sheet
    // the totals would leave out.
    if (!FileExists(path)) {
      record.ReadError = ProgramText(u"PageFileMissing", {{kPathVar, file}});
    } else {
      try {
        GtxLoadFile(scratch, path);
      } catch (const std::exception& E) {
        // A damaged file may have left part of its rows behind.
        EmptySheet(scratch);
        // Every sheet lies in the project's data folder: the reason names the file as the
        // reports do.
        record.ReadError = ReplaceInStr(ErrorText(E), path, file, rfReplaceAll);
      }
    }
    CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(scratch);
    const TSumTotalsSheet& totals = scratch.WS_SumTotalsSheet();
    record.Totals = totals.GetSumTotalsBySheet();
    const TStringList& tasks = totals.FByTaskList;
    record.Tasks.reserve(size_t(tasks.Count()));
    for (Integer t = 0; t < tasks.Count(); ++t) {
      const auto* task = static_cast<const TSumTotals*>(tasks.Objects(t));
      record.Tasks.push_back({tasks.Get(t), task->F_WS_TotalMs, task->F_WS_TotalMoney});
    }
    if (AProgress) AProgress(i + 1, AFiles.Count());
  }
  return sheets;
}

void LogSheetReadErrors(const TSheetTotalsList& ASheets) {
  TModuleShared* module = ModuleShared();
  TvrLogging* log = module ? module->vrLoggingProgram() : nullptr;
  if (!log) return;
  for (const TSheetTotalsRecord& sheet : ASheets)
    if (!sheet.ReadError.empty())
      log->Log(nullptr, nullptr, u"ReadSheetTotals", u"\"" + sheet.Name + u"\": " + sheet.ReadError);
}

}  // namespace hv
