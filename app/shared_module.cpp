#include "app/shared_module.h"

#include "app/form_program_options.h"
#include "app/form_project_options.h"
#include "app/front_form.h"
#include "base/UvrSysExceptions.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLan_TransCore_General.h"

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
  // Every window of the program, one line each; the framework's standard windows (About, tip of
  // the day, updates, help viewer) join when their classes exist.
  RegisterForm<TFormFront>(kFormFront);
  RegisterForm<TFormProgramOptions>(kFormProgramOptions);
  RegisterForm<TFormProjectOptions>(kFormProjectOptions, TFormProjectOptions_InitData{});
  FLanguageComposite = std::make_unique<TvrlgLanguageCompositeAllEx>();
  SetLanguageCompositeRef(FLanguageComposite.get());
  FProgramOptions = std::make_unique<TProgramOptions>();
  SetProgramOptionsRef(FProgramOptions.get());
  LoadProgramOptions();
  ProjectsList_Init(FProgramOptions->ReopenListSize(), false, &FProgramOptions->ReopenList());
  ModuleCreateStartGUI();
  ModuleCreateFinit();
}

void TModuleShared::DataModuleDestroy() {
  ModuleDestroyCleanup();
  // The keeper works on the settings' own list.
  TStrings* kept = ProjectsList_GetList();
  if (kept && kept != &FProgramOptions->ReopenList()) FProgramOptions->ReopenList().Assign(*kept);
  SaveProgramOptions();
  SetProgramOptionsRef(nullptr);
  FProgramOptions.reset();
  SetLanguageCompositeRef(nullptr);
  FLanguageComposite.reset();
  if (GModuleShared == this) GModuleShared = nullptr;
}

void TModuleShared::ProgramOptions_WriteIni(TMemIniFile& AIni) {
  TvrDataModuleGenericStruct::ProgramOptions_WriteIni(AIni);
  if (FProgramOptions) FProgramOptions->WriteProgramIni(AIni);
}

void TModuleShared::ProgramOptions_ReadIni(const TMemIniFile& AIni) {
  TvrDataModuleGenericStruct::ProgramOptions_ReadIni(AIni);
  if (FProgramOptions) FProgramOptions->ReadProgramIni(AIni);
}

void TModuleShared::LanguageCulture_SetNativeOnce_Module() {
  TvrDataModuleGenericStruct::LanguageCulture_SetNativeOnce_Module();
  TvrlgLanguageController* controller = LanguageController();
  if (!controller) return;
  SetNativeTexts_WeekDays(controller, kTransID_General);
  SetNativeTexts_FileTypes(controller, kTransID_General, kProgramFileTypes);
}

void TModuleShared::BindStandardForms(const TvrFormGenericStructClass& AAbout,
                                      const TvrFormGenericStructClass& ATipOfDay,
                                      const TvrFormGenericStructClass& ACheckUpdates,
                                      const TvrFormGenericStructClass& ACheckHelp) {
  if (AAbout) RegisterFormSlot(kFormAbout, AAbout, std::make_unique<TvrFormAbout_InitData>());
  if (ATipOfDay) RegisterFormSlot(kFormTipOfDay, ATipOfDay, std::make_unique<TvrFormEmpty_InitData>());
  if (ACheckUpdates)
    RegisterFormSlot(kFormCheckUpdates, ACheckUpdates, std::make_unique<TvrFormEmpty_InitData>());
  if (ACheckHelp) RegisterFormSlot(kFormCheckHelp, ACheckHelp, std::make_unique<TvrFormEmpty_InitData>());
}

void TModuleShared::ShowProjectOptions(Integer AActivePageIdx) {
  auto& data = FormInitData<TFormProjectOptions_InitData>(kFormProjectOptions);
  data.ActivePageIdx = AActivePageIdx;
  // Modal: the dialog edits a copy of the open project, which must not change under it.
  CreateFormNormal(kFormProjectOptions, true, true);
  data.ActivePageIdx = -1;
}

void TModuleShared::ShowProgramOptions() { CreateFormNormal(kFormProgramOptions, true, ModalFormDefault()); }

String TModuleShared::GetForumsURL() const { return GetRootURL_Slashed() + u"forums/"; }
IFrontServices* TModuleShared::FrontServices() const { return dynamic_cast<TFormFront*>(Form(kFormFront)); }

}  // namespace hv
