#include "app/LCvrProjectOptions.h"

#include "base/UvrDateTime.h"
#include "base/UvrIniFiles.h"
#include "base/UvrStrLists.h"
#include "base/UvrStreams.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "platform/rtl/Clock.h"
#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"

#include <filesystem>
#include <system_error>

namespace hv {

namespace {

constexpr StringView kSecMisc = u"Misc";
constexpr StringView kSecGUI = u"GUI";
constexpr StringView kSecPathes = u"Pathes";
constexpr StringView kSecTasks = u"Tasks";
constexpr StringView kSecFilesOpen = u"FilesOpen";
constexpr StringView kSecDayOptions = u"DayOptions";
constexpr StringView kSecWorkZones = u"WorkZones";
// Where files of old versions keep their time frames.
constexpr StringView kSecSalarayZones = u"SalarayZones";

constexpr Char kItemSep = u'@';
// The first version whose time frames carry the mergeable field.
constexpr StringView kFirstVersionWithMergeable = u"1.17";
// How time frames are held in memory: 24-hour, with the locale's time separator.
constexpr StringView kFrameTimeFormat = u"hh:nn:ss";
constexpr Integer kDayCount = 7;

struct ColumnSetting {
  StringView VisiKey;
  StringView IdxKey;
  bool Shown;
};

constexpr std::array<ColumnSetting, ProjectSheetColumnCount> kColumns{{
    {u"ColVisiDate", u"ColIdxDate", false},
    {u"ColVisiStart", u"ColIdxStart", true},
    {u"ColVisiEnd", u"ColIdxEnd", true},
    {u"ColVisiUsed", u"ColIdxUsed", true},
    {u"ColVisiDayUsed", u"ColIdxDayUsed", true},
    {u"ColVisiTime", u"ColIdxTime", true},
    {u"ColVisiDayTime", u"ColIdxDayTime", true},
    {u"ColVisiMoney", u"ColIdxMoney", true},
    {u"ColVisiDayMoney", u"ColIdxDayMoney", true},
    {u"ColVisiTask", u"ColIdxTask", true},
    {u"ColVisiComments", u"ColIdxComments", true},
}};

// Keys of old versions that stored a hidden flag instead of the visibility.
struct HiddenColumnKey {
  StringView Key;
  TProjectSheetColumn Column;
};
constexpr HiddenColumnKey kHiddenColumnKeys[] = {
    {u"HideMoneyTimeCol", pscMoney},
    {u"HideMoneyDayCol", pscDayMoney},
    {u"HideComments", pscComments},
};

std::unique_ptr<TStringList> NewSortedList() {
  auto list = std::make_unique<TStringList>();
  list->SetSorted(true);
  list->SetDuplicates(dupIgnore);
  return list;
}

// Page files found in the data folder: names that differ only in letter case are two files here,
// and each must show up in the lists and reports.
std::unique_ptr<TStringList> NewPageFileList() {
  auto list = NewSortedList();
  list->SetCaseSensitive(true);
  return list;
}

// Page names come from a file that may have been edited or made elsewhere: only a bare name
// keeps its page inside the data folder.
bool IsBarePageName(const String& AName) {
  if (AName == u"." || AName == u"..") return false;
  for (Char c : AName)
    if (c == u'/' || c == u'\\' || c == u'\0') return false;
  return true;
}

// The keys of [Misc] that every version writes into every project file.
constexpr StringView kMiscKeys[] = {u"ActiveSelectedView", u"ProjectCreated", u"ProjectModified",
                                    u"MoneySymbol",        u"MoneyText",      u"SavedWithVersion"};

// Whether a key of any section that a project file is read from is there: a file without one
// holds no project (another program's file, random bytes, or one cut short before its first
// setting).
bool HoldsProjectSettings(const TMemIniFile& AIni) {
  for (StringView key : kMiscKeys)
    if (AIni.ValueExists(kSecMisc, key)) return true;
  for (const ColumnSetting& c : kColumns)
    if (AIni.ValueExists(kSecGUI, c.VisiKey) || AIni.ValueExists(kSecGUI, c.IdxKey)) return true;
  for (const HiddenColumnKey& old : kHiddenColumnKeys)
    if (AIni.ValueExists(kSecGUI, old.Key)) return true;
  if (AIni.ValueExists(kSecPathes, u"ProjectLink")) return true;
  // Numbered lists are read from their first item on.
  for (StringView list : {kSecTasks, kSecFilesOpen, kSecDayOptions, kSecWorkZones, kSecSalarayZones})
    if (AIni.ValueExists(list, u"1")) return true;
  return false;
}

// Whether the file holds what the program writes into every project file. Every version writes
// the keys of [Misc] and [Pathes], the seven day options and a [GUI] section; the column keys of
// [GUI] changed over the versions, so all of them are due only in a file of this version or a
// later one. The lists of tasks, pages and frames have no fixed length: a cut inside one shows in
// the sections after it, [GUI] coming last.
bool HoldsWholeProject(const TMemIniFile& AIni) {
  for (StringView key : kMiscKeys)
    if (!AIni.ValueExists(kSecMisc, key)) return false;
  if (!AIni.ValueExists(kSecPathes, u"ProjectLink") || !AIni.SectionExists(kSecGUI)) return false;
  for (Integer day = 1; day <= kDayCount; ++day)
    if (!AIni.ValueExists(kSecDayOptions, IntToStr(day))) return false;
  if (CompareVersionStr(AIni.ReadString(kSecMisc, u"SavedWithVersion", String()),
                        String(ProgramVersionConst)) == 0)
    return true;
  for (const ColumnSetting& c : kColumns)
    if (!AIni.ValueExists(kSecGUI, c.VisiKey) || !AIni.ValueExists(kSecGUI, c.IdxKey)) return false;
  return true;
}

// Both files are read with their encoding detected; a UTF-16 file keeps its mark character,
// which would otherwise hide the first section.
String LoadIniText(const String& AFileName) {
  String text = LoadTextFile_AutoDetect(AFileName);
  if (!text.empty() && text.front() == u'\xFEFF') text.erase(0, 1);
  return text;
}

}  // namespace

String TimeToFrameStr(TDateTime ATime) {
  return FormatDateTime(kFrameTimeFormat, ATime, LibFormatSettings());
}

// The frame's times are always times of day: a locale whose date and time separators are the
// same must not read them as dates.
TDateTime FrameStrToTimeDef(const String& AText) {
  TDateTime t = 0;
  return TryStrToTime(AText, t, LibFormatSettings()) ? t : 0;
}

TProjectOptions::TProjectOptions()
    : FProjectNoteFiles(NewPageFileList()),
      FProjectSheetFiles(NewPageFileList()),
      FTasks(NewSortedList()),
      FFilesOpen(std::make_unique<TStringList>()),
      FDayOptions(std::make_unique<TStringList>()),
      FWorkDayTimeZones(NewSortedList()) {
  ClearInit();
}

TProjectOptions::~TProjectOptions() = default;

void TProjectOptions::ClearChangeFlags() {
  ProjectConfigurationChanged = false;
  ProjectOpenFilesChanged = false;
  ProjectPriorOpenFilesDeleted = false;
  ProjectSelectedViewChanged = false;
}

void TProjectOptions::ClearInit() {
  ClearChangeFlags();
  ProjectIniArrayReplacements.clear();
  FFilesOpen->Clear();
  FTasks->Clear();
  FActiveSelectedView.clear();
  FSavedWithVersion = String(ProgramVersionConst);
  FProjectCreatedDT = Now();
  FProjectModifiedDT = FProjectCreatedDT;
  FProjectPathName.clear();
  FProjectFilesLinkSlashed.clear();
  FProjectFilesDirPathNoSlash_Current.clear();
  FProjectFilesDirPathSlashed_Current.clear();
  FProjectFilesDirPathNoSlash_Default.clear();
  FProjectFilesDirPathSlashed_Default.clear();
  FProjectShownTitle.clear();
  FDayOptions->Clear();
  for (Integer i = 0; i < kDayCount; ++i) FDayOptions->Add(u"0");
  FWorkDayTimeZones->Clear();
  FMoneySymbol = u"$";
  FMoneyText = u"(USD)";
  for (Integer c = 0; c < ProjectSheetColumnCount; ++c) {
    FSheets_ColVisi[c] = kColumns[c].Shown;
    FSheets_UserColIdx[c] = c + 1;
  }
  FMakeCurrentDefaultSettings = false;
  FDiskText.clear();
  FDiskPath.clear();
}

void TProjectOptions::SetProjectPathName(const String& Value) {
  ClearChangeFlags();
  ProjectIniArrayReplacements.clear();
  FActiveSelectedView.clear();
  FSavedWithVersion = String(ProgramVersionConst);
  FProjectPathName = Value;
  FProjectShownTitle =
      Value.empty() ? String() : ExtractPathLastItem(Value, PathDelim, false, false, true, false);
  UpdateProjectPathes();
}

void TProjectOptions::UpdateProjectPathes() {
  if (FProjectPathName.empty()) {
    FProjectFilesLinkSlashed.clear();
    FProjectFilesDirPathNoSlash_Current.clear();
    FProjectFilesDirPathSlashed_Current.clear();
    FProjectFilesDirPathNoSlash_Default.clear();
    FProjectFilesDirPathSlashed_Default.clear();
    return;
  }
  FProjectFilesDirPathNoSlash_Default = GetPathWithoutExt(FProjectPathName, false);
  FProjectFilesDirPathSlashed_Default = FProjectFilesDirPathNoSlash_Default + PathDelim;
  FProjectFilesDirPathNoSlash_Current = FProjectFilesDirPathNoSlash_Default;
  FProjectFilesDirPathSlashed_Current = FProjectFilesDirPathSlashed_Default;
  if (FProjectFilesLinkSlashed.empty()) return;
  FProjectFilesLinkSlashed = Path_IncludeTrailingBackslash(FProjectFilesLinkSlashed);
  if (FProjectFilesLinkSlashed != FProjectFilesDirPathSlashed_Current) {
    FProjectFilesDirPathSlashed_Current = FProjectFilesLinkSlashed;
    FProjectFilesDirPathNoSlash_Current = Path_ExcludeTrailingBackslash(FProjectFilesLinkSlashed);
  }
}

void TProjectOptions::GetDataFromItemStr(bool AFromProjectVersion, const String& AItem, String& ADay,
                                         String& AStart, String& AEnd, String& ASalary,
                                         String& AMergeable) const {
  const String sep(1, kItemSep);
  String rest = AItem;
  ADay = CutStrHeadBeforeSep(sep, rest);
  AStart = CutStrHeadBeforeSep(sep, rest);
  AEnd = CutStrHeadBeforeSep(sep, rest);
  const bool oldLayout =
      AFromProjectVersion && CompareVersionStr(FSavedWithVersion, String(kFirstVersionWithMergeable)) == 0;
  if (oldLayout) {
    ASalary = rest;
    AMergeable.clear();
  } else {
    ASalary = CutStrHeadBeforeSep(sep, rest);
    AMergeable = CutStrHeadBeforeSep(sep, rest);
  }
}

String TProjectOptions::GetItemStrFromData(const String& ADay, const String& AStart, const String& AEnd,
                                           const String& ASalary, const String& AMergeable) {
  String item;
  for (const String* field : {&ADay, &AStart, &AEnd, &ASalary, &AMergeable}) {
    item += *field;
    item += kItemSep;
  }
  return item;
}

void TProjectOptions::GetMergeableEntries(TStrings& AOutputList, TDateTime& AOutputTime,
                                          Integer ADayOfWeekISO) const {
  AOutputTime = 0;
  AOutputList.Clear();
  String day, start, end, rate, mergeable;
  for (Integer i = 0; i < FWorkDayTimeZones->Count(); ++i) {
    const String item = FWorkDayTimeZones->Get(i);
    GetDataFromItemStr(false, item, day, start, end, rate, mergeable);
    if ((ADayOfWeekISO == 0 || ADayOfWeekISO == StrToIntDef(day, 0)) && StrToBool_Lenient(mergeable)) {
      AOutputTime += StrToTime(end, LibFormatSettings()) - StrToTime(start, LibFormatSettings());
      AOutputList.Add(item);
    }
  }
}

String TProjectOptions::ConvertItemTimes(const String& AItem, bool AToFile, bool AFromProjectVersion) const {
  String day, start, end, rate, mergeable;
  GetDataFromItemStr(AFromProjectVersion, AItem, day, start, end, rate, mergeable);
  if (AToFile) {
    start = DateTimeToStr_Invariant(dtkTime, FrameStrToTimeDef(start));
    end = DateTimeToStr_Invariant(dtkTime, FrameStrToTimeDef(end));
  } else {
    start = TimeToFrameStr(StrToDateTime_Invariant(start, dtkTime));
    end = TimeToFrameStr(StrToDateTime_Invariant(end, dtkTime));
    StrToFloatDef_Lenient(rate, true, 0);
  }
  return GetItemStrFromData(day, start, end, rate, mergeable);
}

void TProjectOptions::ReadWorkDayTimeZones(const TMemIniFile& AIniFile, TStringList& AZones) const {
  const StringView section = AIniFile.SectionExists(kSecWorkZones) ? kSecWorkZones : kSecSalarayZones;
  TStringList items;
  IniFile_ReadNumberedList(AIniFile, String(section), items, true, true);
  for (Integer i = 0; i < items.Count(); ++i) AZones.Add(ConvertItemTimes(items[i], false, true));
}

void TProjectOptions::LoadProjectCommonPart(const TMemIniFile& AIniFile) {
  FSavedWithVersion = AIniFile.ReadString(kSecMisc, u"SavedWithVersion", FSavedWithVersion);
  FMoneySymbol = AIniFile.ReadString(kSecMisc, u"MoneySymbol", FMoneySymbol);
  FMoneyText = AIniFile.ReadString(kSecMisc, u"MoneyText", FMoneyText);

  for (const HiddenColumnKey& old : kHiddenColumnKeys)
    FSheets_ColVisi[old.Column] = !AIniFile.ReadBool(kSecGUI, old.Key, !FSheets_ColVisi[old.Column]);
  for (Integer c = 0; c < ProjectSheetColumnCount; ++c)
    FSheets_ColVisi[c] = AIniFile.ReadBool(kSecGUI, kColumns[c].VisiKey, FSheets_ColVisi[c]);
  for (Integer c = 0; c < ProjectSheetColumnCount; ++c)
    FSheets_UserColIdx[c] = AIniFile.ReadInteger(kSecGUI, kColumns[c].IdxKey, FSheets_UserColIdx[c]);

  auto zones = NewSortedList();
  ReadWorkDayTimeZones(AIniFile, *zones);
  if (zones->Count() > 0) {
    FWorkDayTimeZones->Clear();
    FWorkDayTimeZones->AddStrings(*zones);
  }

  TStringList days;
  IniFile_ReadNumberedList(AIniFile, String(kSecDayOptions), days, true, true);
  if (days.Count() > 0) {
    // Every reader counts on one entry per weekday, whatever the file holds.
    FDayOptions->Clear();
    for (Integer i = 0; i < days.Count() && i < kDayCount; ++i) FDayOptions->Add(days[i]);
    while (FDayOptions->Count() < kDayCount) FDayOptions->Add(u"0");
  }
}

void TProjectOptions::SaveProjectCommonPart(TMemIniFile& AIniFile) const {
  AIniFile.WriteString(kSecPathes, u"ProjectLink", FProjectFilesLinkSlashed);
  IniFile_WriteNumberedList(AIniFile, String(kSecDayOptions), *FDayOptions);
  auto zones = NewSortedList();
  for (Integer i = 0; i < FWorkDayTimeZones->Count(); ++i)
    zones->Add(ConvertItemTimes(FWorkDayTimeZones->Get(i), true, false));
  IniFile_WriteNumberedList(AIniFile, String(kSecWorkZones), *zones);
  AIniFile.WriteString(kSecMisc, u"MoneySymbol", FMoneySymbol);
  AIniFile.WriteString(kSecMisc, u"MoneyText", FMoneyText);
  for (Integer c = 0; c < ProjectSheetColumnCount; ++c)
    AIniFile.WriteBool(kSecGUI, kColumns[c].VisiKey, FSheets_ColVisi[c]);
  for (Integer c = 0; c < ProjectSheetColumnCount; ++c)
    AIniFile.WriteInteger(kSecGUI, kColumns[c].IdxKey, FSheets_UserColIdx[c]);
  // The layout of the frames above is this version's, whatever version the project came from.
  AIniFile.WriteString(kSecMisc, u"SavedWithVersion", String(ProgramVersionConst));
}

void TProjectOptions::LoadProject(const TMemIniFile& AIniFile) {
  IniFile_ReadNumberedList(AIniFile, String(kSecTasks), *FTasks, false, false);
  RemoveDuplicatesInStrList(*FTasks);

  IniFile_ReadNumberedList(AIniFile, String(kSecFilesOpen), *FFilesOpen, false, false);
  RemoveDuplicatesInStrList(*FFilesOpen);
  for (Integer i = FFilesOpen->Count() - 1; i >= 0; --i) {
    if (IsBarePageName(FFilesOpen->Get(i))) continue;
    FFilesOpen->Delete(i);
    ProjectPriorOpenFilesDeleted = true;
  }

  FActiveSelectedView = AIniFile.ReadString(kSecMisc, u"ActiveSelectedView", FActiveSelectedView);
  FProjectCreatedDT =
      StrToDateTime_Invariant(AIniFile.ReadString(kSecMisc, u"ProjectCreated",
                                                  DateTimeToStr_Invariant(dtkDateTime, FProjectCreatedDT)),
                              dtkDateTime);
  FProjectModifiedDT =
      StrToDateTime_Invariant(AIniFile.ReadString(kSecMisc, u"ProjectModified",
                                                  DateTimeToStr_Invariant(dtkDateTime, FProjectModifiedDT)),
                              dtkDateTime);

  FProjectFilesLinkSlashed = AIniFile.ReadString(kSecPathes, u"ProjectLink", String());
  UpdateProjectPathes();
}

void TProjectOptions::SaveProject(TMemIniFile& AIniFile) const {
  IniFile_WriteNumberedList(AIniFile, String(kSecTasks), *FTasks);

  // The last entry loses its trailing blanks, and drops out when nothing else is left of it.
  TStringList files;
  files.AddStrings(*FFilesOpen);
  if (files.Count() > 0) {
    const Integer last = files.Count() - 1;
    const String trimmed = TrimStrRight(files[last]);
    if (trimmed.empty())
      files.Delete(last);
    else
      files.Put(last, trimmed);
  }
  IniFile_WriteNumberedList(AIniFile, String(kSecFilesOpen), files);

  AIniFile.WriteString(kSecMisc, u"ActiveSelectedView", FActiveSelectedView);
  AIniFile.WriteString(kSecMisc, u"ProjectCreated", DateTimeToStr_Invariant(dtkDateTime, FProjectCreatedDT));
  AIniFile.WriteString(kSecMisc, u"ProjectModified",
                       DateTimeToStr_Invariant(dtkDateTime, FProjectModifiedDT));
}

void TProjectOptions::LoadDefaultSettings(const String& ASettingsFolder) {
  TMemIniFile ini;
  MemIniFile_SetText(ini, LoadIniText(ASettingsFolder + String(ProjectDefaultsFileName)));
  LoadProjectCommonPart(ini);
}

bool TProjectOptions::SaveDefaultSettings(const String& ASettingsFolder) const {
  const String iniName = ASettingsFolder + String(ProjectDefaultsFileName);
  const String tmpName = ASettingsFolder + String(ProjectDefaultsTempFileName);
  BackupFile(iniName, false);
  TMemIniFile ini;
  SaveProjectCommonPart(ini);
  // A rename replaces the old defaults in one step, so they are never lost half-way; whatever
  // fails, no temporary is left beside them.
  std::error_code ec;
  if (SaveStrToFile_Utf8(tmpName, MemIniFile_GetText(ini))) {
    std::filesystem::rename(ToPath(tmpName), ToPath(iniName), ec);
    if (!ec) return true;
    SetLastFileError(iniName, ec.value());
  }
  if (std::filesystem::is_regular_file(ToPath(tmpName), ec)) std::filesystem::remove(ToPath(tmpName), ec);
  return false;
}

TProjectFileRead TProjectOptions::LoadProjectFile(const String& AFileName) {
  String text = LoadIniText(AFileName);
  FDiskText = text;
  FDiskPath = AFileName;
  // Half a page name or column position is no value.
  const bool cutInLine = IniText_DropCutLine(text);
  TextConst_KeysToValues(ProjectIniArrayReplacements, text);
  TMemIniFile ini;
  MemIniFile_SetText(ini, text);
  if (!HoldsProjectSettings(ini)) return TProjectFileRead::NoProject;
  LoadProjectCommonPart(ini);
  LoadProject(ini);
  return !cutInLine && HoldsWholeProject(ini) ? TProjectFileRead::Whole : TProjectFileRead::Incomplete;
}

String TProjectOptions::GetProjectFileText() const {
  TMemIniFile ini;
  SaveProject(ini);
  SaveProjectCommonPart(ini);
  MemIniFile_TidyLayout(ini);
  String text = MemIniFile_GetText(ini);
  TextConst_ValuesToKeys(ProjectIniArrayReplacements, text);
  return text;
}

bool TProjectOptions::SaveProjectFile(const String& AFileName) {
  const String text = GetProjectFileText();
  if (!SaveStrToFile_Utf8(AFileName, text, fmSaveDefault, false)) return false;
  FDiskText = text;
  FDiskPath = AFileName;
  return true;
}

bool TProjectOptions::ProjectFileChangedOnDisk(const String& AFileName) const {
  if (!FileExists(AFileName)) return false;
  return AFileName != FDiskPath || LoadIniText(AFileName) != FDiskText;
}

}  // namespace hv
