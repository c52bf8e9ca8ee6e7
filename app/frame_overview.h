#pragma once
// The project's overview, the first tab of every project: a range of the project's time sheets
// chosen by "From" and "To", and five tabs whose content is a sub-page made when its tab becomes
// active: the project's facts, two charts and the billing report in two modes. The chosen sheets
// are the overview's own list, handed to its sub-pages; the overview lives as long as its
// project. Printing and exporting act on the active sub-page.

#include "app/frame_ancestor.h"
#include "app/frame_billing.h"
#include "platform/rtl/StringList.h"

#include <QElapsedTimer>

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace hv {

class TvrComboBox;
struct TOverviewSubPageKind;

// The sheets the overview chooses from, sorted: the sheet files in the project's data folder, and
// the sheets the project keeps among its open pages whose files are gone (a drive not mounted),
// which the reports then name as not read.
void OverviewSheetFiles(const TProjectOptions& AProject, TStringList& AFiles);
// The indices of the "From" and "To" sheets in the project's sorted sheet files AAllFiles, their
// texts chosen from AShownFiles (the files as the range last showed them): a From on the first
// shown sheet and a To on the last stay on the first and the last sheet when sheets come or go,
// so that a range over all sheets takes in a new one; a range the person narrowed keeps its
// sheets. A text that names no file falls back to the first (From) or the last (To) sheet, a To
// before From moves From to it, and without files both are -1.
struct TOverviewRange {
  Integer From = -1;
  Integer To = -1;
  bool operator==(const TOverviewRange&) const = default;
};
TOverviewRange OverviewRange(const TStrings& AAllFiles, const TStrings& AShownFiles, const String& AFromText,
                             const String& AToText);
// The files from From to To, both included, in the list's order.
void OverviewSelection(const TStrings& AAllFiles, const TOverviewRange& ARange, TStringList& ASelection);

// The project's facts as the project data page shows them.
struct TProjectDataTexts {
  String ProjectFile;
  String ProjectDirectory;
  String SavedWithVersion;
  String Created;
  String Modified;
};
TProjectDataTexts ProjectDataTexts(const TProjectOptions& AProject);

class TFrameProjectData : public TFrameAncestor {
  Q_OBJECT

 public:
  TFrameProjectData(IPageHost& AHost, QWidget* AOwner);

  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;
  void UpdateShow() override;
  // One page with the facts, whatever the page's size on screen.
  void PrintFrame() override;

 private:
  QGroupBox* FFileInfo;
  QGroupBox* FDateTimeInfo;
  std::vector<QLabel*> FCaptions;
  QLabel* FProjectFile;
  QLabel* FProjectDirectory;
  QLabel* FSavedWithVersion;
  QLabel* FCreated;
  QLabel* FModified;
};

// The overview's tabs in order; each names the sub-page it shows.
enum TOverviewTab : uint8_t {
  otProjectData,
  otGeneralTimeTotals,
  otAverageTimeDay,
  otBillingTotals,
  otBillingSheets
};

class TFrameOverview : public TFrameAncestor {
  Q_OBJECT

 public:
  TFrameOverview(IPageHost& AHost, QWidget* AOwner);
  ~TFrameOverview() override;

  TvrComboBox* cbFrom() const { return FFrom; }
  TvrComboBox* cbTo() const { return FTo; }
  QPushButton* btnUpdate() const { return FUpdate; }
  QTabWidget* pgMain() const { return FPages; }
  // The sheet files from "From" to "To" as of the last UpdateShow.
  const TStringList& StatSelectedFiles() const { return FStatSelectedFiles; }
  TFrameAncestor* ActiveSubFrame() const { return FActiveSubFrameRef; }
  TOverviewTab ActiveTab() const;
  // The active tab's caption as shown, without the mark of its access key.
  String ActiveTabCaption() const;
  void SetActiveTab(TOverviewTab ATab);
  // How long reading sheets runs before the status bar shows its progress.
  void SetProgressDelayMs(Integer AValue) { FProgressDelayMs = AValue; }

  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;
  void UpdateShow() override;
  void PrintFrame() override;
  bool ExportFrameContentData() override;
  bool CanExportFrameContentData() override;

  void UpdateShowRanges();
  void UpdateApplyRanges();
  void ManageActiveSubFrame();

 private:
  void ReadProgress(Integer ADone, Integer ATotal);

  TvrComboBox* FFrom;
  TvrComboBox* FTo;
  QPushButton* FUpdate;
  QLabel* FFromLabel;
  QLabel* FToLabel;
  QTabWidget* FPages;
  std::unique_ptr<TFrameAncestor> FSubPage;
  const TOverviewSubPageKind* FSubPageKind = nullptr;
  TFrameAncestor* FActiveSubFrameRef = nullptr;
  TStringList FStatSelectedFiles;
  TStringList FSheetFiles;  // as of the last UpdateShow (OverviewSheetFiles): what the range shows
  TOverviewRange FRange;
  QElapsedTimer FReadTimer;
  Integer FProgressDelayMs = 400;
  bool FProgressShown = false;
  bool FUpdating = false;
};

}  // namespace hv
