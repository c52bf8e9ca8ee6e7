#include "app/shared_module.h"

#include "app/form_project_options.h"
#include "app/front_form.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLan_TransCore_General.h"
#include "gui/windows/C_FORMvrAbout.h"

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
  SetFormFrontPointerToRef(&FFormFront);
  // The standard windows (About, tip of the day, updates, help viewer) are bound together with
  // their classes (BindStandardForms); the framework opens a bound window whose class is missing
  // with an error.
  SetFormFrontClass(FormClassOf<TFormFront>());
  SetFormProjectOptionsClass(FormClassOf<TFormProjectOptions>());
  BindStandardForms(FormClassOf<TvrFormAbout>(), {}, {}, {});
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

std::vector<PvrFormGenericStruct> TModuleShared::GetCustomAppFormsVarRefs() {
  std::vector<PvrFormGenericStruct> refs = TvrDataModuleGenericStruct::GetCustomAppFormsVarRefs();
  refs.push_back(&FFormProgramOptions);
  refs.push_back(&FFormProjectOptions);
  return refs;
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

void TModuleShared::AllFormsCreateAndClose() {
  TvrDataModuleGenericStruct::AllFormsCreateAndClose();
  if (FFormProgramOptionsClass)
    CreateFormNormal(&FFormProgramOptions, FFormProgramOptionsClass, &FFormProgramOptions_InitData, true,
                     false);
  if (FFormProjectOptionsClass)
    CreateFormNormal(&FFormProjectOptions, FFormProjectOptionsClass, &FFormProjectOptions_InitData, true,
                     false);
}

void TModuleShared::BindStandardForms(const TvrFormGenericStructClass& AAbout,
                                      const TvrFormGenericStructClass& ATipOfDay,
                                      const TvrFormGenericStructClass& ACheckUpdates,
                                      const TvrFormGenericStructClass& ACheckHelp) {
  if (AAbout) {
    SetFormAboutClass(AAbout);
    SetFormAboutPointerToRef(&FFormAbout);
  }
  if (ATipOfDay) {
    SetFormTipOfDayClass(ATipOfDay);
    SetFormTipOfDayPointerToRef(&FFormTipOfDay);
  }
  if (ACheckUpdates) {
    SetFormCheckUpdatesClass(ACheckUpdates);
    SetFormCheckUpdatesPointerToRef(&FFormCheckUpdates);
  }
  if (ACheckHelp) {
    SetFormCheckHelpClass(ACheckHelp);
    SetFormCheckHelpPointerToRef(&FFormCheckHelp);
  }
}

void TModuleShared::ShowProjectOptions(Integer AActivePageIdx) {
  if (!FFormProjectOptionsClass) return;
  FFormProjectOptions_InitData.ActivePageIdx = AActivePageIdx;
  // Modal: the dialog edits a copy of the open project, which must not change under it.
  CreateFormNormal(&FFormProjectOptions, FFormProjectOptionsClass, &FFormProjectOptions_InitData, true, true);
  FFormProjectOptions_InitData.ActivePageIdx = -1;
}

void TModuleShared::ShowProgramOptions() {
  if (!FFormProgramOptionsClass) return;
  CreateFormNormal(&FFormProgramOptions, FFormProgramOptionsClass, &FFormProgramOptions_InitData, true,
                   ModalFormDefault());
}

String TModuleShared::GetForumsURL() const { return GetRootURL_Slashed() + u"forums/"; }
IFrontServices* TModuleShared::FrontServices() const { return dynamic_cast<TFormFront*>(FFormFront); }

}  // namespace hv
