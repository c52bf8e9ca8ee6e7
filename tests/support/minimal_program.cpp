// A minimal program built on the application module, for the tests that run it as a process.
// Its folders lie below $HV_TEST_ROOT ("program/" holds the executable's stand-in, "docs/" is the
// documents folder, "run/" the single-instance folder), its clock stands still, and it reports
// each start-up and shut-down step on a line of its standard output.

#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_FORMvrFrontBase.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/framework/CvrWinFormInstanceControl.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/AppFolders.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace hv {
namespace {

// Flushing after each line means a process reading the pipe sees every step at once instead of
// when the buffer fills.
void Report(const std::string& ALine) {
  std::printf("%s\n", ALine.c_str());
  std::fflush(stdout);
}

class TMinimalFront : public TvrFormFrontBase {
 public:
  TMinimalFront() : TvrFormFrontBase(QStringLiteral("FormFront")) {}
  void FormCreate() override {
    UpdateWindowTitle();
    Report("front-created " + windowTitle().toStdString());
  }
  // Reports whether the window is visible at its first show, so a test can tell a shown start from
  // a hidden one.
  void OwnCreateAfterFirstShow() override { Report(isVisible() ? "front-shown" : "front-hidden"); }
  void OwnCreatePostDelayed() override {
    // The base behaviour runs before the report, so the line appears only after the delayed front
    // work is done.
    TvrFormFrontBase::OwnCreatePostDelayed();
    Report("delayed-front");
  }
};

class TMinimalModule : public TvrDataModuleGenericStruct {
 public:
  explicit TMinimalModule(const String& ARoot) {
    // The single-instance folder is set before ModuleCreateInit, whose outcome IsRefusedInstance
    // reports on the next line.
    SetInstanceRuntimeFolder(ARoot + u"run/");
    ModuleCreateInit();
    Report(std::string("init ") + (IsRefusedInstance() ? "refused" : "allowed"));
    // When another instance asks this one to restore, it reports that and ends the event loop, so
    // Application_Run returns.
    if (WinFormInstanceControl())
      WinFormInstanceControl()->OnRestoreInstance = [](TvrWinFormInstanceControl*) {
        Report("restore-requested");
        Application_Terminate();
      };
    ModuleGlobal = this;
    RegisterForm<TMinimalFront>(kFormFront);
    FComposite = std::make_unique<TvrlgLanguageCompositeAllEx>();
    SetLanguageCompositeRef(FComposite.get());
    FOptions = std::make_unique<TvrSharedProgramOptions>();
    SetProgramOptionsRef(FOptions.get());
    // Reports whether an options file was read and the resulting check interval, so a test can see
    // saved options come back.
    const bool loaded = LoadProgramOptions();
    Report(std::string("options ") + (loaded ? "read" : "none") +
           " interval=" + std::to_string(FOptions->CheckUpdatesInterval()));
    ModuleCreateStartGUI();
    Report("start-gui");
    ModuleCreateFinit();
    Report("finit");
  }
  ~TMinimalModule() override {
    ModuleDestroyCleanup();
    // Options are saved after the module's cleanup and reported as yes or no.
    Report(std::string("saved ") + (SaveProgramOptions() ? "yes" : "no"));
    // The references are cleared here because FComposite and FOptions are destroyed only after
    // this body ends.
    SetProgramOptionsRef(nullptr);
    SetLanguageCompositeRef(nullptr);
  }
  void ModuleCreatePostDelayed() override {
    TvrDataModuleGenericStruct::ModuleCreatePostDelayed();
    Report("delayed-module");
  }

 private:
  std::unique_ptr<TvrlgLanguageCompositeAllEx> FComposite;
  std::unique_ptr<TvrSharedProgramOptions> FOptions;
};

}  // namespace
}  // namespace hv

int main(int argc, char** argv) {
  // Overwrite flag 0 keeps a platform the caller already chose.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* root = std::getenv("HV_TEST_ROOT");
  // Without an absolute root the program exits with code 2 before creating anything.
  if (!root || root[0] != '/') return 2;
  hv::TApplication app(argc, argv);
  const hv::String rootFolder = hv::Utf8ToUtf16(root) + u"/";
  auto folders = std::make_unique<hv::TFakeAppFolders>();
  folders->ExeName = rootFolder + u"program/hvminimal";
  folders->Documents = rootFolder + u"docs";
  hv::SetAppFolders(std::move(folders));
  // The clock stands on one fixed value for the whole run.
  hv::SetClock(std::make_unique<hv::TFakeClock>(46000.5));
  // Nothing here may wait for a person.
  hv::SetMessageBoxPresenter(std::make_unique<hv::TFakeMessageBoxPresenter>());
  int code = 0;
  {
    hv::TMinimalModule module(rootFolder);
    code = hv::Application_Run();
    hv::Report("loop-done");
    // The front is freed inside the block while the module lives; the module's destructor then
    // runs at the closing brace, so "saved" follows "loop-done" and precedes "exit".
    hv::FreeForm(module.Form(hv::kFormFront));
  }
  hv::Report("exit " + std::to_string(code));
  return code;
}
