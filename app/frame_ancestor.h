#pragma once
// The base of every content page: the main window's tabs (the overview, then one time sheet or
// notes page each) and the overview's sub-pages. It gives every page the same operations, the
// record of the page file behind it, its shown title, and the steps the file pages share to save
// (name dialog, backup copy), import and export (file dialogs with translated filters). Pages
// reach the main window only through the page host.

#include "app/page_host.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class TvrStatusBar;

enum TvrlDecendantFrameType : uint8_t { dftProjectOverview, dftProjectFile };
// A set of TvrlDecendantFrameType: bit k for kind k.
using TvrlDecendantFrameTypes = uint8_t;
constexpr TvrlDecendantFrameTypes DftSet(TvrlDecendantFrameType AType) {
  return TvrlDecendantFrameTypes(1u << AType);
}

enum class TvrlDFT_ProjectFile_ContentType : uint8_t {
  ctNone,
  ctTimeSheet,
  ctNotes,
  ctBillingTextTotals,
  ctBillingTextSheets,
  ctGraphChart
};

// The page file behind a page.
class TvrlProjectFileData : public TObject {
 public:
  String Name;  // relative to the project's current data folder; empty for a page never saved
  TvrlDFT_ProjectFile_ContentType ContentType = TvrlDFT_ProjectFile_ContentType::ctNone;
  bool ContentChanged = false;  // copied from the page by UpdateFrameMetaData
};

class TvrlDFT_RepresentGUI : public TObject {
 public:
  String ShownTitle;  // the caption of the page's tab
};

class TFrameAncestor;
using TvrDynFrameAncestorArray = std::vector<TFrameAncestor*>;

// The title of a page: the file name of AFileName when there is one; otherwise ATitle stays when
// its part after the length of ATitleBase reads as an integer or its head is ATitleBase, else it
// becomes ATitleBase and the incremented ACounter.
void ComputeShownTitle(String& ATitle, const String& AFileName, const String& ATitleBase, Integer& ACounter);

// The dialog filters ("desc|patterns|...") and default extensions of the file pages, with the
// file-type names in the current language. An unknown content type raises
// EvrValueOutOfValidRangeError.
String PageSaveFilter(TvrlDFT_ProjectFile_ContentType AType, String& ADefaultExt);
String PageImportFilter(TvrlDFT_ProjectFile_ContentType AType, String& ADefaultExt);
// Empty when the page kind exports nothing.
String PageExportFilter(TvrlDecendantFrameTypes AKinds, TvrlDFT_ProjectFile_ContentType AType,
                        String& ADefaultExt);

// Adds the file's name to the message of an error met while reading it, unless it names the file.
void NameFileInError(Exception& E, const String& AFileName);

// Asks whether the file at APath, which changed on disk since this program last read or wrote it,
// may be written over; the question names the file. True for Yes.
bool ConfirmOverwriteChangedFile(const String& APath);

class TFrameAncestor : public QWidget {
  Q_OBJECT

 public:
  TFrameAncestor(IPageHost& AHost, QWidget* AOwner);
  ~TFrameAncestor() override;

  IPageHost& Host() const { return FHost; }
  TvrlDecendantFrameTypes DecendantFrameTypes() const { return FDecendantFrameTypes; }
  void SetDecendantFrameTypes(TvrlDecendantFrameTypes AValue) { FDecendantFrameTypes = AValue; }
  TvrlProjectFileData& ProjectFileData() { return FProjectFileData; }
  const TvrlProjectFileData& ProjectFileData() const { return FProjectFileData; }
  TvrlDFT_RepresentGUI& RepresentGUI() { return FRepresentGUI; }
  const TvrlDFT_RepresentGUI& RepresentGUI() const { return FRepresentGUI; }
  // The page file's path: the project's current data folder and Name.
  String PageFilePath() const;
  // LoadFrameContentData; an error it raises names the page file in its message (its class and
  // its own text stay).
  void LoadPageFile();
  // The shown title by ComputeShownTitle; ACounter is the page kind's counter of unsaved pages.
  void UpdateShownTitle(const String& AFileName, const String& ATitleBase, Integer& ACounter);

  // Registers the page's English texts with the translation layer (once, after creation).
  virtual void LanguageCulture_SetNativeOnce_GUI() {}
  // Applies the current language's texts.
  virtual void LanguageCulture_LoadCurrent_GUI() {}
  // Refreshes the shown title and copies the change state into ProjectFileData.
  virtual void UpdateFrameMetaData() {}
  // Reads the page file named by ProjectFileData from the data folder.
  virtual void LoadFrameContentData() {}
  // For a page never saved asks for a name (Cancel: false). File pages write after it, backing up
  // the existing file only once it is theirs to write over; false when cancelled or the write
  // failed.
  virtual bool SaveFrameContentData();
  // Asks for a file to import; false when cancelled or the page kind imports nothing. The import
  // and the export dialog each start in the folder last chosen in them, at first in the documents
  // folder.
  virtual bool ImportFrameContentData();
  // Asks for a file to export to; false when cancelled or the page kind exports nothing.
  virtual bool ExportFrameContentData();
  virtual bool CanExportFrameContentData() { return false; }
  // Redraws the page from its data and the settings.
  virtual void UpdateShow() {}
  // The project has been (re)loaded and this page is the active one.
  virtual void UpdateProjectLoaded() {}
  // Appends the page's own panels to the main status bar.
  virtual void UpdateStatusBarPart(TvrStatusBar& AStatusBar);
  virtual void PrintFrame() {}
  // The keys typed next go to the page's first control (for a page without one, they stay where
  // they are): as the page first appears, and when its tab is clicked.
  void FocusFirstControl();

 protected:
  // The chosen file of the last import or export dialog.
  const String& ImportFileName() const;
  const String& ExportFileName() const;
  // The control that takes the keys (FocusFirstControl). A page added by a command is typed into
  // right away.
  virtual QWidget* FirstFocusControl() const { return nullptr; }
  // While it lives, the host shows each page a printout of this page goes on to ("Printing page
  // 2"), so that a long job is seen at work.
  TPrinterPageProgress PrintingProgress();
  void showEvent(QShowEvent* AEvent) override;

 private:
  IPageHost& FHost;
  bool FShownBefore = false;
  TvrlDecendantFrameTypes FDecendantFrameTypes = 0;
  TvrlProjectFileData FProjectFileData;
  TvrlDFT_RepresentGUI FRepresentGUI;
};

}  // namespace hv
