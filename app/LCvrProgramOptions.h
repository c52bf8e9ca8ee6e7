#pragma once
// The program's settings: the framework's part and the program's own keys of options.ini (the
// start-up project, the recent-projects list and its size, closing to the tray, the hot key, the
// row colouring of time sheets), and the settings of the open project, which it owns.

#include "app/LCvrProjectOptions.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ShortCut.h"

#include <memory>

namespace hv {

class TMemIniFile;

// What the settings change outside themselves once they are applied: the main window's hot key,
// the active time sheet's look and the tray icon. The main window gives itself while it exists.
class IProgramDependents {
 public:
  virtual ~IProgramDependents() = default;
  // 0: no hot key. The hot key is active from then on.
  virtual void SetApplicationHotKey(TShortCut AShortCut) = 0;
  // Off while the options dialog's shortcut field has the focus, so that the key can be typed there.
  virtual void SetHotKeyActive(bool AActive) = 0;
  // Redraws the active page when it is a time sheet, and the status bar's totals with it.
  virtual void UpdateActiveSheetShow() = 0;
  virtual void SetTrayIconVisible(bool AVisible) = 0;
};

// The largest recent-projects list the program keeps.
inline constexpr Integer ReopenListSizeMax = 20;

class TProgramOptions : public TvrSharedProgramOptions {
 public:
  TProgramOptions();
  ~TProgramOptions() override;

  TProjectOptions& CurrentProject() { return *FCurrentProject; }
  const TProjectOptions& CurrentProject() const { return *FCurrentProject; }
  bool LoadLastProject() const { return FLoadLastProject; }
  void SetLoadLastProject(bool AValue) { FLoadLastProject = AValue; }
  Integer ReopenListSize() const { return FReopenListSize; }
  // Clamped to 0..ReopenListSizeMax.
  void SetReopenListSize(Integer AValue);
  TStringList& ReopenList() { return *FReopenList; }
  bool CloseToTray() const { return FCloseToTray; }
  void SetCloseToTray(bool AValue) { FCloseToTray = AValue; }
  bool CloseToTraySave() const { return FCloseToTraySave; }
  void SetCloseToTraySave(bool AValue) { FCloseToTraySave = AValue; }
  bool TrayAutoStartStopSave() const { return FTrayAutoStartStopSave; }
  void SetTrayAutoStartStopSave(bool AValue) { FTrayAutoStartStopSave = AValue; }
  // A shortcut text in the program's own form, read in any order and letter case.
  const String& ProgramPopupShortCut() const { return FProgramPopupShortCut; }
  void SetProgramPopupShortCut(const String& AValue) { FProgramPopupShortCut = AValue; }
  // "OneColor" or "TwoColor".
  const String& SheetRecColorSys() const { return FSheetRecColorSys; }
  void SetSheetRecColorSys(const String& AValue) { FSheetRecColorSys = AValue; }

  // The three key/value pairs of the open project's paths for the About window.
  TvrDynStringArray GetCustomAboutDataInfo_KeyValues_Arr() override;
  // The hot key, the active sheet's look and the tray icon, when the main window exists.
  void RefreshDependent() override;
  void SetDependents(IProgramDependents* ADependents) { FDependents = ADependents; }

  // The program's keys, after the framework's (WriteIni / ReadIni).
  void WriteProgramIni(TMemIniFile& AIni) const;
  void ReadProgramIni(const TMemIniFile& AIni);

 private:
  std::unique_ptr<TProjectOptions> FCurrentProject;
  bool FLoadLastProject = false;
  Integer FReopenListSize = 8;
  std::unique_ptr<TStringList> FReopenList;
  bool FCloseToTray = true;
  bool FCloseToTraySave = false;
  bool FTrayAutoStartStopSave = false;
  String FProgramPopupShortCut = u"SHIFT+CTRL+T";
  String FSheetRecColorSys = u"OneColor";
  IProgramDependents* FDependents = nullptr;
};

}  // namespace hv
