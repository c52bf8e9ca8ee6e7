#pragma once
// The help viewer: the help pages that ship in the program folder's "help/" subfolder, in the
// browser frame of the update window. Each activation shows the start page again unless the view
// is already somewhere inside the help folder. An address typed that it may not show is told.

#include "gui/windows/C_FORMvrCheckBrowserBase.h"

namespace hv {

// The help start page of a program folder (slashed): AAppPath + "help/index.html".
String CheckHelp_StartPage(const String& AAppPath);
// Whether a viewer showing AViewerPath already shows the help: its path holds the help folder.
bool CheckHelp_IsShowingHelp(const String& AViewerPath, const String& AHelpFolder);

class TvrFormCheckHelp : public TvrFormCheckBrowserBase {
  Q_OBJECT

 public:
  TvrFormCheckHelp();

  void BuildUserInterface() override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  void CheckForHelp();
  QPushButton* btnSave() const { return FBtnSave; }

 protected:
  String NavigationSubPath() const override { return {}; }
  void FormActivate() override { CheckForHelp(); }
  void BuildFooter(QHBoxLayout& ALayout) override;
  // Told: the viewer shows the program's own pages only.
  void AddressRefused(const String& AAddress) override;

 private:
  void SaveClick();
  QPushButton* FBtnSave = nullptr;
};

}  // namespace hv
