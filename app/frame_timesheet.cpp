#include "app/frame_timesheet.h"

#include "app/program_texts.h"
#include "app/sheet_import_plan.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_file.h"
#include "app/timesheet_messages.h"
#include "base/UvrDateTime.h"
#include "base/UvrStrLists.h"
#include "base/UvrSysDeclars.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysFiles.h"
#include "gui/controls/CvrStrEditorDialog.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrForms.h"
#include "gui/controls/UvrSysPrinters.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Printer.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

constexpr StringView kSectTimeSheetGrid = u"__FrontMain_TimeSheet";

// The key of a column caption in the translation files.
String CaptionKey(const TvrCollectionGridColumn& ACol) {
  return u"sgTimeSheet.Columns[\"" + ACol.NameID() + u"\"]";
}

// The grid's file format while an import or export runs; the sheet's own (XML, no options)
// comes back however the file operation ends.
auto KeepFileFormat(TvrStringGrid& AGrid) {
  return TScopeExit{[&AGrid, type = AGrid.VRX_FileType, options = AGrid.VRX_FileOptions] {
    AGrid.VRX_FileType = type;
    AGrid.VRX_FileOptions = options;
  }};
}

bool IsSeparatedTextName(const String& AFileName) {
  for (StringView mask : {u"*.txt", u"*.csv", u"*.ssv", u"*.tsv"})
    if (MatchesFileMask(AFileName, mask)) return true;
  return false;
}

struct TExportFormat {
  StringView Mask;
  TvrGridFileType Type;
};
constexpr TExportFormat kExportFormats[] = {
    {u"*.xml", TvrGridFileType::gftXML},   {u"*.csv", TvrGridFileType::gftCSV},
    {u"*.txt", TvrGridFileType::gftCSV},   {u"*.ssv", TvrGridFileType::gftSSV},
    {u"*.tsv", TvrGridFileType::gftTSV},   {u"*.htm", TvrGridFileType::gftHTML},
    {u"*.html", TvrGridFileType::gftHTML},
};

// Only the totals go under the printout: days, hours, average and money.
const std::vector<bool> kPrintedPanels = {false, false, false, true, true, true, true};

}  // namespace

TFrameTimeSheet::TFrameTimeSheet(IPageHost& AHost, QWidget* AOwner) : TFrameAncestor(AHost, AOwner) {
  FGrid = new TvrStringGrid(this);
  FGrid->setObjectName(QStringLiteral("sgTimeSheet"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FGrid);
  FCore = std::make_unique<TTimeSheetCore>(AHost, *FGrid);
  SetDecendantFrameTypes(DftSet(dftProjectFile));
  ProjectFileData().ContentType = TvrlDFT_ProjectFile_ContentType::ctTimeSheet;

  // Down on the last row that holds text appends the next row to type into.
  FGrid->VRX_AutoAddRows = true;
  // Tab goes on to the next cell a person types into, row by row as in a spreadsheet, and leaves
  // the sheet after the last one; the columns the calculation fills are passed over.
  FGrid->SetOptions(FGrid->Options() | goTabs);
  FGrid->SetTabsLeaveAtEnds(true);
  FGrid->OnTabStop = [this](TStringGrid*, int ACol, int) {
    const TTimeSheetCore& s = *FCore;
    return ACol == s.F_WS_Col_Start || ACol == s.F_WS_Col_End || ACol == s.F_WS_Col_Task ||
           ACol == s.F_WS_Col_Comment;
  };
  FGrid->OnSelectCell = [this](TStringGrid*, int ACol, int ARow, bool& CanSelect) {
    sgTimeSheetSelectCell(ACol, ARow, CanSelect);
  };
  FGrid->OnAfterSelectCell = [this](QObject*) { sgTimeSheetAfterSelectCell(); };
  // A start or end typed into the selected row changes what the clock commands act on and what
  // the status bar says of the row, as selecting another row does.
  FGrid->OnEditorDone = [this](QObject*) { sgTimeSheetAfterSelectCell(); };
  TvrCollectionGridColumns& cols = FGrid->VRX_Columns();
  cols.GetItemByNameID(String(kTSColDate))->OnGetAutoWidth = [this](Integer c) {
    return sgTimeSheetColumnsDateGetAutoWidth(c);
  };
  for (StringView id : {kTSColStart, kTSColEnd})
    cols.GetItemByNameID(String(id))->OnGetAutoWidth = [this](Integer c) {
      return sgTimeSheetColumnsStartEndOnGetAutoWidth(c);
    };
  FGrid->viewport()->installEventFilter(this);
  FGrid->installEventFilter(this);
}

TFrameTimeSheet::~TFrameTimeSheet() {
  FGrid->viewport()->removeEventFilter(this);
  FGrid->removeEventFilter(this);
  FGrid->OnSelectCell = nullptr;
  FGrid->OnAfterSelectCell = nullptr;
  FGrid->OnEditorDone = nullptr;
  FGrid->OnTabStop = nullptr;
  FCore.reset();
}

Integer& TFrameTimeSheet::UnsavedTitleCounter() {
  static Integer counter = 0;
  return counter;
}

void TFrameTimeSheet::LanguageCulture_SetNativeOnce_GUI() {
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return;
  TvrCollectionGridColumns& cols = FGrid->VRX_Columns();
  for (Integer c = 0; c < cols.Count(); ++c) {
    const TvrCollectionGridColumn* col = cols.GetItem(c);
    controller->Set_TransGuiStr_Native(String(kTransFileProgram), String(kSectTimeSheetGrid),
                                       CaptionKey(*col), col->ColCaption);
  }
}

void TFrameTimeSheet::LanguageCulture_LoadCurrent_GUI() {
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return;
  TvrCollectionGridColumns& cols = FGrid->VRX_Columns();
  for (Integer c = 0; c < cols.Count(); ++c) {
    TvrCollectionGridColumn& col = *cols.GetItem(c);
    col.ColCaption = controller->Get_TransGuiStr(String(kTransFileProgram), String(kSectTimeSheetGrid),
                                                 CaptionKey(col), col.ColCaption);
  }
  FGrid->VRX_UpdateColCaptionsToCells();
}

void TFrameTimeSheet::UpdateFrameMetaData() {
  UpdateShownTitle(ProjectFileData().Name, ProgramText(u"TitleTimeSheet"), UnsavedTitleCounter());
  ProjectFileData().ContentChanged = FGrid->VRX_GridChanged;
}

void TFrameTimeSheet::LoadFrameContentData() { GtxLoadFile(*FCore, PageFilePath()); }

bool TFrameTimeSheet::ImportFrameContentData() {
  if (!TFrameAncestor::ImportFrameContentData()) return false;
  const String path = ImportFileName();
  const TSheetImportSheet columns = FCore->ImportColumns();
  TvrDynTypeStringStringArray lines;
  TSheetImportPlan plan;
  try {
    // The grid's readers take a missing file for an empty one, which would wipe the sheet.
    if (!FileExists(path)) throw EFOpenError(u"Cannot open file \"" + path + u"\"");
    if (IsSeparatedTextName(path)) {
      String text = LoadTextFile_AutoDetect(path, LoadTextFile_Ansi);
      CheckTextOfFile(path, text);
      size_t openQuoteLine = 0;
      lines = FGrid->VRX_ReadCSVRows(text, &openQuoteLine);
      plan = SheetImportPlan(columns, lines, openQuoteLine);
      // A file without a period (totals per task or day, or no line at all) would only put names
      // and numbers where the starts belong. Told with what was left out, which may be why.
      if (!plan.HoldsPeriods)
        RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(), SheetImportRefusalText(plan));
      SheetImportInSheetForm(columns, plan, lines);
      SheetImportDropLinesWithoutText(plan, lines);
      FGrid->VRX_LoadCSVRows(lines, TvrCSVColumnPlan{plan.CaptionLine, plan.Columns});
      FGrid->VRX_GridChanged = true;
    } else {
      std::string bytes;
      String text;
      TGtxDiskStamp stamp;
      GtxReadDiskText(path, bytes, text, stamp);
      CheckTextOfFile(path, text);
      GtxImportText(*FCore, text);
    }
  } catch (Exception& E) {
    NameFileInError(E, path);
    Host().HandleException(E);
    return false;
  }
  // A line told for itself keeps its texts, which the message names.
  const size_t firstData = plan.CaptionLine ? 1 : 0;
  const std::vector<bool> told(plan.Told.begin() + std::ptrdiff_t(std::min(firstData, plan.Told.size())),
                               plan.Told.end());
  const std::vector<Integer> rows = CalculateData_ImportedRows(*FCore, told);
  // A value of the file the calculation wrote over is lost unless it is told.
  const auto cellAfter = [&](size_t ALine, Integer AColumn) {
    const size_t row = ALine - firstData;
    return row < rows.size() ? FGrid->Cells(AColumn, rows[row]) : String();
  };
  for (TSheetImportLeftOutField& f : SheetImportRecalculated(columns, plan, lines, cellAfter))
    plan.LeftOut.push_back(std::move(f));
  FGrid->VRX_ResizeRows(-1);
  Host().UpdateStatusBar();
  if (!plan.LeftOut.empty()) TimeSheetMsgShow(SheetImportLeftOutText(plan.LeftOut), mtInformation);
  return true;
}

bool TFrameTimeSheet::ExportFrameContentData() {
  if (!TFrameAncestor::ExportFrameContentData()) return false;
  const String path = ExportFileName();
  const auto keep = KeepFileFormat(*FGrid);
  for (const TExportFormat& format : kExportFormats) {
    if (!MatchesFileMask(path, format.Mask)) continue;
    FGrid->VRX_FileType = format.Type;
    // The HTML table and separated text lead with the captions, which an import of the text reads
    // its columns by; XML names its columns itself.
    FGrid->VRX_FileOptions = format.Type == TvrGridFileType::gftXML ? 0 : gfoSaveFixedCells;
    break;
  }
  if (FGrid->VRX_SaveToFile(path, false)) return true;
  Host().HandleException(EFCreateError(CannotWriteFileMessage(path)));
  return false;
}

bool TFrameTimeSheet::SaveFrameContentData() {
  if (!TFrameAncestor::SaveFrameContentData()) return false;
  return GtxSaveFile(*FCore, PageFilePath());
}

void TFrameTimeSheet::UpdateShow() {
  TFrameAncestor::UpdateShow();
  CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(*FCore);
  FGrid->VRX_DrawMode =
      Host().SheetRecColorSys() == u"TwoColor" ? TvrGridDrawMode::gdmGrid : TvrGridDrawMode::gdmBasic;
  FCore->ApplyProjectColumns();
}

void TFrameTimeSheet::UpdateProjectLoaded() {
  TFrameAncestor::UpdateProjectLoaded();
  if (!FGrid->isVisible() || !FGrid->isEnabled()) return;
  FGrid->setFocus();
  FGrid->VRX_SelectCellEx(FGrid->VRX_GetColIdxFromVisibleIdx(0), FGrid->FixedRows());
}

void TFrameTimeSheet::UpdateStatusBarPart(TvrStatusBar& AStatusBar) {
  TFrameAncestor::UpdateStatusBarPart(AStatusBar);
  // Periods typed, pasted or removed since the last calculation count at once, as the quiet
  // calculation counts them; the totals of a Calculate (a running period counted up to now, or
  // none after a cell it refused) stay until a cell changes.
  if (FCore->CellsChangedSinceCalculation()) CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(*FCore);
  TimeSheet_AddStatusPanels(AStatusBar, WS_SumTotalsSheet().GetSumTotalsBySheet(), StatusView());
}

TTimeSheetStatusView TFrameTimeSheet::StatusView() const {
  TTimeSheetStatusView view;
  const Integer row = FGrid->Row();
  view.Row = row;
  view.VisibleCol = FGrid->VRX_GetVisibleIdxFromColIdx(FGrid->Col());
  if (row >= FGrid->FixedRows() && row < FGrid->RowCount())
    view.Start = TimeSheet_ReadDateTime(FGrid->Cells(FCore->F_WS_Col_Start, row));
  TvrCollectionGridColumns& cols = FGrid->VRX_Columns();
  view.UsedShown = cols.GetItem(FCore->F_WS_Col_Used)->Visible;
  view.DayUsedShown = cols.GetItem(FCore->F_WS_Col_UsedDailyTotal)->Visible;
  view.TimeShown = cols.GetItem(FCore->F_WS_Col_Time)->Visible;
  view.DayTimeShown = cols.GetItem(FCore->F_WS_Col_TimeDailyTotal)->Visible;
  const TProjectOptions& project = Host().ProjectOptions();
  view.MoneySymbol = project.MoneySymbol();
  view.MoneyText = project.MoneyText();
  return view;
}

void TFrameTimeSheet::PrintFrame() {
  TFrameAncestor::PrintFrame();
  const TPrintJob job;
  if (!job.Started()) {
    Host().HandleException(EvrOperationNotPossible(u"The printer could not start a print job"));
    return;
  }
  const TPrinterPageProgress progress = PrintingProgress();
  CalculateData_NoErrors_NoFixTimes_NoExplicitUserCall(*FCore);
  FGrid->VRX_PrintGridInDoc();
  // The totals print as a status bar of their own, on a window that is never shown.
  const std::unique_ptr<QWidget> form = Form_CreatePlain(1, 1, 1, 1, false);
  auto* bar = new TvrStatusBar(form.get());
  bar->resize(form->width(), bar->sizeHint().height());
  // Every panel whole, however narrow the bar.
  StatusBar_AddTextPanels(
      *bar, TimeSheet_StatusPanelTexts(WS_SumTotalsSheet().GetSumTotalsBySheet(), StatusView()));
  bar->PrintStatusBarInDoc(kPrintedPanels);
}

void TFrameTimeSheet::OpenCellEditor() {
  const Integer col = FGrid->Col(), row = FGrid->Row();
  TvrStrEditorDialog dialog(this, -1, -1, ProgramText(u"SimpleTextCaptionEditCell"),
                            ProgramText(u"SimpleTextCaptionOK"), ProgramText(u"SimpleTextCaptionCancel"),
                            FGrid->Cells(col, row), font());
  if (dialog.exec() != QDialog::Accepted) return;
  FGrid->VRX_SetCellValueExAtIndices(col, row, dialog.EditorText());
  FGrid->VRX_ResizeRows(row);
}

// --- grid handlers ---------------------------------------------------------------------------

void TFrameTimeSheet::sgTimeSheetSelectCell(Integer, Integer, bool& CanSelect) {
  CanSelect = true;
  // The cell being left is the current one.
  const Integer col = FGrid->Col(), row = FGrid->Row();
  if (row < FGrid->FixedRows()) return;
  if (col == FCore->F_WS_Col_Task) {
    if (IndexOfInStrList(Host().ProjectOptions().Tasks(), FGrid->Cells(col, row)) < 0)
      CalculateData__Tasks(*FCore);
  } else if (col == FCore->F_WS_Col_Comment) {
    FGrid->VRX_ResizeRows(row);
  }
}

void TFrameTimeSheet::sgTimeSheetAfterSelectCell() {
  Host().ConfigActions(false);
  Host().UpdateStatusBar();
}

void TFrameTimeSheet::sgTimeSheetMouseDown(Qt::MouseButton AButton, const QPoint& AClientPos,
                                           const QPoint& AScreenPos) {
  if (AButton != Qt::RightButton) return;
  const QPoint cell = FGrid->MouseCoord(AClientPos.x(), AClientPos.y());
  if (cell.x() >= FGrid->FixedCols() && cell.y() >= FGrid->FixedRows())
    FGrid->VRX_SelectCellEx(cell.x(), cell.y());
  Host().PopupSheetMenu(AScreenPos);
}

String TFrameTimeSheet::sgTimeSheetColumnsDateGetAutoWidth(Integer AGridColumnIdx) {
  const String extra = TimeSheet_DateText(DateTime_GetDatePart(Now()));
  return IntToStr(FGrid->VRX_GetWidestStrDrawCol(AGridColumnIdx, {extra})) + u"+";
}

String TFrameTimeSheet::sgTimeSheetColumnsStartEndOnGetAutoWidth(Integer AGridColumnIdx) {
  const TDateTime today = DateTime_GetDatePart(Now());
  // Today in the morning and in the afternoon, and the widest text a cell can hold, so that a
  // typed time shows whole before any calculation: two digits of month, day and hour, before and
  // after noon (the wider AM/PM text).
  const TDateTime widest = EncodeDate(YearOf(today), 12, 28);
  const std::vector<String> extra = {TimeSheet_DateTimeText(today + 0.2), TimeSheet_DateTimeText(today + 0.8),
                                     TimeSheet_DateTimeText(widest + EncodeTime(10, 48, 48, 0)),
                                     TimeSheet_DateTimeText(widest + EncodeTime(22, 48, 48, 0))};
  return IntToStr(FGrid->VRX_GetWidestStrDrawCol(AGridColumnIdx, extra)) + u"+";
}

QWidget* TFrameTimeSheet::FirstFocusControl() const { return FGrid; }

void TFrameTimeSheet::PopupSheetMenuAtCurrentCell() {
  const Integer col = FGrid->Col(), row = FGrid->Row();
  FGrid->ScrollIntoView(col, row);
  const QRect view = FGrid->viewport()->rect();
  const QPoint centre = FGrid->CellRect(col, row).center();
  const QPoint at(std::clamp(centre.x(), view.left(), view.right()),
                  std::clamp(centre.y(), view.top(), view.bottom()));
  Host().PopupSheetMenu(FGrid->viewport()->mapToGlobal(at));
}

bool TFrameTimeSheet::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FGrid->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(AEvent);
    if (mouse->button() == Qt::RightButton) {
      sgTimeSheetMouseDown(mouse->button(), mouse->position().toPoint(), mouse->globalPosition().toPoint());
      return true;
    }
  }
  // Keys typed into the cell editor keep their own meaning there (its menu holds cut and paste).
  if (AWatched == FGrid && FGrid->hasFocus()) {
    bool menuKeys = false;
    if (AEvent->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(AEvent);
      menuKeys = (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier) ||
                 (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
    } else if (AEvent->type() == QEvent::ContextMenu) {
      menuKeys = static_cast<QContextMenuEvent*>(AEvent)->reason() == QContextMenuEvent::Keyboard;
    }
    if (menuKeys) {
      PopupSheetMenuAtCurrentCell();
      return true;
    }
  }
  return TFrameAncestor::eventFilter(AWatched, AEvent);
}

}  // namespace hv
