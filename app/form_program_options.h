#pragma once
// The program options dialog: whether the last project opens at start-up, the size of the
// recent-projects list, whether window placements and window settings are kept, the look of
// time-sheet rows, closing to the tray with its two autosaves, and the system-wide hot key. OK
// writes everything back, applies it at once and saves options.ini; Cancel changes nothing. A pane
// beside the pages explains the control that has the focus.
//
// The rules behind the dialog (reading the settings into an editable copy, writing the copy back,
// which help text belongs to which control) are plain functions below, tested without widgets.

#include "app/LCvrProgramOptions.h"
#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "platform/ui/ShortCut.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace hv {

class IFrontServices;
class TMemIniFile;
class THotKeyEdit;
class TImageList;
class TvrComboBox;
class TvrDynamicHelp;

inline constexpr StringView kTransSect_HelpProgramOptions = u"__HelpText_ProgramOptions";
inline constexpr StringView kTransSect_MessageProgramOptions = u"__MessageText_ProgramOptions";
inline constexpr StringView kSheetRecOneColor = u"OneColor";
inline constexpr StringView kSheetRecTwoColor = u"TwoColor";

// ---- The copy the dialog edits ----

struct TProgramOptionsEdit {
  bool LoadLastProject = false;
  Integer ReopenListSize = 0;
  bool SaveWindowsSetup = false;
  bool SaveMiscSetup = false;
  bool CloseToTray = false;
  bool CloseToTraySave = false;
  bool TrayAutoStartStopSave = false;
  TShortCut PopupShortCut = 0;  // 0: none (also for a stored text that cannot be read)
  String SheetRecColorSys;      // kSheetRecOneColor or kSheetRecTwoColor
  bool operator==(const TProgramOptionsEdit&) const = default;
};

TProgramOptionsEdit ProgramOptionsEdit_Read(const TProgramOptions& AOptions);
// The OK step: every setting into AOptions; the shortcut text only when the combination changed,
// so a text kept as it was stored stays byte for byte; the recent-projects list is cut to the new
// size at once, then the main window (AFront may be nullptr) rebuilds its Reopen menu and
// RefreshDependent applies the hot key, the sheet look and the tray icon.
void ProgramOptionsEdit_Apply(const TProgramOptionsEdit& AEdit, TProgramOptions& AOptions,
                              IFrontServices* AFront);

// ---- Help ----

// The help key of a control of the dialog by its name; empty for a control without help.
StringView ProgramOptions_HelpKey(StringView AControlName);
// The help text of a key in the current language, the reopen list's range filled in; the empty
// key gives the module's "no help" text.
String ProgramOptions_HelpText(StringView AKey, Integer AReopenMin, Integer AReopenMax);

// ---- The dialog ----

class TFormProgramOptions : public TvrFormGenericStructEx {
  Q_OBJECT

 public:
  TFormProgramOptions();
  ~TFormProgramOptions() override;

  enum TPage : uint8_t { pgGeneral, pgVisuals, pgMiscellaneous };

  void BuildUserInterface() override;
  void FormCreate() override;
  void OwnCreateAfterFirstShow() override;
  void SaveMiscGUI(const String& AIniFileNamePath) override;
  void LoadMiscGUI(const String& AIniFileNamePath) override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  // The controls' values as the copy OK writes, and the other way round.
  TProgramOptionsEdit CollectEdit() const;
  void ShowEdit(const TProgramOptionsEdit& AEdit);

  // Applies and saves the settings together with the dialog's placement and page; a settings file
  // that cannot be written is reported and the dialog stays open with its values.
  void btnOKClick();
  void btnCancelClick();

  QTabWidget* pgcOptions = nullptr;
  QWidget *tsGeneral = nullptr, *tsVisuals = nullptr, *tsMiscellaneous = nullptr;
  QCheckBox* chkLoadLastProjectGP = nullptr;
  QLineEdit* edtReopenListSizeGP = nullptr;
  QSlider* tbrReopenListSizeGP = nullptr;
  QCheckBox *chkWindowsVU = nullptr, *chkMiscVU = nullptr;
  TvrComboBox* cb_V_GridsDrawn_Recs = nullptr;
  QCheckBox *chkCloseToTrayPB = nullptr, *chkCloseToTraySave = nullptr, *chkTrayStartStopSave = nullptr;
  THotKeyEdit* hkProgramActivateShortCutPB = nullptr;
  TvrDynamicHelp* pnlHelp = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

 protected:
  void hideEvent(QHideEvent* AEvent) override;
  void FormDestroy() override;
  // The placement and the page shown in one checked write of the settings file; a failure is told.
  void SaveWindowStates(IvrDataModuleGenericStruct& AModule) override;

 private:
  TProgramOptions& Options() const;
  void SetHotKeyActive(bool AActive) const;
  void FocusChanged(QWidget* AOld, QWidget* ANow);
  String HelpText(const String& AKey) const;
  void FocusFirstControlOfPage();
  void DrawLookPictures();
  // The placement and the page shown, each when the settings ask to keep it.
  void WriteWindowState(TMemIniFile& AIni) const;
  void TellNotWritten(const String& AIniFileNamePath) const;
  // Registers (ANative) or loads the captions of the window, pages, group boxes, labels, buttons
  // and the help heading.
  void TranslateControls(bool ANative);

  TImageList* FLookImages = nullptr;
};

}  // namespace hv
