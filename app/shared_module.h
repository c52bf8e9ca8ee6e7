#pragma once
// The program's application module: it registers the program's windows,
// owns the program settings and the translation composite, registers the program's shared texts
// and reads and writes the program's keys of options.ini. One lives from the start of main() to
// the end of the event loop; the main window is freed before it.

#include "app/LCvrProgramOptions.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"

#include <memory>

namespace hv {

class IFrontServices;
class TvrlgLanguageCompositeAllEx;

// The slot names of the program's own windows.
inline constexpr StringView kFormProgramOptions = u"FormProgramOptions";
inline constexpr StringView kFormProjectOptions = u"FormProjectOptions";

// Creation data of the project options dialog: the page to open it on (-1: the last one).
struct TFormProjectOptions_InitData : TvrFormInitData {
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

  // Opens the project options dialog on a page (-1: the page it shows by itself).
  void ShowProjectOptions(Integer AActivePageIdx);
  // Opens the program options dialog (not modal).
  void ShowProgramOptions();
  // The maker's support forums.
  String GetForumsURL() const;
  // The main window's services for the dialogs; nullptr while there is no main window.
  IFrontServices* FrontServices() const;

  void ProgramOptions_WriteIni(TMemIniFile& AIni) override;
  void ProgramOptions_ReadIni(const TMemIniFile& AIni) override;
  void LanguageCulture_SetNativeOnce_Module() override;
  void LanguageFilesChanged() override;

 private:
  void DataModuleCreate();
  void DataModuleDestroy();

  std::unique_ptr<TProgramOptions> FProgramOptions;
  std::unique_ptr<TvrlgLanguageCompositeAllEx> FLanguageComposite;
};

// The program's module while it exists; nullptr otherwise.
TModuleShared* ModuleShared();

}  // namespace hv
