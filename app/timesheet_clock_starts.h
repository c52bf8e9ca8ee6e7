#pragma once
// The moments the clock read when it wrote the starts of running periods. A cell keeps only the
// wall-clock time, which in the hour the clocks repeat after going back does not tell which pass it
// was read in; the moment kept for a start does, for as long as a running row holds that start.
//
// A start belongs to the running row that holds it, and such a row lives in an open sheet and in
// each file the sheet was written to. So a start is kept for the open sheet the clock wrote it
// into, and for each file that holds it: writing a sheet gives its file the sheet's starts (the
// running rows as written), reading a file gives the sheet the file's. A sheet closed unsaved thus
// loses only the starts that no file holds; a sheet written under a new name takes its starts
// along. Nothing is kept beyond the program's run.

#include "app/timesheet_periods.h"
#include "platform/rtl/RtlTypes.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hv {

class TTimeSheetCore;

class TTimeSheetClockStarts {
 public:
  // The clock wrote the start AStartMs (wall-clock milliseconds) into the sheet, the zone's offset
  // from universal time being AOffsetSec; it takes the place of one kept at the same time before.
  void Keep(const TTimeSheetCore& ASheet, Int64 AStartMs, Integer AOffsetSec);
  // The offset kept for the sheet's start; none for a start the clock did not write into it.
  std::optional<Integer> OffsetOf(const TTimeSheetCore& ASheet, Int64 AStartMs) const;
  // The start no longer runs in the sheet (its row was stopped).
  void Forget(const TTimeSheetCore& ASheet, Int64 AStartMs);
  // Of the sheet's starts only those in ARunning, the starts its running rows hold, stay.
  void KeepOnly(const TTimeSheetCore& ASheet, const std::unordered_set<Int64>& ARunning);
  bool HoldsAny(const TTimeSheetCore& ASheet) const;

  // The sheet was read from AFile: it holds the file's starts, and only those.
  void SheetRead(const TTimeSheetCore& ASheet, const String& AFile);
  // The sheet was written to AFile: the file holds the sheet's starts, and only those.
  void SheetWritten(const TTimeSheetCore& ASheet, const String& AFile);
  // AFile no longer exists; its starts go with it.
  void FileGone(const String& AFile);
  // The sheet closed; the files it was written to keep their starts.
  void SheetClosed(const TTimeSheetCore& ASheet);

 private:
  struct TKept {
    Int64 StartMs = 0;
    Integer OffsetSec = 0;
  };
  std::unordered_map<const TTimeSheetCore*, std::vector<TKept>> FBySheet;
  std::unordered_map<String, std::vector<TKept>> FByFile;
};

// The program's kept starts.
TTimeSheetClockStarts& TimeSheet_ClockStarts();

// Where the clock ends a running period of the sheet that starts at AStart (TimeSheet_ClockEnd):
// at the moment kept for that start, else as the start's cell reads.
TTimeSheetClockEnd TimeSheet_SheetClockEnd(const TTimeSheetCore& ASheet, TDateTime AStart);

}  // namespace hv
