/*
 * Reads and writes the program's own settings in an INI document and applies them to the main
 * window. ReadProgramIni and WriteProgramIni cover four sections: general start-up keys, the
 * numbered recent-projects list, tray and hot-key options, and sheet colouring. Every read falls
 * back to the value already held, so a missing key leaves that setting as it was. RefreshDependent
 * runs the framework's refresh first, then reaches the window only while SetDependents has
 * supplied one.
 */
#include "app/LCvrProgramOptions.h"

#include "base/UvrIniFiles.h"
#include "platform/rtl/IniDocument.h"

#include <algorithm>

namespace hv {

namespace {

constexpr StringView kSecGeneral = u"ProgramOptions.General";
constexpr StringView kSecReopen = u"ReopenList";
constexpr StringView kSecMisc = u"ProgramOptions.Miscellaneous";
constexpr StringView kSecVisuals = u"ProgramOptions.Visuals";

}  // namespace

TProgramOptions::TProgramOptions()
    : FCurrentProject(std::make_unique<TProjectOptions>()), FReopenList(std::make_unique<TStringList>()) {
  // Recent projects are files: two names that differ in letter case are two projects.
  FReopenList->SetCaseSensitive(true);
}

TProgramOptions::~TProgramOptions() = default;

void TProgramOptions::SetReopenListSize(Integer AValue) {
  // For example, 25 becomes 20 and -3 becomes 0.
  FReopenListSize = std::clamp(AValue, Integer(0), ReopenListSizeMax);
}

TvrDynStringArray TProgramOptions::GetCustomAboutDataInfo_KeyValues_Arr() {
  const TProjectOptions& p = *FCurrentProject;
  return {u"Project config file path",       p.ProjectPathName(),
          u"Project data files path default", p.ProjectFilesDirPathSlashed_Default(),
          u"Project data files path current", p.ProjectFilesDirPathSlashed_Current()};
}

void TProgramOptions::RefreshDependent() {
  TvrSharedProgramOptions::RefreshDependent();
  if (!FDependents) return;
  FDependents->SetApplicationHotKey(TextToShortCut(FProgramPopupShortCut));
  FDependents->UpdateActiveSheetShow();
  FDependents->SetTrayIconVisible(FCloseToTray);
}

void TProgramOptions::WriteProgramIni(TMemIniFile& AIni) const {
  AIni.WriteBool(kSecGeneral, u"LoadLastProject", FLoadLastProject);
  AIni.WriteInteger(kSecGeneral, u"ReopenListSize", FReopenListSize);
  AIni.WriteString(kSecGeneral, u"CurrentProject", FCurrentProject->ProjectPathName());
  // Erasing first drops numbered keys left over from a longer list: three entries written after
  // five would otherwise leave keys 4 and 5 behind.
  AIni.EraseSection(kSecReopen);
  IniFile_WriteNumberedList(AIni, String(kSecReopen), *FReopenList);
  AIni.WriteBool(kSecMisc, u"CloseToTray", FCloseToTray);
  AIni.WriteBool(kSecMisc, u"CloseToTraySave", FCloseToTraySave);
  AIni.WriteBool(kSecMisc, u"TrayAutoStartStopSave", FTrayAutoStartStopSave);
  AIni.WriteString(kSecMisc, u"ProgramPopupShortCut", FProgramPopupShortCut);
  AIni.WriteString(kSecVisuals, u"SheetRecColorSys", FSheetRecColorSys);
}

void TProgramOptions::ReadProgramIni(const TMemIniFile& AIni) {
  FLoadLastProject = AIni.ReadBool(kSecGeneral, u"LoadLastProject", FLoadLastProject);
  // The setter clamps an out-of-range size taken from the file.
  SetReopenListSize(AIni.ReadInteger(kSecGeneral, u"ReopenListSize", FReopenListSize));
  // FLoadLastProject must be read above before this test. When it is off, the empty path also
  // clears the derived title and folders.
  if (FLoadLastProject)
    FCurrentProject->SetProjectPathName(
        AIni.ReadString(kSecGeneral, u"CurrentProject", FCurrentProject->ProjectPathName()));
  else
    FCurrentProject->SetProjectPathName({});
  IniFile_ReadNumberedList(AIni, String(kSecReopen), *FReopenList, true, false);
  FCloseToTray = AIni.ReadBool(kSecMisc, u"CloseToTray", FCloseToTray);
  FCloseToTraySave = AIni.ReadBool(kSecMisc, u"CloseToTraySave", FCloseToTraySave);
  FTrayAutoStartStopSave = AIni.ReadBool(kSecMisc, u"TrayAutoStartStopSave", FTrayAutoStartStopSave);
  FProgramPopupShortCut = AIni.ReadString(kSecMisc, u"ProgramPopupShortCut", FProgramPopupShortCut);
  FSheetRecColorSys = AIni.ReadString(kSecVisuals, u"SheetRecColorSys", FSheetRecColorSys);
}

}  // namespace hv
