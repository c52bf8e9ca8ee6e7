#pragma once
// The main window: the open project as a row of page tabs over the pages, the menus, tool bars,
// tray menu and the time sheet's context menu over the command table, and the status bar. The
// flows live in TFrontFlows, the commands in TFrontCommands and the rules of the actions' states
// in ConfigActions; the window shows their models and serves the pages as their host.

#include "app/LCvrProgramOptions.h"
#include "app/front_actions.h"
#include "app/front_commands.h"
#include "app/front_flows.h"
#include "app/front_tray.h"
#include "app/front_services.h"
#include "app/page_host.h"
#include "gui/framework/C_FORMvrFrontBase.h"

#include <QPointer>

#include <memory>

class QMenu;
class QToolBar;
class QVBoxLayout;

namespace hv {

class TApplicationHotKey;
class TTabControl;
class TvrStatusBar;

class TFormFront : public TvrFormFrontBase, public IPageHost, public IFrontServices {
  Q_OBJECT

 public:
  TFormFront();
  ~TFormFront() override;

  TFrontFlows& Flows() { return *FFlows; }
  TFrontCommands& Commands() { return *FCommands; }
  TFrontActions& Actions() { return *FActions; }
  TFrontMenus& Menus() { return *FMenus; }
  QToolBar* ToolBar(Integer AIndex) const { return FToolBars.at(size_t(AIndex)); }
  QMenu* TrayMenu() const { return FTrayMenu; }
  TFrameAncestor* ActiveContentFrame() const { return FFlows ? FFlows->ActiveContentFrame() : nullptr; }
  TTabControl* tcMain() const { return FTabControl; }
  TvrStatusBar* stbInfo() const { return FStatusBar; }
  TApplicationHotKey& ApplicationHotKey() const { return *FHotKey; }
  TFrontTray& Tray() const { return *FTray; }
  bool TrayIconVisible() const { return FTray && FTray->IconVisible(); }

  // A press of the program's hot key.
  void JvApplicationHotKeyHotKey();
  // The Exit command, also run when the desktop session ends: the tray icon goes first, so that
  // closing asks to save and ends the program. False when the user kept the window open.
  bool Exit();
  // The desktop session ends (logout, shutdown): the program closes as on Exit, with its save
  // question, rather than hiding to the tray; false when the user kept it open, which cancels the
  // session's end. Without leave to ask (AMayAsk false) a project that has a file is saved quietly.
  bool SessionEnding(bool AMayAsk);

  // --- window hooks ---
  void BuildUserInterface() override;
  void OwnCreate() override;
  // Opens the last project (LoadLastProject) or a new one.
  void OwnCreatePostDelayed() override;
  // The base title, " - " and the project file's name, or "new project".
  void UpdateWindowTitle() override;
  void UpdateVisuals() override;
  void LanguageCulture_SetNativeOnce() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  // --- IPageHost ---
  TProjectOptions& ProjectOptions() override;
  String SheetRecColorSys() const override;
  void ConfigActions(bool AFromOnIdle) override;
  void UpdateStatusBar() override;
  void PopupSheetMenu(const QPoint& AScreenPos) override;
  bool IsMinimized() const override { return isMinimized(); }
  void ShowProgress(const String& AText) override;
  TFileDialog& SaveRenameFileAsDialog() override { return FSaveRenameFileAsDialog; }
  TFileDialog& ImportFileDialog() override { return FImportFileDialog; }
  TFileDialog& ExportFileAsDialog() override { return FExportFileAsDialog; }
  void HandleException(const std::exception& E) override;

  // --- IProgramDependents ---
  void SetApplicationHotKey(TShortCut AShortCut) override;
  void SetHotKeyActive(bool AActive) override;
  void UpdateActiveSheetShow() override;
  void SetTrayIconVisible(bool AVisible) override;

  // --- IFrontServices ---
  void UpdateScanForProjectFiles() override { FFlows->UpdateScanForProjectFiles(); }
  void UpdateReopenProjects() override { FFlows->UpdateReopenProjects(false); }
  TvrDynFrameAncestorArray ExtractAllOpenSheetFramesArr() const override {
    return FFlows->ExtractAllOpenSheetFramesArr();
  }

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void FormDestroy() override;

 private:
  TProgramOptions& Options() const;
  void BuildMenus();
  void BuildToolBars();
  void ReleaseCommands();
  void SyncTabs();
  // Ctrl+PgDn (AStep 1) and Ctrl+PgUp (-1): the next or the previous page.
  void SelectNeighbourPage(Integer AStep);
  void CoolTrayIconClick();

  std::unique_ptr<TFrontFlows> FFlows;
  std::unique_ptr<TFrontCommands> FCommands;
  TFrontActions* FActions = nullptr;
  std::unique_ptr<TFrontMenus> FMenus;
  std::array<QToolBar*, TFrontMenus::kToolBarCount> FToolBars{};
  QMenu* FTrayMenu = nullptr;
  TTabControl* FTabControl = nullptr;
  QWidget* FPageArea = nullptr;
  QVBoxLayout* FPageLayout = nullptr;
  TvrStatusBar* FStatusBar = nullptr;
  std::unique_ptr<TFrontTray> FTray;
  std::unique_ptr<TApplicationHotKey> FHotKey;
  QMetaObject::Connection FIdleConnection, FCommitDataConnection;
  TFileDialog FSaveRenameFileAsDialog{TFileDialogKind::fdkSave};
  TFileDialog FImportFileDialog{TFileDialogKind::fdkOpen};
  TFileDialog FExportFileAsDialog{TFileDialogKind::fdkSave};
  bool FSyncingTabs = false;
  // The control that had the keyboard before the menu bar took it for Alt navigation: the edit
  // commands of a menu opened by keys work on it.
  QPointer<QWidget> FControlBeforeMenuBar;
};

}  // namespace hv
