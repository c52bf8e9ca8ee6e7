#include "app/frame_timesheet.h"

#include "app/program_texts.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_file.h"
#include "base/UvrDateTime.h"
#include "base/UvrStrLists.h"
#include "base/UvrSysDeclars.h"
#include "gui/controls/CvrStrEditorDialog.h"
#include "gui/controls/CvrStringGrid.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr StringView kSectTimeSheetGrid = u"__FrontMain_TimeSheet";

// The key of a column caption in the translation files.
String CaptionKey(const TvrCollectionGridColumn& ACol) {
  return u"sgTimeSheet.Columns[\"" + ACol.NameID() + u"\"]";
}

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

  FGrid->OnSelectCell = [this](TStringGrid*, int ACol, int ARow, bool& CanSelect) {
    sgTimeSheetSelectCell(ACol, ARow, CanSelect);
  };
  FGrid->OnAfterSelectCell = [this](QObject*) { sgTimeSheetAfterSelectCell(); };
  TvrCollectionGridColumns& cols = FGrid->VRX_Columns();
  cols.GetItemByNameID(String(kTSColDate))->OnGetAutoWidth = [this](Integer c) {
    return sgTimeSheetColumnsDateGetAutoWidth(c);
  };
  for (StringView id : {kTSColStart, kTSColEnd})
    cols.GetItemByNameID(String(id))->OnGetAutoWidth = [this](Integer c) {
      return sgTimeSheetColumnsStartEndOnGetAutoWidth(c);
    };
  FGrid->viewport()->installEventFilter(this);
}

TFrameTimeSheet::~TFrameTimeSheet() {
  FGrid->viewport()->removeEventFilter(this);
  FGrid->OnSelectCell = nullptr;
  FGrid->OnAfterSelectCell = nullptr;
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
  UpdateShownTitle(ProjectFileData().Name,
                   ProgramText(kTransSect_MessageFrontMain, u"TitleTimeSheet", u"TimeSheet"),
                   UnsavedTitleCounter());
  ProjectFileData().ContentChanged = FGrid->VRX_GridChanged;
}

void TFrameTimeSheet::LoadFrameContentData() { GtxLoadFile(*FCore, PageFilePath()); }

bool TFrameTimeSheet::SaveFrameContentData() {
  if (ProjectFileData().Name.empty()) FCore->FDiskStamp = TGtxDiskStamp();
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

void TFrameTimeSheet::OpenCellEditor() {
  const Integer col = FGrid->Col(), row = FGrid->Row();
  TvrStrEditorDialog dialog(
      this, -1, -1, ProgramText(kTransSect_MixedFrontMain, u"SimpleTextCaptionEditCell", u"Edit Cell"),
      ProgramText(kTransSect_MixedFrontMain, u"SimpleTextCaptionOK", u"&OK"),
      ProgramText(kTransSect_MixedFrontMain, u"SimpleTextCaptionCancel", u"&Cancel"), FGrid->Cells(col, row),
      font());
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
  // A morning and an afternoon time, so that either AM/PM text is measured.
  const std::vector<String> extra = {TimeSheet_DateTimeText(today + 0.2),
                                     TimeSheet_DateTimeText(today + 0.8)};
  return IntToStr(FGrid->VRX_GetWidestStrDrawCol(AGridColumnIdx, extra)) + u"+";
}

bool TFrameTimeSheet::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FGrid->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(AEvent);
    if (mouse->button() == Qt::RightButton) {
      sgTimeSheetMouseDown(mouse->button(), mouse->position().toPoint(), mouse->globalPosition().toPoint());
      return true;
    }
  }
  return TFrameAncestor::eventFilter(AWatched, AEvent);
}

}  // namespace hv
