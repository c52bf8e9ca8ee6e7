#pragma once
// The window base bound to the application module: it takes the module's creation data, runs the
// language hooks while it is built, tells the module when it goes (so its placement and settings
// are saved and the module forgets it), and decides which links its embedded document views may
// follow.

#include "gui/framework/C_FORMvrGenericStruct.h"

#include <functional>

namespace hv {

// Where a link leads, as the navigation filter sorts it.
enum class TvrViewerLinkKind : uint8_t { Inside, External, Refused };

class TvrFormGenericStructEx : public TvrFormGenericStruct {
  Q_OBJECT

 public:
  explicit TvrFormGenericStructEx(const QString& AName);
  ~TvrFormGenericStructEx() override;

  // Binds the window to ModuleGlobal; raises EvrPointerRefNotAssigned without one.
  void OwnCreatePre() override;
  // Then registers the controls' English texts and shows the current language.
  void OwnCreatePost() override;

  IvrDataModuleGenericStruct* DataModule() const { return FDataModuleGenericStruct; }

  // Whether an embedded view may follow AURL. Followed inside the program: files in the program
  // or user data folder, the few sites and blank pages the views use, and, with ASubPath, pages
  // below the maker's web root + ASubPath. Any other http or https address is offered to the
  // system's browser after a confirmation; other addresses are refused. Answers where the link
  // leads.
  TvrViewerLinkKind FilterViewerNavigation(const String& AURL, bool& AAllow, const String& ASubPath);

 protected:
  void RunDestroyHooks() override;
  void changeEvent(QEvent* AEvent) override;
  // Keeps the window's placement and its own settings as it is freed: through the module, the
  // placement first. A window that keeps both in one write of the settings file overrides it.
  virtual void SaveWindowStates(IvrDataModuleGenericStruct& AModule);

 private:
  IvrDataModuleGenericStruct* FDataModuleGenericStruct = nullptr;
  bool FModuleTold = false;
};

// The decision of FilterViewerNavigation without asking: AProgramFolders are the slashed local
// folders whose files may be shown; ARootURL_Slashed the maker's web root.
TvrViewerLinkKind ViewerLink_Classify(const String& AURL, const std::vector<String>& AProgramFolders,
                                      const String& ARootURL_Slashed, const String& ASubPath);

// A text of the module's section "__MixedText__Module" of "UTF8_shared.ini" in the current
// language; ANative before the module has a controller or when the controller has none.
String Module_SharedMixedText(IvrDataModuleGenericStruct* AModule, const String& AKey, const String& ANative);

// The text of a box that tells a failure: AText, which says what failed and names the file or
// page, then an empty line and AReason, the system's words for why, when there is one.
String Failure_Text(const String& AText, const String& AReason);
// Adds AReason as a line of AReasons, the reasons of one command's failures, unless it is there.
void Failure_AddReason(String& AReasons, const String& AReason);

// Tells in an error box that a file could not be saved or exported (Failure_Text), and keeps the
// same words in AModule's program log.
void Module_TellFailure(IvrDataModuleGenericStruct* AModule, const String& AText, const String& AReason);

// Prints one document on the installed printer with what APrint draws; answers whether it was
// printed whole. When the document cannot be begun, APrint raises, or the document cannot be
// finished whole (a printout to a file then leaves the earlier file as it was), the reason goes to
// AModule's program log and an error box tells that ATitle could not be printed, and why.
bool Module_PrintTold(IvrDataModuleGenericStruct* AModule, const String& ATitle, const std::function<void()>& APrint);

}  // namespace hv
