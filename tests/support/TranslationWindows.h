#pragma once
// Every window and page of the program, built offscreen one after the other so that each
// registers its English texts with the module's translation controller. The generator of the
// shipped translation files and the test that keeps those files in step with the code share it.

#include "platform/os/AppFolders.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/IniDocument.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/rtl/RtlTypes.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace hv {

class TFormFront;
class TModuleShared;
class TvrlgLanguageController;

// One window of the program and how to build it once the main window stands.
struct TTranslationWindow {
  const char* Name;
  void (*Build)(TModuleShared& AModule, TFormFront& AFront);
};

// Every window whose texts are shipped, in the order they are built. A new window is one line.
std::span<const TTranslationWindow> TranslationWindows();

// The program started as from a folder below AScratch (its program folder "program/", documents
// in "docs/"), with message boxes, file dialogs and the launcher faked; with ABuildEveryWindow
// every window of the table is built after the start-up. AClock replaces the clock meanwhile
// (none: the clock stays).
class TTranslationRun {
 public:
  TTranslationRun(const String& AScratch, bool ABuildEveryWindow, std::unique_ptr<IClock> AClock = nullptr);
  ~TTranslationRun();
  TTranslationRun(const TTranslationRun&) = delete;
  TTranslationRun& operator=(const TTranslationRun&) = delete;

  TModuleShared& Module() const { return *FModule; }
  TvrlgLanguageController& Controller() const;
  // The program folder's translation folder, slashed.
  const String& TransFolder() const { return FTransFolder; }

 private:
  String FTransFolder;
  std::unique_ptr<IAppFolders> FPreviousFolders;
  std::unique_ptr<IClock> FPreviousClock;
  std::unique_ptr<ILauncher> FPreviousLauncher;
  std::unique_ptr<TFakeMessageBoxScope> FBoxes;
  std::unique_ptr<TFakeFileDialogScope> FDialogs;
  std::unique_ptr<TModuleShared> FModule;
};

// ADoc as a file holds it once written and read again (values lose their trailing blanks there).
std::unique_ptr<TMemIniFile> AsReadFromFile(const TMemIniFile& ADoc);

// The English documents the controller holds, their values exactly as registered: file name ->
// document.
std::map<String, std::unique_ptr<TMemIniFile>> NativeDocuments(const TvrlgLanguageController& AController);

// A translation file read as the controller reads it (a leading mark dropped, UTF-8).
std::unique_ptr<TMemIniFile> ReadTranslationFile(const String& AFileName);

// Where AShipped differs from ARegistered, one line per key: "[section] key" and what is wrong
// (missing, differs, or not registered). The meta data's update date is left out: it records
// when a file was written, not what the code holds.
std::vector<String> TranslationDrift(const TMemIniFile& ARegistered, const TMemIniFile& AShipped);

}  // namespace hv
