/*
 * The project overview and the functions under it: which time-sheet files the From/To range picks,
 * the project data sub-page, and the tabbed page that hosts one sub-page at a time. UpdateShow
 * gathers the project's sheet files, refills both range boxes, applies the range to the selection,
 * then makes or reuses the current tab's sub-page and has it redraw, with read progress shown only
 * after a delay. The two billing tabs share one sub-page object; only its content type and billing
 * mode change between them. FUpdating stops a tab change made during an update from starting
 * another update, and print and export go to the current tab's sub-page.
 */
#include "app/frame_overview.h"

#include "app/frame_statistics.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "app/timesheet_file.h"
#include "base/UvrStrLists.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/controls/UvrMenus.h"
#include "gui/controls/UvrSysPrinters.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLanControls.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

using CT = TvrlDFT_ProjectFile_ContentType;

constexpr StringView kSectOverview = u"_ProjectOverview";
constexpr StringView kSectProjectData = u"__FrontMain_ProjectData";

// Without the shared module there are no language texts, and every language method here then
// returns at once.
TvrlgLanguageAssistantControls* ControlTexts() {
  TModuleShared* module = ModuleShared();
  return module ? &module->LanguageComposite().Controls() : nullptr;
}

// A label AWidth wide; one of width 0 takes the room its row has instead, and in a narrow window is
// cut at its end rather than make the window wider.
QLabel* FixedLabel(const QString& AName, const QString& AText, Qt::Alignment AHorz, int AWidth,
                   QWidget* AParent) {
  auto* label = new QLabel(AText, AParent);
  label->setObjectName(AName);
  label->setAlignment(AHorz | Qt::AlignVCenter);
  label->setFixedHeight(21);
  if (AWidth == 0) {
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  } else {
    label->setFixedWidth(AWidth);
  }
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// Lists every file in the box and picks AIndex; a negative index (an empty list) also empties the
// box's text.
void FillRangeCombo(TvrComboBox& ACombo, const TStrings& AAll, Integer AIndex) {
  QStringList items;
  for (Integer i = 0; i < AAll.Count(); ++i) items.append(ToQ(AAll.Get(i)));
  ACombo.clear();
  ACombo.addItems(items);
  ACombo.SetItemIndex(AIndex);
  if (AIndex < 0) ACombo.SetText(String());
}

}  // namespace

// --- the range ----------------------------------------------------------------------------------

void OverviewSheetFiles(const TProjectOptions& AProject, TStringList& AFiles) {
  // Sorted, case-sensitive and ignoring duplicates: a sheet that is both in the folder and among
  // the open files shows once, in name order.
  AFiles.Clear();
  AFiles.SetCaseSensitive(true);
  AFiles.SetDuplicates(dupIgnore);
  AFiles.SetSorted(true);
  AFiles.AddStrings(AProject.ProjectSheetFiles());
  // A kept page whose file is gone is not in the folder, but its week belongs in the bill.
  const TStringList& open = AProject.FilesOpen();
  for (Integer i = 0; i < open.Count(); ++i) {
    const String name = open.Get(i);
    // The entry of a sheet never saved is the bare extension: it names no file.
    if (name.size() > kGtxExtension.size() && LowerCaseFileNameStr(name).ends_with(kGtxExtension))
      AFiles.Add(name);
  }
}

// From and To index AAllFiles; -1 in both means there is nothing to pick. For example, with the
// old list a,b,c, From "a" and To "c", and the new list a,b,c,d, both ends sit on the old list's
// ends, so the range becomes 0..3 and takes in the new sheet.
TOverviewRange OverviewRange(const TStrings& AAllFiles, const TStrings& AShownFiles, const String& AFromText,
                             const String& AToText) {
  TOverviewRange range;
  const Integer count = AAllFiles.Count();
  const Integer shown = AShownFiles.Count();
  // An end of the range on the end of the list is taken as "from the first" or "to the last".
  const bool fromFirst = shown > 0 && IndexOfInStrList(AShownFiles, AFromText) == 0;
  const bool toLast = shown > 0 && IndexOfInStrList(AShownFiles, AToText) == shown - 1;
  range.From = fromFirst ? -1 : IndexOfInStrList(AAllFiles, AFromText);
  // A From text that is not in the list (typed over, or its sheet gone) starts the range at the
  // first sheet.
  if (range.From < 0) range.From = count > 0 ? 0 : -1;
  range.To = toLast ? -1 : IndexOfInStrList(AAllFiles, AToText);
  // A To text not found ends the range at the last sheet; with no sheets this gives -1.
  if (range.To < 0) range.To = count - 1;
  // A reversed range (From "c", To "a") shrinks to its To sheet alone.
  if (range.To < range.From) range.From = range.To;
  return range;
}

// Keeps the items From..To of the full list. With five files, From 1 and To 3, the first delete
// drops item 0, which shifts the rest down by one, so the second counts from the new start at 3 -
// 1 + 1 = 3.
void OverviewSelection(const TStrings& AAllFiles, const TOverviewRange& ARange, TStringList& ASelection) {
  ASelection.Assign(AAllFiles);
  // An empty range leaves the selection empty.
  if (ARange.From < 0 || ARange.To < 0) {
    ASelection.Clear();
    return;
  }
  DeleteRangeInStrListEx(ASelection, false, 0, ARange.From - 1);
  DeleteRangeInStrListEx(ASelection, false, ARange.To - ARange.From + 1, kStrListRangeEdge);
}

// --- the project data page ----------------------------------------------------------------------

TProjectDataTexts ProjectDataTexts(const TProjectOptions& AProject) {
  TProjectDataTexts t;
  // An empty path shows an explanatory text instead of a blank label.
  t.ProjectFile = AProject.ProjectPathName().empty()
                      ? String(u"N/A - no project loaded - settings copied from default project")
                      : AProject.ProjectPathName();
  t.ProjectDirectory = AProject.ProjectFilesDirPathSlashed_Current().empty()
                           ? String(u"N/A")
                           : AProject.ProjectFilesDirPathSlashed_Current();
  t.SavedWithVersion = AProject.SavedWithVersion();
  t.Created = DateTimeToStr(AProject.ProjectCreatedDT(), LibFormatSettings());
  t.Modified = DateTimeToStr(AProject.ProjectModifiedDT(), LibFormatSettings());
  return t;
}

TFrameProjectData::TFrameProjectData(IPageHost& AHost, QWidget* AOwner) : TFrameAncestor(AHost, AOwner) {
  auto* layout = new QVBoxLayout(this);
  // Builds one group box of caption/value rows. AValues[row] receives the value label of that row,
  // so ARows and AValues must match in count and order. Value labels are 0 wide, so they fill the
  // stretching second column.
  auto group = [this, layout](const QString& AName, const QString& ACaption,
                              std::initializer_list<std::pair<const char*, const char*>> ARows,
                              std::vector<QLabel**> AValues) {
    auto* box = new QGroupBox(ACaption, this);
    box->setObjectName(AName);
    auto* grid = new QGridLayout(box);
    Integer row = 0;
    for (const auto& [name, caption] : ARows) {
      QLabel* label =
          FixedLabel(QString::fromLatin1(name), QString::fromLatin1(caption), Qt::AlignRight, 160, box);
      // Only the caption labels are kept for translation; the value labels get their texts in
      // UpdateShow.
      FCaptions.push_back(label);
      grid->addWidget(label, row, 0);
      QLabel* value =
          FixedLabel(QString::fromLatin1(name) + QStringLiteral("_V"), QString(), Qt::AlignLeft, 0, box);
      *AValues[size_t(row)] = value;
      grid->addWidget(value, row, 1);
      ++row;
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(box);
    return box;
  };
  FFileInfo =
      group(QStringLiteral("gbFileInfo"), QStringLiteral("File Information"),
            {{"lblPK", "Project File:"}, {"lblPP", "Project Directory:"}, {"lblSWV", "Saved with version:"}},
            {&FProjectFile, &FProjectDirectory, &FSavedWithVersion});
  FDateTimeInfo =
      group(QStringLiteral("gbDateTimeInfo"), QStringLiteral("Date and Time Information"),
            {{"lblPCK", "Project Created:"}, {"lblPLMK", "Project Last Modified:"}}, {&FCreated, &FModified});
  // The value labels keep the names the translation files and tests know them by.
  FProjectFile->setObjectName(QStringLiteral("lblPF_V"));
  FProjectDirectory->setObjectName(QStringLiteral("lblPP_V"));
  FSavedWithVersion->setObjectName(QStringLiteral("lblSWV_V"));
  FCreated->setObjectName(QStringLiteral("lblPC_V"));
  FModified->setObjectName(QStringLiteral("lblPLM_V"));
  layout->addStretch(1);
}

// Stores the built-in texts of both group boxes and every caption label in the project data
// section of the program's translation file.
void TFrameProjectData::LanguageCulture_SetNativeOnce_GUI() {
  TvrlgLanguageAssistantControls* texts = ControlTexts();
  if (!texts) return;
  const String file(kTransFileProgram), sect(kSectProjectData);
  texts->Save_Trans_GroupBox(file, sect, FFileInfo);
  texts->Save_Trans_GroupBox(file, sect, FDateTimeInfo);
  for (QLabel* label : FCaptions) texts->Save_Trans_Label(file, sect, label);
}

// Puts the current language's texts on the same controls that LanguageCulture_SetNativeOnce_GUI
// saved.
void TFrameProjectData::LanguageCulture_LoadCurrent_GUI() {
  TvrlgLanguageAssistantControls* texts = ControlTexts();
  if (!texts) return;
  const String file(kTransFileProgram), sect(kSectProjectData);
  texts->Load_Trans_GroupBox(file, sect, FFileInfo);
  texts->Load_Trans_GroupBox(file, sect, FDateTimeInfo);
  for (QLabel* label : FCaptions) texts->Load_Trans_Label(file, sect, label);
}

void TFrameProjectData::UpdateShow() {
  TFrameAncestor::UpdateShow();
  // The texts are taken from the host's project options again on each show, so they follow a
  // project that was loaded or saved since.
  const TProjectDataTexts t = ProjectDataTexts(Host().ProjectOptions());
  // In a narrow window the paths are cut at their end: the whole path shows where the mouse rests.
  for (const auto& [label, text] :
       {std::pair{FProjectFile, &t.ProjectFile}, {FProjectDirectory, &t.ProjectDirectory}}) {
    label->setText(ToQ(*text));
    label->setToolTip(ToQ(*text));
  }
  FSavedWithVersion->setText(ToQ(t.SavedWithVersion));
  FCreated->setText(ToQ(t.Created));
  FModified->setText(ToQ(t.Modified));
}

void TFrameProjectData::PrintFrame() {
  TFrameAncestor::PrintFrame();
  const TPrintJob job;
  // Nothing is printed unless the print job started.
  if (!job.Started()) return;
  // A copy is laid out for the page, so the page on screen keeps its size.
  TFrameProjectData copy(Host(), nullptr);
  copy.setObjectName(QStringLiteral("TFrameProjectData__TEMPCOPY____PRINTING__"));
  // The copy starts with the built-in captions, so it takes the current language before it is
  // filled and printed.
  copy.LanguageCulture_LoadCurrent_GUI();
  copy.UpdateShow();
  Printer_PrintControlAsPage(copy);
}

// --- the overview -------------------------------------------------------------------------------

// A tab of the overview: its name and caption, how its sub-page is made, and the content type and
// billing mode the sub-page takes. Tabs with the same factory share one sub-page object.
struct TOverviewSubPageKind {
  // Name and Caption become the tab widget's object name and tab text.
  const char* Name;
  const char* Caption;
  // Makes the sub-page over the overview's selection; the progress callback goes to pages that
  // read sheets.
  std::unique_ptr<TFrameAncestor> (*Create)(IPageHost& AHost, const TStringList& ASelection,
                                            const TSheetReadProgress& AProgress);
  // The content type is applied to the sub-page each time its tab becomes current, and the billing
  // mode only to a billing page.
  CT ContentType;
  TFrameBillingMode Mode;
};

namespace {

template <class TPage>
std::unique_ptr<TFrameAncestor> MakeSubPage(IPageHost& AHost, const TStringList& ASelection,
                                            const TSheetReadProgress& AProgress) {
  // The page is made without a parent and keeps a reference to the selection, which the overview
  // holds for as long as the sub-page lives.
  auto page = std::make_unique<TPage>(AHost, nullptr, ASelection);
  page->OnReadProgress = AProgress;
  // The built-in texts are stored first, then overwritten by the current language.
  page->LanguageCulture_SetNativeOnce_GUI();
  page->LanguageCulture_LoadCurrent_GUI();
  return page;
}

// The project data page reads no sheets, so the selection and progress are not used.
std::unique_ptr<TFrameAncestor> MakeProjectData(IPageHost& AHost, const TStringList&,
                                                const TSheetReadProgress&) {
  auto page = std::make_unique<TFrameProjectData>(AHost, nullptr);
  page->LanguageCulture_SetNativeOnce_GUI();
  page->LanguageCulture_LoadCurrent_GUI();
  return page;
}

// In the order of the tabs (TOverviewTab).
const TOverviewSubPageKind kSubPageKinds[] = {
    {"tsProjectData", "Project data", MakeProjectData, CT::ctNone, bmSums},
    {"tsGeneralTimeTotals", "Graph: Time totals", MakeSubPage<TFrameStatisticsGeneralTimeTotals>,
     CT::ctGraphChart, bmSums},
    {"tsAverageTimeDay", "Graph: Average days/hours", MakeSubPage<TFrameStatisticsAverageTimeDay>,
     CT::ctGraphChart, bmSums},
    {"tsBillingTotals", "Billing: Totals", MakeSubPage<TFrameBillingTotals>, CT::ctBillingTextTotals, bmSums},
    {"tsBillingSheets", "Billing: Sheets", MakeSubPage<TFrameBillingTotals>, CT::ctBillingTextSheets,
     bmSheets},
};

}  // namespace

TFrameOverview::TFrameOverview(IPageHost& AHost, QWidget* AOwner) : TFrameAncestor(AHost, AOwner) {
  SetDecendantFrameTypes(DftSet(dftProjectOverview));
  // The title is set here as well, because the host may read it before any language is loaded.
  RepresentGUI().ShownTitle = ProgramText(u"TitleOverview");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* range = new QWidget(this);
  range->setObjectName(QStringLiteral("pnlSelectRange"));
  auto* row = new QHBoxLayout(range);
  row->setContentsMargins(4, 4, 4, 4);
  FUpdate = new QPushButton(QStringLiteral("&Update"), range);
  FUpdate->setObjectName(QStringLiteral("btnUpdate"));
  auto combo = [range](const QString& AName) {
    auto* box = new TvrComboBox(range);
    box->setObjectName(AName);
    box->SetStyle(csDropDown);
    // File names may hold commas: the one column is the whole text.
    box->SetColumnSeparator(String());
    // The one column holds the whole file name.
    box->Columns().Add()->SetNameID(u"Sheet");
    // As wide as a sheet's name needs in a wide window; in a narrow one the two boxes give way
    // rather than make the window wider.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->setSizePolicy(QSizePolicy::Expanding, box->sizePolicy().verticalPolicy());
    box->setMaximumWidth(200);
    return box;
  };
  FFromLabel = new QLabel(QStringLiteral("From: "), range);
  FFromLabel->setObjectName(QStringLiteral("lblFrom"));
  FFrom = combo(QStringLiteral("cbFrom"));
  FToLabel = new QLabel(QStringLiteral("To: "), range);
  FToLabel->setObjectName(QStringLiteral("lblTo"));
  FTo = combo(QStringLiteral("cbTo"));
  row->addWidget(FUpdate);
  row->addSpacing(8);
  row->addWidget(FFromLabel);
  row->addWidget(FFrom, 1);
  row->addSpacing(8);
  row->addWidget(FToLabel);
  row->addWidget(FTo, 1);
  row->addStretch(1);
  layout->addWidget(range);

  FPages = new QTabWidget(this);
  FPages->setObjectName(QStringLiteral("pgMain"));
  // Each tab starts as an empty sheet with a layout; ManageActiveSubFrame later moves the sub-page
  // into it.
  for (const TOverviewSubPageKind& kind : kSubPageKinds) {
    auto* sheet = new QWidget(FPages);
    sheet->setObjectName(QString::fromLatin1(kind.Name));
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    FPages->addTab(sheet, QString::fromLatin1(kind.Caption));
  }
  layout->addWidget(FPages, 1);

  // Update rereads the file list and the range and then redraws the sub-page.
  connect(FUpdate, &QPushButton::clicked, this, [this] { UpdateShow(); });
  // A tab change made while an update runs would otherwise start a second update inside the first.
  connect(FPages, &QTabWidget::currentChanged, this, [this] {
    if (!FUpdating) UpdateShow();
  });
  // The overview opens on the project data tab, already filled.
  SetActiveTab(otProjectData);
  UpdateShow();
}

TFrameOverview::~TFrameOverview() {
  // Disconnecting first means the tab widget, which goes later with the page's children, cannot
  // call UpdateShow on a page being destroyed.
  disconnect(FPages, nullptr, this, nullptr);
  FActiveSubFrameRef = nullptr;
  // The sub-page goes while the selection it refers to still exists.
  FSubPage.reset();
}

// Tab indexes follow kSubPageKinds, which is in the order of TOverviewTab.
TOverviewTab TFrameOverview::ActiveTab() const { return TOverviewTab(FPages->currentIndex()); }

void TFrameOverview::SetActiveTab(TOverviewTab ATab) { FPages->setCurrentIndex(ATab); }

String TFrameOverview::ActiveTabCaption() const {
  // The hotkey marker is removed from the caption.
  return Menu_StripHotkey(FromQ(FPages->tabText(FPages->currentIndex())));
}

void TFrameOverview::LanguageCulture_SetNativeOnce_GUI() {
  TvrlgLanguageAssistantControls* texts = ControlTexts();
  if (!texts) return;
  const String file(kTransFileProgram), sect(kSectOverview);
  texts->Save_Trans_PageControl(file, sect, FPages);
  texts->Save_Trans_Button(file, sect, FUpdate);
  texts->Save_Trans_Label(file, sect, FFromLabel);
  texts->Save_Trans_Label(file, sect, FToLabel);
}

void TFrameOverview::LanguageCulture_LoadCurrent_GUI() {
  // The page has no file whose name could stand for it: its title is a text of the language.
  RepresentGUI().ShownTitle = ProgramText(u"TitleOverview");
  TvrlgLanguageAssistantControls* texts = ControlTexts();
  if (!texts) return;
  const String file(kTransFileProgram), sect(kSectOverview);
  texts->Load_Trans_PageControl(file, sect, FPages);
  texts->Load_Trans_Button(file, sect, FUpdate);
  texts->Load_Trans_Label(file, sect, FFromLabel);
  texts->Load_Trans_Label(file, sect, FToLabel);
  // The sub-page shown (a chart's title and legend) takes the language with its overview, not only
  // when its tab is made anew.
  if (FSubPage) FSubPage->LanguageCulture_LoadCurrent_GUI();
}

void TFrameOverview::UpdateShow() {
  // This also guards against the tab change signal re-entering the update.
  if (FUpdating) return;
  FUpdating = true;
  TFrameAncestor::UpdateShow();
  UpdateShowRanges();
  UpdateApplyRanges();
  ManageActiveSubFrame();
  if (FActiveSubFrameRef) {
    // Progress stays hidden until the delay has passed since this point, so a quick read shows no
    // progress.
    FReadTimer.start();
    FProgressShown = false;
    try {
      FActiveSubFrameRef->UpdateShow();
    } catch (...) {
      FUpdating = false;
      if (FProgressShown) Host().ShowProgress(String());
      throw;
    }
    if (FProgressShown) Host().ShowProgress(String());
    // A newly made or moved sub-page is shown only after it has been filled.
    FActiveSubFrameRef->show();
  }
  FUpdating = false;
}

void TFrameOverview::UpdateShowRanges() {
  // The previous list is kept so OverviewRange can tell whether the box texts sat on that list's
  // first or last item.
  TStringList shown;
  shown.Assign(FSheetFiles);
  OverviewSheetFiles(Host().ProjectOptions(), FSheetFiles);
  FRange = OverviewRange(FSheetFiles, shown, FFrom->Text(), FTo->Text());
  FillRangeCombo(*FFrom, FSheetFiles, FRange.From);
  FillRangeCombo(*FTo, FSheetFiles, FRange.To);
}

// The selection is refilled in place, so a sub-page that holds a reference to it sees the new
// range.
void TFrameOverview::UpdateApplyRanges() { OverviewSelection(FSheetFiles, FRange, FStatSelectedFiles); }

void TFrameOverview::ManageActiveSubFrame() {
  FActiveSubFrameRef = nullptr;
  const Integer tab = FPages->currentIndex();
  // A tab outside kSubPageKinds (for example -1, with no tab current) raises an error instead of
  // indexing past the array.
  if (tab < 0 || tab >= Integer(std::size(kSubPageKinds)))
    RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(), u"ManageActiveSubFrame");
  const TOverviewSubPageKind& kind = kSubPageKinds[tab];
  // One sub-page at a time: the previous one goes unless the new tab shows the same object.
  if (!FSubPage || !FSubPageKind || FSubPageKind->Create != kind.Create) {
    // The old sub-page is destroyed before the new one is made, so two never exist together.
    FSubPage.reset();
    FSubPage = kind.Create(Host(), FStatSelectedFiles,
                           [this](Integer ADone, Integer ATotal) { ReadProgress(ADone, ATotal); });
  }
  FSubPageKind = &kind;
  FSubPage->ProjectFileData().ContentType = kind.ContentType;
  // The mode is set on every switch, because one object serves both billing tabs.
  if (auto* billing = dynamic_cast<TFrameBillingTotals*>(FSubPage.get())) billing->SetMode(kind.Mode);
  QWidget* sheet = FPages->widget(tab);
  // A shared sub-page that was shown under the other billing tab is moved into this tab's sheet.
  if (FSubPage->parentWidget() != sheet) {
    FSubPage->setParent(sheet);
    sheet->layout()->addWidget(FSubPage.get());
  }
  FActiveSubFrameRef = FSubPage.get();
}

void TFrameOverview::ReadProgress(Integer ADone, Integer ATotal) {
  // Once progress has shown, every later count shows too, so the display does not freeze midway.
  // The text reads like ": 3 / 10" after the program's reading text.
  if (!FProgressShown && FReadTimer.elapsed() < FProgressDelayMs) return;
  FProgressShown = true;
  Host().ShowProgress(ProgramText(u"StatReadingSheets") + u": " + IntToStr(ADone) + u" / " +
                      IntToStr(ATotal));
}

void TFrameOverview::PrintFrame() {
  // The sub-page is made or moved first, in case the tab changed without an update.
  ManageActiveSubFrame();
  FActiveSubFrameRef->PrintFrame();
}

bool TFrameOverview::ExportFrameContentData() {
  ManageActiveSubFrame();
  // Without a sub-page nothing is exported, and the result is false.
  return FActiveSubFrameRef && FActiveSubFrameRef->ExportFrameContentData();
}

bool TFrameOverview::CanExportFrameContentData() {
  ManageActiveSubFrame();
  // Asks the current tab's sub-page whether it can export; without one, the base page's answer is
  // used.
  return FActiveSubFrameRef ? FActiveSubFrameRef->CanExportFrameContentData()
                            : TFrameAncestor::CanExportFrameContentData();
}

}  // namespace hv
