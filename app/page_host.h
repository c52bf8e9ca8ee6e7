#pragma once
// What a page needs of the window that hosts it: the open project and the program settings it
// draws with, the front window's services (action states, status bar, the sheet's popup menu,
// the window state), the file dialogs it asks through, and the sink for errors it cannot handle
// itself. The main window implements it; tests use the fake below.

#include "app/LCvrProjectOptions.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/ui/FileDialog.h"

#include <QPoint>

#include <exception>
#include <vector>

namespace hv {

class IPageHost {
 public:
  virtual ~IPageHost() = default;

  virtual TProjectOptions& ProjectOptions() = 0;
  // The program option SheetRecColorSys ("TwoColor" for alternating row colours).
  virtual String SheetRecColorSys() const = 0;

  // The front window refreshes its actions (AFromOnIdle as the idle pass passes it).
  virtual void ConfigActions(bool AFromOnIdle) = 0;
  // The front window rebuilds its status bar, asking the active page for its panels.
  virtual void UpdateStatusBar() = 0;
  // Opens the time sheet's popup menu at a screen position.
  virtual void PopupSheetMenu(const QPoint& AScreenPos) = 0;
  // Whether the front window is minimised (the clock's row rules differ then).
  virtual bool IsMinimized() const = 0;
  // Long work of a page in progress: AText shows in the status bar and the window is repainted
  // (without taking user input, which could pull the work's page away); an empty text ends it.
  virtual void ShowProgress(const String& AText) = 0;

  // The front window's dialogs; they keep their settings (initial folder) between uses.
  virtual TFileDialog& SaveRenameFileAsDialog() = 0;
  virtual TFileDialog& ImportFileDialog() = 0;
  virtual TFileDialog& ExportFileAsDialog() = 0;

  // Shows an error that stopped an operation (logged and reported by the program's handler).
  virtual void HandleException(const std::exception& E) = 0;
};

// A host for tests: its own project settings, dialogs that ask the file-dialog service (install
// a fake one), and a record of every call.
class TFakePageHost : public IPageHost {
 public:
  TFakePageHost();

  TProjectOptions& ProjectOptions() override { return FProject; }
  String SheetRecColorSys() const override { return RecColorSys; }
  void ConfigActions(bool AFromOnIdle) override;
  void UpdateStatusBar() override { ++StatusBarUpdates; }
  void PopupSheetMenu(const QPoint& AScreenPos) override { Popups.push_back(AScreenPos); }
  bool IsMinimized() const override { return Minimized; }
  void ShowProgress(const String& AText) override { Progress.push_back(AText); }
  TFileDialog& SaveRenameFileAsDialog() override { return FSaveDialog; }
  TFileDialog& ImportFileDialog() override { return FImportDialog; }
  TFileDialog& ExportFileAsDialog() override { return FExportDialog; }
  void HandleException(const std::exception& E) override;

  String RecColorSys = u"TwoColor";
  bool Minimized = false;
  Integer ConfigActionsCalls = 0;
  Integer StatusBarUpdates = 0;
  std::vector<QPoint> Popups;
  std::vector<String> Progress;  // the texts handed to ShowProgress
  std::vector<String> Errors;  // the messages handed to HandleException

 private:
  TProjectOptions FProject;
  TFileDialog FSaveDialog{TFileDialogKind::fdkSave};
  TFileDialog FImportDialog{TFileDialogKind::fdkOpen};
  TFileDialog FExportDialog{TFileDialogKind::fdkSave};
};

}  // namespace hv
