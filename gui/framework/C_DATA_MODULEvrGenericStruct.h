#pragma once
// The application module: the one object that lives for the whole run. It takes the program
// through its start-up (three steps run by the program's module, then a delayed step on the first
// pass of the event loop), routes every exception to the error report, reads and writes the
// settings file, and creates, shows, tracks, refreshes and forgets the windows.
//
// The program's module derives from it, registers its windows (the main window among them), sets
// the translation composite and the options object, and calls the steps in this order: in its
// creation ModuleCreateInit; ModuleGlobal := itself; the windows registered; the
// composite; the options object; LoadProgramOptions; the recent-projects list;
// ModuleCreateStartGUI; ModuleCreateFinit. In its destruction: ModuleDestroyCleanup; the
// recent-projects list back to the options; SaveProgramOptions; free the options and composite.
// A copy refused by the single-instance check runs all of this too but builds no window.

#include "base/UvrSysDeclars.h"
#include "gui/framework/C_DATA_MODULEvrIntf.h"
#include "gui/framework/C_FORMvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <QObject>
#include <QPointer>

#include <initializer_list>

#include <memory>
#include <vector>

class QWidget;

namespace hv {

class TMemIniFile;
class TStringList;
class TvrLogging;
class TvrSharedProgramOptions;
class TvrWinFormInstanceControl;
class TvrlgLanguageCompositeAll;

// Creation data of the standard windows.
struct TvrFormAbout_InitData : TvrFormInitData {
  String DataGridStrSep;
  TStringList* DataGridStrListRef = nullptr;  // extra rows of the About data grid; not owned
};
using TvrFormFrontBase_InitData = TvrFormEmpty_InitData;

// The slot names of the windows the framework itself opens.
inline constexpr StringView kFormFront = u"FormFront";
inline constexpr StringView kFormAbout = u"FormAbout";
inline constexpr StringView kFormTipOfDay = u"FormTipOfDay";
inline constexpr StringView kFormCheckUpdates = u"FormCheckUpdates";
inline constexpr StringView kFormCheckHelp = u"FormCheckHelp";

// One window the module knows: how to make it, the data it is made with, and the window while it
// exists (the "window variable"; the window empties it again when it is freed).
struct TvrFormSlot {
  String Name;
  TvrFormGenericStruct* Form = nullptr;
  TvrFormGenericStructClass FormClass;
  std::unique_ptr<TvrFormInitData> InitData;
};

enum T_Module_AppDocText : uint8_t { madtCredits, madtPortions };

// The program's identifier: it names the single-instance endpoints and the install lock.
inline constexpr StringView kApplicationIdentifier = u"Vantrel.Hourvane.Timesheets.2";

// The update check is due when the whole days from ALast to ANow reach AInterval, no critical
// update error was recorded and AInterval is not negative.
bool Module_UpdateCheckDue(TDateTime ANow, TDateTime ALast, Integer AInterval, bool ACritErr);
// The switches of a command line (the program's name left out): "-hide" and "-exit", trimmed and
// in any letter case.
void Module_ParseCommandLineArgs(const std::vector<String>& AArgs, bool& AHideAppGUI, bool& AExitAppWhenDone);

class TvrDataModuleGenericStruct : public QObject, public IvrDataModuleGenericStruct {
  Q_OBJECT

 public:
  explicit TvrDataModuleGenericStruct(QObject* AOwner = nullptr);
  ~TvrDataModuleGenericStruct() override;

  // The program log.
  TvrLogging* vrLoggingProgram() const { return FLoggingProgram; }

  // --- What the windows use ---
  TvrFormInitData* FormCreateInitData() const override { return FFormCreateInitData; }
  TvrlgLanguageController* LanguageController() const override;
  String GetRootURL_Slashed() const override;
  TWindowState ApplicationWindowState() const override { return FApplicationWindowState; }
  void ApplicationEventsMinimize() override { FApplicationWindowState = wsMinimized; }
  void ApplicationEventsRestore() override { FApplicationWindowState = wsNormal; }
  void AssignFormFront(TvrFormGenericStruct* AForm) override;

  // --- The window registry ---
  // A program registers each of its windows once, before ModuleCreateStartGUI: its slot name
  // (the kForm* names for the framework's windows), its class and its creation data. A name
  // registered twice raises EvrParamWrong.
  template <class TForm, class TData = TvrFormEmpty_InitData>
  TvrFormSlot& RegisterForm(StringView AName, TData AInitData = {}) {
    return RegisterFormSlot(AName, FormClassOf<TForm>(), std::make_unique<TData>(std::move(AInitData)));
  }
  TvrFormSlot& RegisterFormSlot(StringView AName, TvrFormGenericStructClass AClass,
                                std::unique_ptr<TvrFormInitData> AInitData);
  // nullptr when no window of that name is registered.
  TvrFormSlot* FormSlot(StringView AName) const;
  // The registered window while it exists, else nullptr.
  TvrFormGenericStruct* Form(StringView AName) const;
  // The names of the registered windows, in the order they were registered.
  std::vector<String> FormNames() const;
  // The creation data of a registered window, to fill in before it is made; raises
  // EvrParamWrong for an unknown name or data of another kind.
  template <class TData>
  TData& FormInitData(StringView AName) const {
    TvrFormSlot* slot = FormSlot(AName);
    auto* data = slot ? dynamic_cast<TData*>(slot->InitData.get()) : nullptr;
    if (!data) RaiseUnknownForm(AName);
    return *data;
  }

  // Not owned: the program's module creates and frees them.
  TvrlgLanguageCompositeAll* LanguageCompositeRef() const { return FLanguageCompositeRef; }
  void SetLanguageCompositeRef(TvrlgLanguageCompositeAll* AComposite) { FLanguageCompositeRef = AComposite; }
  TvrSharedProgramOptions* ProgramOptionsRef() const { return FProgramOptionsRef; }
  void SetProgramOptionsRef(TvrSharedProgramOptions* AOptions) { FProgramOptionsRef = AOptions; }

  bool ModalFormDefault() const { return FModalFormDefault; }
  bool AppParam_HideAppGUI() const { return FAppParam_HideAppGUI; }
  bool AppParam_ExitAppWhenDone() const { return FAppParam_ExitAppWhenDone; }
  bool IsClosingMainForm() const { return FIsClosingMainForm; }
  bool IsInsideCreateInitFinit() const { return FIsInsideCreateInitFinit; }
  // This copy was refused by the single-instance check.
  bool IsRefusedInstance() const;

  // Where the single-instance endpoints and the install lock live (slashed); empty: the user's
  // runtime folder. Set before ModuleCreateInit.
  void SetInstanceRuntimeFolder(const String& AFolder) { FInstanceRuntimeFolder = AFolder; }
  void SetApplicationIdentifier(const String& AId) { FApplicationIdentifier = AId; }

  // The window whose control receives edit commands, and that control (set by the main window).
  QPointer<QWidget> LogicActiveFormRef;
  QPointer<QWidget> LogicActiveControlRef;
  QPointer<QWidget> LogicActiveWinControlRef;

  // --- Virtual operations ---
  virtual void OwnExceptionHandler(QObject* ASender, const Exception& E);
  // The addresses of the registered window variables: main window, About, tip of the day,
  // update window, help viewer, then the program's own. Entries may hold no window.
  virtual std::vector<PvrFormGenericStruct> GetAllFormsVarRefs();
  // The program's own windows, in the order they were registered (the registry holds them all, so
  // this is no longer a hook).
  std::vector<PvrFormGenericStruct> GetCustomAppFormsVarRefs() const;
  // The option keys into / from the settings document; the framework's keys here.
  virtual void ProgramOptions_WriteIni(TMemIniFile& AIni);
  virtual void ProgramOptions_ReadIni(const TMemIniFile& AIni);
  virtual void TryLoadFormStates(TvrFormGenericStruct* AForm);
  virtual void TryLoadMiscGUI(TvrFormGenericStruct* AForm);
  // From the process's arguments.
  virtual void ParseCommandLine();
  virtual void AppParams_TerminateIfRequested();
  virtual void LanguageCulture_SetNativeOnce_Module();
  virtual void LanguageCulture_SetNativeOnce_BiDiMode();
  virtual void LanguageCulture_LoadCurrent_BiDiMode();
  virtual void AllFormsCreateAndClose();
  virtual void ModuleDestroyCleanup();
  virtual void ModuleCreateInit();
  virtual void ModuleCreateStartGUI();
  virtual void ModuleCreateFinit();
  virtual void ModuleCreatePostDelayed();
  virtual void FrontFormCreatePostDelayed();
  virtual void AllFormsUpdateVisuals_Sub_WindowTitle();
  virtual void AllFormsUpdateVisuals();
  void TrySaveFormStates(TvrFormGenericStruct* AForm) override;
  void TrySaveMiscGUI(TvrFormGenericStruct* AForm) override;
  void FormBeingFreed(TvrFormGenericStruct* AForm) override;

  // --- Errors ---
  void HandleErrorException(QObject* ASenderObj, const Exception& E);
  void HandleErrorGeneral(const String& AName);

  // --- Window services ---
  // Creates the window into its variable when it is empty, then shows it; an existing window is
  // shown again (modeless) or, hidden, shown modally. Answers the modal result of a modal showing,
  // else mrNone. An exception of the window's construction passes, the variable staying empty.
  Integer CreateFormNormal(PvrFormGenericStruct AForm, const TvrFormGenericStructClass& AFormClass,
                           TvrFormInitData* AGenericInitData, bool AShow, bool AModal);
  // The same for the registered window AName, with its class and creation data; raises
  // EvrParamWrong for a name that is not registered.
  Integer CreateFormNormal(StringView AName, bool AShow, bool AModal);
  void CreateFormAbout_AfterAppRun();
  void CreateFormTipOfDay_AfterAppRun();
  void CreateFormCheckUpdates_AfterAppRun();
  void CreateFormCheckHelp_AfterAppRun();
  void CreateFormAbout_BeforeAppRun();
  void CreateFormTipOfDay_BeforeAppRun();
  void CreateFormCheckUpdates_BeforeAppRun();
  void CreateFormCheckUpdates_Hidden();
  // Restores placement and settings of a new window and shows it (unless start-up keeps the main
  // window hidden, the command line hides every window, or AShow is false).
  Integer PrepareAndShowForm(TvrFormGenericStruct* AForm, bool AHideFirst, bool AModal, bool AShow);
  void CreateFormFront();
  // Switches the look ("Windows": the look the program started with); false when nothing changed
  // or the look is unknown (the plain look is then taken).
  bool AllProgramUpdateStyle(const String& ATryNewStyle);
  void LanguageCulture_ChooseNew(const String& ANew, bool AForceClearCache);
  // A translation file was written in the program (a language may have been made): what lists the
  // installed languages reads them again.
  virtual void LanguageFilesChanged() {}
  void TryEnableThemes(QWidget* AControl) {}

  // --- Settings file ---
  // options.ini through ProgramOptions_WriteIni / _ReadIni; false when there is no options object
  // or the file could not be written / was not there. A file found cut short is told once at start
  // (ModuleCreateFinit); before a save would replace it the user is asked, and a No keeps it as it
  // is for the rest of the run.
  bool SaveProgramOptions();
  bool LoadProgramOptions();

  // --- Web addresses and texts ---
  // The maker's web root; tests point it at a server of their own. A trailing "/" is dropped.
  void SetRootURL(const String& AURL);
  String GetRootURL_NoSlash() const;
  String GetHelpURL() const;
  String GetFeedbackURL() const;
  String GetAppDocText(T_Module_AppDocText ASelect) const;

 protected:
  // The single-instance control once ModuleCreateInit made it.
  TvrWinFormInstanceControl* WinFormInstanceControl() const { return FWinFormInstanceControl; }

 private:
  [[noreturn]] static void RaiseUnknownForm(StringView AName);
  // Makes a window in both phases. A window that fails is deleted and no slot is left holding it.
  TvrFormGenericStruct* BuildForm(const TvrFormGenericStructClass& AClass);
  // The settings file's guard (OptionsIni_SetCutGuard) while the module lives.
  bool MayReplaceCutOptionsIni(const String& AFileName, const String& ACopyName);
  // A framework window the program did not register is not opened.
  void CreateStandardForm(StringView AName, bool AShow, bool AModal);
  void CreateFormFront_AsMainForm();
  bool TrySwitchStyle(const String& AStyle);
  // The framework's windows in the order of GetAllFormsVarRefs, unregistered ones left out.
  std::vector<PvrFormGenericStruct> StandardFormsVarRefs(std::initializer_list<StringView> ANames) const;
  PvrFormGenericStruct FormVarRef(StringView AName) const;

  TvrLogging* FLoggingProgram = nullptr;
  // Slots are never moved, so a window variable's address stays valid for the module's life.
  std::vector<std::unique_ptr<TvrFormSlot>> FFormSlots;
  TvrWinFormInstanceControl* FWinFormInstanceControl = nullptr;
  QPointer<QObject> FModuleWindow;
  TvrlgLanguageCompositeAll* FLanguageCompositeRef = nullptr;
  TvrSharedProgramOptions* FProgramOptionsRef = nullptr;
  TWindowState FApplicationWindowState = wsNormal;
  bool FModalFormDefault = false;
  bool FIsInsideCreateInitFinit = false;
  bool FIsClosingMainForm = false;
  TvrFormInitData* FFormCreateInitData = nullptr;
  bool FAppParam_HideAppGUI = false;
  bool FAppParam_ExitAppWhenDone = false;
  String FActiveStyle = u"Windows";
  String FRootURL;
  String FInstanceRuntimeFolder;
  TvrOptionsIniCutGuard FPreviousCutGuard;
  bool FOptionsIniCutAtStart = false;
  // A cut settings file the user chose to keep as it is.
  String FOptionsIniKept;
  String FApplicationIdentifier{kApplicationIdentifier};
};

}  // namespace hv
