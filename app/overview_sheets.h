#pragma once
// The overview's chosen time sheets read from disk for its charts and its billing report: each
// file is loaded into one scratch sheet (emptied before every file), calculated quietly, and its
// totals and per-task totals are kept. A file that cannot be read (damaged, or gone since the
// folder was listed) counts as an empty sheet under its own name and carries the reader's reason,
// so that no bar or report line ever shows another sheet's rows and the reports can say which
// sheet they leave out.

#include "app/timesheet_core.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

#include <functional>
#include <vector>

namespace hv {

class IPageHost;

// One task of a sheet (or of all sheets): its text, the exact length of its periods in whole
// milliseconds (tasks merged over sheets add these) and its money.
struct TTasksDataRecord {
  String ID;
  Int64 UsedMs = 0;
  double Money = 0;
};
using TTasksDataArray = std::vector<TTasksDataRecord>;

// What the charts and the report take from one sheet.
struct TSheetTotalsRecord {
  String Name;            // the file name without the text from its last "."
  TSumTotals Totals;      // the sheet's totals of the quiet calculation
  TTasksDataArray Tasks;  // in the order of the sheet's task list
  String ReadError;       // the reader's reason; empty when the file was read
};
using TSheetTotalsList = std::vector<TSheetTotalsRecord>;

// Called after each file with the count read so far and the count of all files.
using TSheetReadProgress = std::function<void(Integer ADone, Integer ATotal)>;

// The shown name of a sheet file: its file name without the text from its last ".".
String SheetShownName(const String& AFileName);

// Reads the files (names relative to the project's current data folder) in the list's order.
TSheetTotalsList ReadSheetTotals(IPageHost& AHost, const TStrings& AFiles,
                                 const TSheetReadProgress& AProgress = {});

// Writes the read errors of the list into the program log (nothing without a program module).
void LogSheetReadErrors(const TSheetTotalsList& ASheets);

}  // namespace hv
