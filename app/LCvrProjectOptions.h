#pragma once
// The settings of the one open project: where its file and its data folder are, its time frames
// with their money rates, the work-day flag of each weekday, the time-sheet columns, the tasks,
// the money texts, the open pages and the change flags. The same object lives for the whole run;
// opening, creating and closing projects re-initialise it.
//
// Two files are built from it: the project file (".hvp", INI text in UTF-8 without byte-order
// mark) and "project.ini" in the settings folder, which holds the defaults every project starts
// from. Paths use "/" as the separator; a "slashed" folder ends with "/".

#include "base/UvrSysDeclars.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

#include <array>
#include <memory>

namespace hv {

// The time-sheet columns in their fixed order.
enum TProjectSheetColumn : uint8_t {
  pscDate,
  pscStart,
  pscEnd,
  pscUsed,
  pscDayUsed,
  pscTime,
  pscDayTime,
  pscMoney,
  pscDayMoney,
  pscTask,
  pscComments
};
inline constexpr Integer ProjectSheetColumnCount = 11;

// The project options dialog attaches one to each weekday of its day list.
class TProjectOptions_DayOptions : public TObject {
 public:
  bool OptIsWorkDay = false;
};

// A time frame's start or end as kept in memory: "hh:nn:ss" with the locale's time separator.
String TimeToFrameStr(TDateTime ATime);
// Such a time read back; midnight for a text that is no time.
TDateTime FrameStrToTimeDef(const String& AText);

// The names of the default-settings file and of the temporary file it is written through.
inline constexpr StringView ProjectDefaultsFileName = u"project.ini";
inline constexpr StringView ProjectDefaultsTempFileName = u"project.tmp";

// What reading a project file found.
enum class TProjectFileRead : uint8_t {
  // No setting of a project: nothing was read.
  NoProject,
  // Everything the program writes into a project file.
  Whole,
  // A project, but not all the program writes: the file was cut short or damaged, and the
  // settings it lacks kept the values they had.
  Incomplete,
};

class TProjectOptions : public TObject {
 public:
  TProjectOptions();
  ~TProjectOptions() override;
  TProjectOptions(const TProjectOptions&) = delete;
  TProjectOptions& operator=(const TProjectOptions&) = delete;

  // Back to the built-in defaults; the scanned page lists are left to the data-folder scan.
  void ClearInit();
  // Derives the four data-folder texts from the project path and the link.
  void UpdateProjectPathes();

  // Splits a time-frame item (day@start@end@rate@mergeable@). With AFromProjectVersion, while a
  // file is read, an item of a file saved before version 1.17 is taken in the old four-field
  // layout: the rate is the whole rest and the mergeable field stays empty.
  void GetDataFromItemStr(bool AFromProjectVersion, const String& AItem, String& ADay, String& AStart,
                          String& AEnd, String& ASalary, String& AMergeable) const;
  static String GetItemStrFromData(const String& ADay, const String& AStart, const String& AEnd,
                                   const String& ASalary, const String& AMergeable);
  // The mergeable frames of the weekday (ISO 1..7; 0 for every day) in list order, and their
  // total length. An unreadable start or end raises EConvertError.
  void GetMergeableEntries(TStrings& AOutputList, TDateTime& AOutputTime, Integer ADayOfWeekISO) const;

  // The settings shared by the project file and the default settings; every missing or
  // unreadable key keeps the value already present. The savers write into a new document:
  // numbered keys left from a longer list would stay.
  void LoadProjectCommonPart(const TMemIniFile& AIniFile);
  void SaveProjectCommonPart(TMemIniFile& AIniFile) const;
  // The settings that only the project file holds. Open pages are kept only under bare file
  // names, so that no page lies outside the data folder; dropping one sets
  // ProjectPriorOpenFilesDeleted.
  void LoadProject(const TMemIniFile& AIniFile);
  void SaveProject(TMemIniFile& AIniFile) const;

  // --- Files ---
  // Reads "project.ini" of the settings folder (a slashed path) over the current settings; a
  // missing file changes nothing.
  void LoadDefaultSettings(const String& ASettingsFolder);
  // Writes the current settings as the defaults: the old "project.ini" is backed up, the new
  // text is written to "project.tmp" and renamed over "project.ini". False when that failed.
  bool SaveDefaultSettings(const String& ASettingsFolder) const;
  // Reads the project file over the current settings (the caller has reset them, set the path
  // and read the defaults first). A last line without its line break was cut short and is left
  // out. NoProject, with nothing read, when no section of a project file holds a setting;
  // Incomplete when a line was cut short or a section or key that the program always writes is
  // missing (in a file of an older version only what that version wrote too is looked for).
  TProjectFileRead LoadProjectFile(const String& AFileName);
  // The project file's text as it is written.
  String GetProjectFileText() const;
  // Writes the project file; the caller makes the backup copy first. False when the write
  // failed, in which case the old file is left as it was.
  bool SaveProjectFile(const String& AFileName);
  // Whether the file at AFileName is there and holds other than what this object last read from
  // it or wrote to it (another copy of the program, or another program, wrote it since). A file
  // it never read or wrote counts as changed; a missing one as not.
  bool ProjectFileChangedOnDisk(const String& AFileName) const;

  // --- Properties ---
  // Bare names of the notes pages and time sheets found in the data folder, sorted; names are
  // compared exactly, as the file system does.
  TStringList& ProjectNoteFiles() { return *FProjectNoteFiles; }
  const TStringList& ProjectNoteFiles() const { return *FProjectNoteFiles; }
  TStringList& ProjectSheetFiles() { return *FProjectSheetFiles; }
  const TStringList& ProjectSheetFiles() const { return *FProjectSheetFiles; }

  const String& ProjectPathName() const { return FProjectPathName; }
  // Also clears the change flags and the selected view and derives the title and folders.
  void SetProjectPathName(const String& Value);
  // The data-folder override, slashed; empty when none. Call UpdateProjectPathes after a change.
  const String& ProjectFilesLinkSlashed() const { return FProjectFilesLinkSlashed; }
  void SetProjectFilesLinkSlashed(const String& Value) { FProjectFilesLinkSlashed = Value; }
  const String& ProjectFilesDirPathNoSlash_Current() const { return FProjectFilesDirPathNoSlash_Current; }
  const String& ProjectFilesDirPathSlashed_Current() const { return FProjectFilesDirPathSlashed_Current; }
  const String& ProjectFilesDirPathNoSlash_Default() const { return FProjectFilesDirPathNoSlash_Default; }
  const String& ProjectFilesDirPathSlashed_Default() const { return FProjectFilesDirPathSlashed_Default; }
  const String& ProjectShownTitle() const { return FProjectShownTitle; }

  TStringList& Tasks() { return *FTasks; }
  const TStringList& Tasks() const { return *FTasks; }
  // The project's pages in tab order: a page file name relative to the data folder, or ".gtx" /
  // ".nrt" for a page never saved. A page whose file was missing or could not be read keeps its
  // entry without a tab (the main window attaches its mark to such an entry).
  TStringList& FilesOpen() { return *FFilesOpen; }
  const TStringList& FilesOpen() const { return *FFilesOpen; }
  const String& ActiveSelectedView() const { return FActiveSelectedView; }
  void SetActiveSelectedView(const String& Value) { FActiveSelectedView = Value; }
  const String& SavedWithVersion() const { return FSavedWithVersion; }
  void SetSavedWithVersion(const String& Value) { FSavedWithVersion = Value; }
  TDateTime ProjectCreatedDT() const { return FProjectCreatedDT; }
  void SetProjectCreatedDT(TDateTime Value) { FProjectCreatedDT = Value; }
  TDateTime ProjectModifiedDT() const { return FProjectModifiedDT; }
  void SetProjectModifiedDT(TDateTime Value) { FProjectModifiedDT = Value; }
  // Seven entries, Monday first; field 0 of each "@"-separated entry is "1" for a day that
  // always counts as a work day.
  TStringList& DayOptions() { return *FDayOptions; }
  const TStringList& DayOptions() const { return *FDayOptions; }
  // The time frames, ordered by weekday, then start; times in memory in the locale's form.
  TStringList& WorkDayTimeZones() { return *FWorkDayTimeZones; }
  const TStringList& WorkDayTimeZones() const { return *FWorkDayTimeZones; }
  const String& MoneySymbol() const { return FMoneySymbol; }
  void SetMoneySymbol(const String& Value) { FMoneySymbol = Value; }
  const String& MoneyText() const { return FMoneyText; }
  void SetMoneyText(const String& Value) { FMoneyText = Value; }

  // The column settings by column, and by the names the time sheet and the dialog use.
  bool Sheets_ColVisi(TProjectSheetColumn ACol) const { return FSheets_ColVisi[ACol]; }
  void SetSheets_ColVisi(TProjectSheetColumn ACol, bool Value) { FSheets_ColVisi[ACol] = Value; }
  Integer Sheets_UserColIdx(TProjectSheetColumn ACol) const { return FSheets_UserColIdx[ACol]; }
  void SetSheets_UserColIdx(TProjectSheetColumn ACol, Integer Value) { FSheets_UserColIdx[ACol] = Value; }
#define HV_PROJECT_SHEET_COLUMN(Suffix)                                                  \
  bool Sheets_ColVisi_##Suffix() const { return FSheets_ColVisi[psc##Suffix]; }          \
  void SetSheets_ColVisi_##Suffix(bool Value) { FSheets_ColVisi[psc##Suffix] = Value; }  \
  Integer Sheets_UserColIdx_##Suffix() const { return FSheets_UserColIdx[psc##Suffix]; } \
  void SetSheets_UserColIdx_##Suffix(Integer Value) { FSheets_UserColIdx[psc##Suffix] = Value; }
  HV_PROJECT_SHEET_COLUMN(Date)
  HV_PROJECT_SHEET_COLUMN(Start)
  HV_PROJECT_SHEET_COLUMN(End)
  HV_PROJECT_SHEET_COLUMN(Used)
  HV_PROJECT_SHEET_COLUMN(DayUsed)
  HV_PROJECT_SHEET_COLUMN(Time)
  HV_PROJECT_SHEET_COLUMN(DayTime)
  HV_PROJECT_SHEET_COLUMN(Money)
  HV_PROJECT_SHEET_COLUMN(DayMoney)
  HV_PROJECT_SHEET_COLUMN(Task)
  HV_PROJECT_SHEET_COLUMN(Comments)
#undef HV_PROJECT_SHEET_COLUMN

  // Set in the project options dialog; never stored in a file.
  bool MakeCurrentDefaultSettings() const { return FMakeCurrentDefaultSettings; }
  void SetMakeCurrentDefaultSettings(bool Value) { FMakeCurrentDefaultSettings = Value; }

  bool ProjectConfigurationChanged = false;
  bool ProjectOpenFilesChanged = false;
  // Set when reading the project dropped an entry of FilesOpen.
  bool ProjectPriorOpenFilesDeleted = false;
  bool ProjectSelectedViewChanged = false;
  // Key/value pairs of the placeholder replacement applied to the project file's text.
  TvrDynStringArray ProjectIniArrayReplacements;

 private:
  void ClearChangeFlags();
  // Adds the document's frames, in memory form, to AZones.
  void ReadWorkDayTimeZones(const TMemIniFile& AIniFile, TStringList& AZones) const;
  // One frame in the five-field layout with its times in the file form (AToFile) or in the
  // memory form, which also normalises the rate.
  String ConvertItemTimes(const String& AItem, bool AToFile, bool AFromProjectVersion) const;

  std::unique_ptr<TStringList> FProjectNoteFiles;
  std::unique_ptr<TStringList> FProjectSheetFiles;
  String FProjectPathName;
  String FProjectFilesLinkSlashed;
  String FProjectFilesDirPathNoSlash_Current;
  String FProjectFilesDirPathSlashed_Current;
  String FProjectFilesDirPathNoSlash_Default;
  String FProjectFilesDirPathSlashed_Default;
  String FProjectShownTitle;
  std::unique_ptr<TStringList> FTasks;
  std::unique_ptr<TStringList> FFilesOpen;
  String FActiveSelectedView;
  String FSavedWithVersion;
  TDateTime FProjectCreatedDT = 0;
  TDateTime FProjectModifiedDT = 0;
  std::unique_ptr<TStringList> FDayOptions;
  std::unique_ptr<TStringList> FWorkDayTimeZones;
  String FMoneySymbol;
  String FMoneyText;
  std::array<bool, ProjectSheetColumnCount> FSheets_ColVisi{};
  std::array<Integer, ProjectSheetColumnCount> FSheets_UserColIdx{};
  bool FMakeCurrentDefaultSettings = false;
  // The project file as last read or written, and its path.
  String FDiskText;
  String FDiskPath;
};

}  // namespace hv
