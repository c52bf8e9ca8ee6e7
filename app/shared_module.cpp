/*
 * Builds and tears down the program's application module: the constructor runs DataModuleCreate
 * and the destructor runs DataModuleDestroy. Creation registers the windows and makes the
 * translation composite and the program settings, publishing each through its Set…Ref call. It
 * then loads the settings and hands their reopen list to the projects list before the GUI starts.
 * Destruction works in reverse: the reopen list is written back, the settings are saved, and the
 * references are cleared before the objects they point to are freed. GModuleShared holds the live
 * module for ModuleShared(), and the main window is reached through its registered form slot.
 */
#include "app/shared_module.h"

#include "app/form_program_options.h"
#include "app/form_project_options.h"
#include "app/front_form.h"
#include "base/UvrSysExceptions.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLan_TransCore_General.h"
#include "gui/windows/C_FORMvrAbout.h"
#include "gui/windows/C_FORMvrCheckHelp.h"
#include "gui/windows/C_FORMvrCheckUpdates.h"
#include "gui/windows/C_FORMvrTipOfDay.h"
#include "gui/windows/UvrDocViewerBrowserEngine.h"

namespace hv {

namespace {

TModuleShared* GModuleShared = nullptr;

// Comma-, tab- and semicolon-separated, XML, HTML, text and bitmap.
constexpr uint16_t kProgramFileTypes = 3868;

}  // namespace

TModuleShared* ModuleShared() { return GModuleShared; }

TModuleShared::TModuleShared(QObject* AOwner, const String& AInstanceRuntimeFolder)
    : TvrDataModuleGenericStruct(AOwner) {
  SetInstanceRuntimeFolder(AInstanceRuntimeFolder);
  DataModuleCreate();
}

TModuleShared::~TModuleShared() { DataModuleDestroy(); }

void TModuleShared::DataModuleCreate() {
  ModuleCreateInit();
  ModuleGlobal = this;
  GModuleShared = this;
  // Every window of the program, one line each.
  RegisterForm<TFormFront>(kFormFront);
  RegisterForm<TvrFormAbout>(kFormAbout, TvrFormAbout_InitData{});
  RegisterForm<TvrFormTipOfDay>(kFormTipOfDay);
  RegisterForm<TvrFormCheckUpdates>(kFormCheckUpdates);
  RegisterForm<TvrFormCheckHelp>(kFormCheckHelp);
  RegisterForm<TFormProgramOptions>(kFormProgramOptions);
  RegisterForm<TFormProjectOptions>(kFormProjectOptions, TFormProjectOptions_InitData{});
  FLanguageComposite = std::make_unique<TvrlgLanguageCompositeAllEx>();
  SetLanguageCompositeRef(FLanguageComposite.get());
  FProgramOptions = std::make_unique<TProgramOptions>();
  SetProgramOptionsRef(FProgramOptions.get());
  // Loaded before the projects list is set up, because that call takes its size and list from the
  // settings.
  LoadProgramOptions();
  ProjectsList_Init(FProgramOptions->ReopenListSize(), false, &FProgramOptions->ReopenList());
  ModuleCreateStartGUI();
  ModuleCreateFinit();
}

void TModuleShared::DataModuleDestroy() {
  ModuleDestroyCleanup();
  // The keeper works on the settings' own list.
  TStrings* kept = ProjectsList_GetList();
  // When the projects list holds a list other than the settings' own, its entries are copied back
  // so that SaveProgramOptions writes them.
  if (kept && kept != &FProgramOptions->ReopenList()) FProgramOptions->ReopenList().Assign(*kept);
  SaveProgramOptions();
  // Each reference is cleared before its object is freed, so nothing reached through it points at
  // freed memory.
  SetProgramOptionsRef(nullptr);
  FProgramOptions.reset();
  SetLanguageCompositeRef(nullptr);
  FLanguageComposite.reset();
  // Cleared only when it still names this module, so destroying another instance leaves the live
  // one registered.
  if (GModuleShared == this) GModuleShared = nullptr;
}

void TModuleShared::ProgramOptions_WriteIni(TMemIniFile& AIni) {
  TvrDataModuleGenericStruct::ProgramOptions_WriteIni(AIni);
  // FProgramOptions is empty before creation makes it and after destruction frees it; only the
  // base class's keys are written then.
  if (FProgramOptions) FProgramOptions->WriteProgramIni(AIni);
}

void TModuleShared::ProgramOptions_ReadIni(const TMemIniFile& AIni) {
  TvrDataModuleGenericStruct::ProgramOptions_ReadIni(AIni);
  if (FProgramOptions) FProgramOptions->ReadProgramIni(AIni);
}

void TModuleShared::LanguageFilesChanged() {
  // The cast yields null while the main window does not exist, and the menu is then left alone.
  if (auto* front = dynamic_cast<TFormFront*>(Form(kFormFront))) front->Flows().UpdateLanguageMenu();
}

void TModuleShared::LanguageCulture_SetNativeOnce_Module() {
  TvrDataModuleGenericStruct::LanguageCulture_SetNativeOnce_Module();
  TvrlgLanguageController* controller = LanguageController();
  if (!controller) return;
  SetNativeTexts_WeekDays(controller, kTransID_General);
  SetNativeTexts_FileTypes(controller, kTransID_General, kProgramFileTypes);
  SetNativeTexts_PageLoadFailure(controller);
}

void TModuleShared::ShowProjectOptions(Integer AActivePageIdx) {
  auto& data = FormInitData<TFormProjectOptions_InitData>(kFormProjectOptions);
  data.ActivePageIdx = AActivePageIdx;
  // Modal: the dialog edits a copy of the open project, which must not change under it.
  CreateFormNormal(kFormProjectOptions, true, true);
  // Reset once the modal dialog has returned, so a later opening that sets no page gets the
  // dialog's own choice.
  data.ActivePageIdx = -1;
}

void TModuleShared::ShowProgramOptions() { CreateFormNormal(kFormProgramOptions, true, ModalFormDefault()); }

String TModuleShared::GetForumsURL() const { return GetRootURL_Slashed() + u"forums/"; }
IFrontServices* TModuleShared::FrontServices() const { return dynamic_cast<TFormFront*>(Form(kFormFront)); }

}  // namespace hv
