/*
 * Keeps, for each open sheet (keyed by its address) and for each file (keyed by path), the list of
 * running starts with the zone offset the clock saw when it wrote them. Keep, Forget and KeepOnly
 * change a sheet's list. SheetWritten copies a sheet's list to a file, and SheetRead copies a
 * file's list back to a sheet. OffsetOf, and through it TimeSheet_SheetClockEnd, reads a sheet's
 * list.
 */
#include "app/timesheet_clock_starts.h"

#include <algorithm>

namespace hv {

void TTimeSheetClockStarts::Keep(const TTimeSheetCore& ASheet, Int64 AStartMs, Integer AOffsetSec) {
  // Removing first leaves at most one entry per start in a sheet's list, so OffsetOf's first match
  // is the only one.
  Forget(ASheet, AStartMs);
  FBySheet[&ASheet].push_back({AStartMs, AOffsetSec});
}

std::optional<Integer> TTimeSheetClockStarts::OffsetOf(const TTimeSheetCore& ASheet, Int64 AStartMs) const {
  const auto sheet = FBySheet.find(&ASheet);
  if (sheet == FBySheet.end()) return std::nullopt;
  const auto it = std::find_if(sheet->second.begin(), sheet->second.end(),
                               [AStartMs](const TKept& AKept) { return AKept.StartMs == AStartMs; });
  return it != sheet->second.end() ? std::optional<Integer>(it->OffsetSec) : std::nullopt;
}

void TTimeSheetClockStarts::Forget(const TTimeSheetCore& ASheet, Int64 AStartMs) {
  const auto sheet = FBySheet.find(&ASheet);
  if (sheet == FBySheet.end()) return;
  std::erase_if(sheet->second, [AStartMs](const TKept& AKept) { return AKept.StartMs == AStartMs; });
  // An emptied list is dropped, so HoldsAny is true only while some start is kept.
  if (sheet->second.empty()) FBySheet.erase(sheet);
}

void TTimeSheetClockStarts::KeepOnly(const TTimeSheetCore& ASheet,
                                     const std::unordered_set<Int64>& ARunning) {
  const auto sheet = FBySheet.find(&ASheet);
  if (sheet == FBySheet.end()) return;
  // For example, a kept start 1000 that is missing from ARunning is dropped, whatever its offset.
  std::erase_if(sheet->second, [&ARunning](const TKept& AKept) { return !ARunning.contains(AKept.StartMs); });
  if (sheet->second.empty()) FBySheet.erase(sheet);
}

bool TTimeSheetClockStarts::HoldsAny(const TTimeSheetCore& ASheet) const {
  return FBySheet.contains(&ASheet);
}

void TTimeSheetClockStarts::SheetRead(const TTimeSheetCore& ASheet, const String& AFile) {
  const auto file = FByFile.find(AFile);
  if (file != FByFile.end())
    FBySheet[&ASheet] = file->second;
  else
    FBySheet.erase(&ASheet);
}

void TTimeSheetClockStarts::SheetWritten(const TTimeSheetCore& ASheet, const String& AFile) {
  const auto sheet = FBySheet.find(&ASheet);
  if (sheet != FBySheet.end())
    FByFile[AFile] = sheet->second;
  else
    FByFile.erase(AFile);
}

void TTimeSheetClockStarts::FileGone(const String& AFile) { FByFile.erase(AFile); }

// Sheets are keyed by address, so this must run before the address can serve another sheet; the
// core's destructor calls it.
void TTimeSheetClockStarts::SheetClosed(const TTimeSheetCore& ASheet) { FBySheet.erase(&ASheet); }

TTimeSheetClockStarts& TimeSheet_ClockStarts() {
  // A function-local static, built on the first call, is the one store the whole program shares.
  static TTimeSheetClockStarts starts;
  return starts;
}

TTimeSheetClockEnd TimeSheet_SheetClockEnd(const TTimeSheetCore& ASheet, TDateTime AStart) {
  // A start with nothing kept passes an empty offset to TimeSheet_ClockEnd.
  return TimeSheet_ClockEnd(AStart, TimeSheet_ClockStarts().OffsetOf(ASheet, TimeSheet_WallMs(AStart)));
}

}  // namespace hv
