#pragma once
// The program's application module: it names the main window class and the window variables,
// owns the program settings and the translation composite, registers the program's shared texts
// and reads and writes the program's keys of options.ini. One lives from the start of main() to
// the end of the event loop; the main window is freed before it.

#include "app/LCvrProgramOptions.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"

#include <memory>

namespace hv {

class IFrontServices;
class TvrlgLanguageCompositeAllEx;

// Creation data of the project options dialog: the page to open it on (-1: the last one).
struct TFormProjectOptions_InitData {
  Integer ActivePageIdx = -1;
};

class TModuleShared : public TvrDataModuleGenericStruct {
  Q_OBJECT

 public:
  // Runs the whole creation (DataModuleCreate). AInstanceRuntimeFolder (slashed; empty: the
  // user's runtime folder) holds the single-instance endpoints.
  explicit TModuleShared(QObject* AOwner = nullptr, const String& AInstanceRuntimeFolder = {});
  // Runs DataModuleDestroy: options.ini is written, then settings and translations are freed.
  ~TModuleShared() override;

  TProgramOptions& ProgramOptions() const { return *FProgramOptions; }
  TvrlgLanguageCompositeAllEx& LanguageComposite() const { return *FLanguageComposite; }

  // The dialogs of the Tools menu register their classes here; without one the dialog is not
  // created.
  void SetFormProgramOptionsClass(TvrFormGenericStructClass AClass) {
    FFormProgramOptionsClass = std::move(AClass);
  }
  void SetFormProjectOptionsClass(TvrFormGenericStructClass AClass) {
    FFormProjectOptionsClass = std::move(AClass);
  }
  // Binds each standard window that has a class to its variable; the others stay unbound, so
  // the framework never tries to open them.
  void BindStandardForms(const TvrFormGenericStructClass& AAbout, const TvrFormGenericStructClass& ATipOfDay,
                         const TvrFormGenericStructClass& ACheckUpdates,
                         const TvrFormGenericStructClass& ACheckHelp);
  // Opens the project options dialog on a page (-1: the page it shows by itself).
  void ShowProjectOptions(Integer AActivePageIdx);
  // Opens the program options dialog (not modal).
  void ShowProgramOptions();
  // The maker's support forums.
  String GetForumsURL() const;
  // The main window's services for the dialogs; nullptr while there is no main window.
  IFrontServices* FrontServices() const;

  std::vector<PvrFormGenericStruct> GetCustomAppFormsVarRefs() override;
  void ProgramOptions_WriteIni(TMemIniFile& AIni) override;
  void ProgramOptions_ReadIni(const TMemIniFile& AIni) override;
  void LanguageCulture_SetNativeOnce_Module() override;
  void AllFormsCreateAndClose() override;

  TvrFormGenericStruct* FFormFront = nullptr;
  TvrFormGenericStruct* FFormAbout = nullptr;
  TvrFormGenericStruct* FFormTipOfDay = nullptr;
  TvrFormGenericStruct* FFormCheckUpdates = nullptr;
  TvrFormGenericStruct* FFormCheckHelp = nullptr;
  TvrFormGenericStruct* FFormProgramOptions = nullptr;
  TvrFormGenericStruct* FFormProjectOptions = nullptr;
  TFormProjectOptions_InitData FFormProjectOptions_InitData;

 private:
  void DataModuleCreate();
  void DataModuleDestroy();

  std::unique_ptr<TProgramOptions> FProgramOptions;
  std::unique_ptr<TvrlgLanguageCompositeAllEx> FLanguageComposite;
  TvrFormGenericStructClass FFormProgramOptionsClass, FFormProjectOptionsClass;
  TvrFormEmpty_InitData FFormProgramOptions_InitData;
};

// The program's module while it exists; nullptr otherwise.
TModuleShared* ModuleShared();

}  // namespace hv
