#pragma once
// The time-sheet file (".gtx"): the grid's XML text followed by a trailer of XML comments that
// carries the format version, UTF-8 with a byte-order mark, and beside it its twin: the same text
// in the system ANSI code page without a mark, named after it with ".old" appended (not a backup:
// readers of earlier versions read the twin, and its presence tells that a main file without a
// mark is UTF-8). Files of every earlier version are read:
//
//   "1.05"   no trailer markers; start and end in the display form of the writer's locale
//   "1.06"   both markers, no version comment; values as 1.05
//   "1.07"+  a version comment (empty value = "1.07"); start and end as "yyyy-mm-dd hh:mm:ss"
//   before "1.15" the sheet had 8 columns: start, end, used, dayused, money, daymoney, task,
//   comment (date, units and units-per-day did not exist)
//
// In the current version the start and end cells of data rows also carry their value as an
// 8-byte TDateTime in the cell's data block.

#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class TTimeSheetCore;
class TvrMemoryStream;

inline constexpr StringView kGtxExtension = u".gtx";
inline constexpr StringView kGtxAnsiTwinSuffix = u".old";
inline constexpr StringView kGtxMarkerBegin = u"<!--VRHV_DATA_BEGIN_MARKER-->";
inline constexpr StringView kGtxMarkerEnd = u"<!--VRHV_DATA_END_MARKER-->";
inline constexpr StringView kGtxVersionVar = u"<!--VAR:Version=";

// CR LF, the begin marker, CR LF, the version comment of this version, CR LF, the end marker, CR LF.
String GtxTrailer();
// What a sheet's file held when it was last loaded or saved: the length of its bytes and a 64-bit
// hash of them, so that a save tells a change made on disk in between without keeping the old
// text or reading and decoding the file again. Bytes may be added in pieces of any size; a
// missing file is the default. An empty file is not a missing one: its stamp is marked present.
class TGtxDiskStamp {
 public:
  void Add(std::string_view ABytes);
  void MarkPresent() { FPresent = true; }
  bool operator==(const TGtxDiskStamp&) const = default;

 private:
  bool FPresent = false;
  uint64_t FSize = 0;
  uint64_t FHash = 0;
  uint64_t FPending = 0;  // the bytes of a word not yet complete, first byte lowest
};
// The stamp of the file at APath, read in pieces; no bytes when it is missing. Raises EFOpenError
// when it is there but cannot be read.
TGtxDiskStamp GtxDiskStampOfFile(const String& APath);

// The version a file text was written with ("1.05", "1.06", "1.07" or the comment's value when
// higher).
String GtxVersionOfText(const String& AText);
// The text of the sheet file at APath: decoded by its byte-order mark or shape; without either,
// as ANSI when no ".old" twin lies beside it and as UTF-8 when one does. Empty when missing.
// AText receives the text (emptied first), ABytes the bytes as read (their room is used again)
// and AStamp their stamp.
void GtxReadDiskText(const String& APath, std::string& ABytes, String& AText, TGtxDiskStamp& AStamp);

// How the cells of a file of one version are read.
struct TGtxReadRules {
  bool Active = false;           // the version is known; without one, cells stay as read
  bool ShiftOldColumns = false;  // before "1.15": the 8-column layout
  bool InvariantDates = false;   // "1.07" and later: start and end in the invariant form
};
TGtxReadRules GtxReadRules(const String& AVersion);

// The cell hooks. Saving: the start and end cells of data rows are written in the invariant
// form with their value in the data block; a text that cannot be read as a date-time is written
// as it stands. Loading: the column of an old 8-column file is shifted to its current index, and
// start and end of a "1.07"+ file that hold a whole stored date-time are turned into the display
// form; any other text stays as stored.
void GtxSaveCell(const TTimeSheetCore& ASheet, Integer ACol, Integer ARow, TvrMemoryStream& AData,
                 String& AValue);
void GtxLoadCell(const TTimeSheetCore& ASheet, const TGtxReadRules& ARules, Integer& ACol, String& AValue);

// The file text of the sheet as it is now, the grid's XML and the trailer, into AText (its room
// is used again).
void GtxBuildText(TTimeSheetCore& ASheet, String& AText);

// Loads the file into the sheet: the grid, the text on disk, the version and the clock's starts
// kept for the file (TTimeSheetClockStarts). A sheet read from a version before "1.07" (or from no
// file) counts as changed, so that the next save rewrites it. A damaged file raises and leaves the
// grid as it was.
void GtxLoadFile(TTimeSheetCore& ASheet, const String& APath);
// Takes another sheet's file text into the sheet, read by that text's own version (a grid that
// names its columns but has no trailer, as the sheet's XML export writes it, by this version's);
// the sheet's own version and disk text stay. A text without a grid raises
// EvrValueOutOfValidRangeError and leaves the sheet as it was.
void GtxImportText(TTimeSheetCore& ASheet, const String& AText);

// Writes the sheet to APath when its text differs from the disk: first APath (UTF-8 with byte-
// order mark), then its ".old" twin (ANSI), each once; the file's backup is renewed just before
// it is written over, never when it stays as it is. When the file changed on disk since it was
// loaded or saved, or its file read or written then is gone, the user is asked first; a backup
// that cannot be written leaves the file as it is and is told. True when the sheet counts as saved (also when
// nothing needed writing); false after No or when a write failed: the sheet then stays changed and
// a failed file is left whole. A file that holds the sheet's text afterwards keeps the clock's
// starts of the sheet's running rows.
bool GtxSaveFile(TTimeSheetCore& ASheet, const String& APath);

}  // namespace hv
