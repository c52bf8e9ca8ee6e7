#pragma once
// The main window: the open project as a row of page tabs over the pages, the File and View menus
// of the project and page commands, and the status bar. The flows themselves live in
// TFrontFlows; the window shows its tab and menu models and serves the pages as their host.

#include "app/LCvrProgramOptions.h"
#include "app/front_flows.h"
#include "app/front_services.h"
#include "app/page_host.h"
#include "gui/framework/C_FORMvrFrontBase.h"

#include <memory>

class QSystemTrayIcon;
class QVBoxLayout;

namespace hv {

class TTabControl;
class TMenuView;
class TvrStatusBar;

class TFormFront : public TvrFormFrontBase, public IPageHost, public IFrontServices {
  Q_OBJECT

 public:
  TFormFront();
  ~TFormFront() override;

  TFrontFlows& Flows() { return *FFlows; }
  TFrameAncestor* ActiveContentFrame() const { return FFlows ? FFlows->ActiveContentFrame() : nullptr; }
  TTabControl* tcMain() const { return FTabControl; }
  TvrStatusBar* stbInfo() const { return FStatusBar; }
  TShortCut ApplicationHotKey() const { return FHotKey; }
  bool TrayIconVisible() const;

  // --- window hooks ---
  void BuildUserInterface() override;
  void OwnCreate() override;
  // Opens the last project (LoadLastProject) or a new one.
  void OwnCreatePostDelayed() override;
  // The base title, " - " and the project file's name, or "new project".
  void UpdateWindowTitle() override;
  void UpdateVisuals() override;
  void LanguageCulture_SetNativeOnce() override;

  // --- IPageHost ---
  TProjectOptions& ProjectOptions() override;
  String SheetRecColorSys() const override;
  void ConfigActions(bool AFromOnIdle) override;
  void UpdateStatusBar() override;
  void PopupSheetMenu(const QPoint& AScreenPos) override {}
  bool IsMinimized() const override { return isMinimized(); }
  TFileDialog& SaveRenameFileAsDialog() override { return FSaveRenameFileAsDialog; }
  TFileDialog& ImportFileDialog() override { return FImportFileDialog; }
  TFileDialog& ExportFileAsDialog() override { return FExportFileAsDialog; }
  void HandleException(const std::exception& E) override;

  // --- IProgramDependents ---
  void SetApplicationHotKey(TShortCut AShortCut) override { FHotKey = AShortCut; }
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
  void SyncTabs();

  std::unique_ptr<TFrontFlows> FFlows;
  TTabControl* FTabControl = nullptr;
  QWidget* FPageArea = nullptr;
  QVBoxLayout* FPageLayout = nullptr;
  TvrStatusBar* FStatusBar = nullptr;
  QSystemTrayIcon* FTrayIcon = nullptr;
  std::vector<TMenuView*> FMenuViews;
  TFileDialog FSaveRenameFileAsDialog{TFileDialogKind::fdkSave};
  TFileDialog FImportFileDialog{TFileDialogKind::fdkOpen};
  TFileDialog FExportFileAsDialog{TFileDialogKind::fdkSave};
  TShortCut FHotKey = 0;
  bool FSyncingTabs = false;
};

}  // namespace hv
