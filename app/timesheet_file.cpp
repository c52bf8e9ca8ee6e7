#include "app/timesheet_file.h"

#include "app/frame_ancestor.h"
#include "app/page_host.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_clock_starts.h"
#include "app/timesheet_core.h"
#include "base/UvrDateTime.h"
#include "base/UvrStreams.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <utility>

namespace hv {

namespace {

constexpr StringView kVersionFirst = u"1.05";
constexpr StringView kVersionMarkers = u"1.06";
constexpr StringView kVersionInvariant = u"1.07";
constexpr StringView kVersionElevenCols = u"1.15";

// The markers in lower case; files may hold them in any letter case.
constexpr StringView kLowerMarkerBegin = u"<!--vrhv_data_begin_marker-->";
constexpr StringView kLowerMarkerEnd = u"<!--vrhv_data_end_marker-->";
constexpr StringView kLowerVersionVar = u"<!--var:version=";
constexpr StringView kLowerGridOpen = u"<grid>";
constexpr StringView kLowerColsOpen = u"<cols>";

// Whether ALowerNeedle (ASCII, lower case, starting with "<") stands at APos, ASCII letters
// compared without case. The whole text is never copied to lower case: it may be large.
bool SameNoCaseAt(StringView AText, size_t APos, StringView ALowerNeedle) {
  if (AText.size() - APos < ALowerNeedle.size()) return false;
  for (size_t i = 0; i < ALowerNeedle.size(); ++i) {
    Char c = AText[APos + i];
    if (c >= u'A' && c <= u'Z') c = Char(c + 32);
    if (c != ALowerNeedle[i]) return false;
  }
  return true;
}

size_t FindNoCase(StringView AText, StringView ALowerNeedle, size_t AFrom) {
  for (size_t p = AText.find(u'<', AFrom); p != StringView::npos; p = AText.find(u'<', p + 1))
    if (SameNoCaseAt(AText, p, ALowerNeedle)) return p;
  return StringView::npos;
}

// The last occurrence that starts at ANotBefore or later.
size_t RFindNoCase(StringView AText, StringView ALowerNeedle, size_t ANotBefore) {
  for (size_t p = AText.rfind(u'<'); p != StringView::npos && p >= ANotBefore;
       p = p == 0 ? StringView::npos : AText.rfind(u'<', p - 1))
    if (SameNoCaseAt(AText, p, ALowerNeedle)) return p;
  return StringView::npos;
}

// CompareVersionStr answers 0 for lower.
bool VersionBelow(const String& AVersion, StringView ATest) {
  return CompareVersionStr(AVersion, String(ATest)) == 0;
}

// The version whose layout AText's grid has. A grid without the whole trailer counts as the first
// version, unless it names its columns: only the eleven-column layout does. Such a grid is the
// sheet's own XML export, which carries no trailer, or a file cut short after its grid, whose cells
// would otherwise be moved as in the old layouts and written back moved at the next save.
String GtxVersionOfGrid(const String& AText) {
  String version = GtxVersionOfText(AText);
  if (version == kVersionFirst && FindNoCase(AText, kLowerColsOpen, 0) != StringView::npos)
    version = String(ProgramVersionConst);
  return version;
}

// Loads AText into the sheet's grid with the cell hook reading cells as AVersion wrote them. The
// grid keeps its eleven columns whatever the text held.
void LoadGridText(TTimeSheetCore& ASheet, const String& AText, const String& AVersion) {
  TvrStringGrid& grid = ASheet.Grid();
  const TGtxReadRules rules = GtxReadRules(AVersion);
  {
    const TScopeExit restore{[&grid, own = grid.OnLoadCell] { grid.OnLoadCell = own; }};
    grid.OnLoadCell = [&ASheet, &rules](TvrStringGrid*, Integer& ACol, Integer&, const String&,
                                        TvrMemoryStream&,
                                        String& AValue) { GtxLoadCell(ASheet, rules, ACol, AValue); };
    grid.VRX_LoadFromXMLStr(AText);
  }
  grid.SetColCount(grid.VRX_Columns().Count());
  // The sheet's own layout, whatever the file held: its caption row, no fixed column, and a row
  // to type into, as a new sheet has.
  if (grid.RowCount() < 2) grid.SetRowCount(2);
  if (grid.FixedRows() != 1) grid.SetFixedRows(1);
  if (grid.FixedCols() != 0) grid.SetFixedCols(0);
}

// The file's bytes and text while a sheet is loaded or saved, kept from one load or save to the
// next: a sheet of 100,000 rows makes a file of 45 MB and a text of 90 MB, and memory of that size
// fresh from the system costs more to touch the first time than the work done in it. A load or
// save that starts while another holds them (under a modal question of its) gets its own.
class TGtxBuffers {
 public:
  TGtxBuffers() : FShared(!Kept().InUse) {
    if (FShared) Kept().InUse = true;
  }
  ~TGtxBuffers() {
    if (!FShared) return;
    Kept().Bytes.clear();
    Kept().Text.clear();
    Kept().InUse = false;
  }
  TGtxBuffers(const TGtxBuffers&) = delete;
  TGtxBuffers& operator=(const TGtxBuffers&) = delete;

  std::string& Bytes() { return FShared ? Kept().Bytes : FOwn.Bytes; }
  String& Text() { return FShared ? Kept().Text : FOwn.Text; }

 private:
  struct TSet {
    std::string Bytes;
    String Text;
    bool InUse = false;
  };
  static TSet& Kept() {
    static thread_local TSet set;
    return set;
  }
  const bool FShared;
  TSet FOwn;
};

// The stamp of the UTF-8 file that SaveStrToFile_Utf8 makes of AText with a byte-order mark,
// taken from the encoded pieces without a buffer of the whole.
TGtxDiskStamp Utf8FileStamp(const String& AText) {
  TGtxDiskStamp stamp;
  stamp.MarkPresent();
  if (AText.empty() || AText.front() != u'\uFEFF') stamp.Add("\xEF\xBB\xBF");
  const TGtxDiskStamp mark = stamp;
  if (EncodeUtf8Pieces(AText, [&stamp](std::string_view APiece) {
        stamp.Add(APiece);
        return true;
      }))
    return stamp;
  // A text the standard encoder refuses is written as the own encoder makes it.
  std::string bytes;
  AppendStrAsUtf8(bytes, AText);
  stamp = mark;
  stamp.Add(bytes);
  return stamp;
}

// The file holds the sheet's rows as they are now.
void SheetWritten(TTimeSheetCore& ASheet, const String& APath, const TGtxDiskStamp& AStamp) {
  ASheet.FDiskStamp = AStamp;
  ASheet.FDiskPath = APath;
  TimeSheet_ForgetClockStartsNotRunning(ASheet);
  TimeSheet_ClockStarts().SheetWritten(ASheet, APath);
}

}  // namespace

void TGtxDiskStamp::Add(std::string_view ABytes) {
  const auto mix = [this](uint64_t AWord) {
    FHash = std::rotl((FHash ^ AWord) * 0x9E3779B97F4A7C15ull, 29) * 0xBF58476D1CE4E5B9ull;
  };
  const auto* p = reinterpret_cast<const unsigned char*>(ABytes.data());
  const unsigned char* const end = p + ABytes.size();
  // Whole words only once their eight bytes are there, so that the pieces' sizes never matter.
  for (; p < end && FSize % 8 != 0; ++p, ++FSize) {
    FPending |= uint64_t(*p) << (8 * (FSize % 8));
    if (FSize % 8 == 7) {
      mix(FPending);
      FPending = 0;
    }
  }
  for (; end - p >= 8; p += 8, FSize += 8) {
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= uint64_t(p[i]) << (8 * i);
    mix(word);
  }
  for (; p < end; ++p, ++FSize) FPending |= uint64_t(*p) << (8 * (FSize % 8));
}

TGtxDiskStamp GtxDiskStampOfFile(const String& APath) {
  TGtxDiskStamp stamp;
  if (!ReadFilePieces(APath, [&stamp](std::string_view APiece) { stamp.Add(APiece); })) {
    // A file that is there but cannot be read must not pass for a missing one.
    if (PathExists(APath)) throw EFOpenError(LastFileError());
    return TGtxDiskStamp();
  }
  stamp.MarkPresent();
  return stamp;
}

String GtxTrailer() {
  return u"\r\n" + String(kGtxMarkerBegin) + u"\r\n" + String(kGtxVersionVar) + String(ProgramVersionConst) +
         u"-->\r\n" + String(kGtxMarkerEnd) + u"\r\n";
}

String GtxVersionOfText(const String& AText) {
  const StringView text(AText);
  const size_t begin = FindNoCase(text, kLowerMarkerBegin, 0);
  if (begin == StringView::npos) return String(kVersionFirst);
  const size_t from = begin + kLowerMarkerBegin.size();
  const size_t end = RFindNoCase(text, kLowerMarkerEnd, from);
  if (end == StringView::npos) return String(kVersionFirst);
  const StringView trailer = text.substr(from, end - from);
  String version = GetHigherVersionStr(String(kVersionFirst), String(kVersionMarkers));
  const size_t var = FindNoCase(trailer, kLowerVersionVar, 0);
  if (var == StringView::npos) return version;
  const size_t valueAt = var + kLowerVersionVar.size();
  const size_t close = trailer.find(u"-->", valueAt);
  if (close == StringView::npos) return version;
  version = String(kVersionInvariant);
  const String value(trailer.substr(valueAt, close - valueAt));
  return value.empty() ? version : GetHigherVersionStr(version, value);
}

void GtxReadDiskText(const String& APath, std::string& ABytes, String& AText, TGtxDiskStamp& AStamp) {
  AStamp = TGtxDiskStamp();
  AText.clear();
  const bool twin = FileExists(APath + String(kGtxAnsiTwinSuffix));
  if (twin && !FileExists(APath)) return;
  // Files of this program start with the UTF-8 mark. Their bytes are decoded where they were read,
  // as the general loader would decode them but without its copies of the whole file on the way:
  // for a large sheet those copies cost more than the decoding.
  if (!ReadFileBytes(APath, ABytes)) {
    // A file that is there but cannot be read must not pass for a missing one: the sheet would
    // load empty and its next save would replace the file.
    if (PathExists(APath)) throw EFOpenError(LastFileError());
    return;
  }
  AStamp.MarkPresent();
  AStamp.Add(ABytes);
  if (ABytes.starts_with("\xEF\xBB\xBF"))
    ConvertUtf8StrToStr(std::string_view(ABytes).substr(3), AText);
  else
    AText = LoadTextFile_AutoDetect(APath, twin ? LoadTextFile_Utf8 : LoadTextFile_Ansi);
}

void GtxSaveCell(const TTimeSheetCore& ASheet, Integer ACol, Integer ARow, TvrMemoryStream& AData,
                 String& AValue) {
  if (ARow < ASheet.Grid().FixedRows() || (ACol != ASheet.F_WS_Col_Start && ACol != ASheet.F_WS_Col_End))
    return;
  if (TrimStr(AValue).empty()) {
    AValue.clear();
    return;
  }
  const TDateTime value = TimeSheet_ReadDateTime(AValue);
  // A text that is no date-time is the user's and is kept as it stands.
  if (value == 0) return;
  String invariant = DateTimeToStr_Invariant(0, value);
  if (invariant.empty()) return;
  AValue = std::move(invariant);
  StreamWrite_Double(AData, value);
}

TGtxReadRules GtxReadRules(const String& AVersion) {
  TGtxReadRules rules;
  rules.Active = !AVersion.empty();
  rules.ShiftOldColumns = rules.Active && VersionBelow(AVersion, kVersionElevenCols);
  rules.InvariantDates = rules.Active && !VersionBelow(AVersion, kVersionInvariant);
  return rules;
}

void GtxLoadCell(const TTimeSheetCore& ASheet, const TGtxReadRules& ARules, Integer& ACol, String& AValue) {
  if (!ARules.Active) return;
  if (ARules.ShiftOldColumns && ACol >= 0) {
    ++ACol;
    if (ACol >= 5) ACol += 2;
  }
  if ((ACol != ASheet.F_WS_Col_Start && ACol != ASheet.F_WS_Col_End) || !ARules.InvariantDates ||
      AValue.empty())
    return;
  // Only a whole stored date-time is shown in the locale's form; any other text (the user's, which
  // the save kept as it stood) stays exactly as stored.
  const TDateTime value = StrToDateTime_Invariant(AValue, dtkDateTime);
  if (value != 0) AValue = TimeSheet_DateTimeText(value);
}

void GtxBuildText(TTimeSheetCore& ASheet, String& AText) {
  ASheet.Grid().VRX_SaveToXMLStr(AText);
  AText += GtxTrailer();
}

void GtxLoadFile(TTimeSheetCore& ASheet, const String& APath) {
  TGtxBuffers buffers;
  TGtxDiskStamp stamp;
  GtxReadDiskText(APath, buffers.Bytes(), buffers.Text(), stamp);
  const String& text = buffers.Text();
  // A file that holds something but no grid (zero-filled by a crash, another program's file) would
  // otherwise load as an empty sheet and be overwritten by it at the next save.
  if (text.find_first_not_of(u" \t\r\n") != String::npos &&
      FindNoCase(text, kLowerGridOpen, 0) == StringView::npos)
    RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(),
                           u"The file \"" + APath + u"\" is not a time sheet: it holds no grid");
  const String version = GtxVersionOfGrid(text);
  LoadGridText(ASheet, text, version);
  ASheet.F_GD_VersionSaved = version;
  ASheet.FDiskStamp = stamp;
  ASheet.FDiskPath = APath;
  TimeSheet_ClockStarts().SheetRead(ASheet, APath);
  // Older files are rewritten in the current form at the next save.
  ASheet.Grid().VRX_GridChanged = VersionBelow(version, kVersionInvariant);
}

void GtxImportText(TTimeSheetCore& ASheet, const String& AText) {
  // Any file may be chosen for an import; one without a grid would load as an empty sheet.
  if (FindNoCase(AText, kLowerGridOpen, 0) == StringView::npos)
    RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(),
                           u"The text is not a time sheet: it holds no grid");
  LoadGridText(ASheet, AText, GtxVersionOfGrid(AText));
  ASheet.Grid().VRX_GridChanged = true;
}

bool GtxSaveFile(TTimeSheetCore& ASheet, const String& APath) {
  TGtxBuffers buffers;
  String& text = buffers.Text();
  GtxBuildText(ASheet, text);
  TGtxDiskStamp disk;
  try {
    disk = GtxDiskStampOfFile(APath);
  } catch (const EFOpenError& E) {
    ASheet.Host().HandleException(E);
    return false;
  }
  bool result = true;
  // A file the sheet never read or wrote (another sheet's, or one put there since) is not its own.
  // Its own file gone since (renamed away, on a drive not mounted) is asked about alike: a file
  // written anew in its place would stand for the one only out of reach.
  const TGtxDiskStamp own = ASheet.FDiskPath == APath ? ASheet.FDiskStamp : TGtxDiskStamp();
  if (own != disk) result = ConfirmOverwriteChangedFile(APath);
  const TGtxDiskStamp mine = Utf8FileStamp(text);
  // Each file is written once, and only when its text differs: the main file when the disk holds
  // another text (or none), its twin with it, or alone when the last save could not write it.
  const bool writeMain = disk != mine;
  if (result && (writeMain || ASheet.FTwinWriteFailed)) {
    const String twin = APath + String(kGtxAnsiTwinSuffix);
    // The backup keeps the version before this write, so it is renewed only now that the file is
    // to be written over (after any question was answered yes), never when it stays as it is; a
    // file whose backup could not be made stays as it is too.
    const bool written =
        !writeMain || (BackupFileBeforeWrite(APath) && SaveStrToFile_Utf8(APath, text, fmSaveDefault, true));
    ASheet.FTwinWriteFailed = written && !SaveStrToFile_Ansi(twin, text);
    if (!written || ASheet.FTwinWriteFailed) {
      // The main file holds the text now, so the next save does not take it for another's change.
      if (written) SheetWritten(ASheet, APath, mine);
      result = false;
      ASheet.Host().HandleException(EFCreateError(CannotWriteFileMessage(written ? twin : APath)));
    }
  }
  if (result) {
    ASheet.Grid().VRX_GridChanged = false;
    SheetWritten(ASheet, APath, mine);
  }
  return result;
}

}  // namespace hv
