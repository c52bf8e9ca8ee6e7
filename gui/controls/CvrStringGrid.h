#pragma once
// The program's table control: a string grid with a column model addressed by index or NameID,
// row operations with a changed flag, a nesting redraw bracket, persistence in binary, XML,
// separated-text and HTML forms, an editor adapted per column, hidden-cell skipping, automatic
// column widths and row heights, row sorting by the owner's comparison, and printing over pages.

#include "base/UvrContainers.h"
#include "base/UvrStreams.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/StringGrid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace hv {

class TvrStringGrid;
struct TvrCSVShape;

enum class TvrGridFileType { gftBin, gftCSV, gftSSV, gftTSV, gftHTML, gftXML };
enum TvrGridFileOption : uint8_t { gfoLoadFixedCells = 1, gfoSaveFixedCells = 2 };
using TvrGridFileOptions = uint8_t;
enum class TvrGridDrawMode { gdmBasic, gdmGrid };
// Where the fields of a separated text go: field j of line i into column Columns[i][j] (nowhere
// when negative or beyond the list), and whether the first line names the columns rather than
// holding a row.
struct TvrCSVColumnPlan {
  bool FirstLineNamesColumns = false;
  std::vector<std::vector<Integer>> Columns;
};
enum class TvrGridCheckRowEmptyLevel {
  gcrelAllRowCellsEmpty,
  gcrelAllRowCellsEmptyWhenTrimmed,
  gcrelRowHasEmptyCells,
  gcrelRowHasEmptyCellsWhenTrimmed,
};
enum class TvrGridSortBasedOn { gsboRows };

using TvrGridSaveCellProc =
    std::function<void(TvrStringGrid* Sender, Integer ACol, Integer ARow, TvrMemoryStream& ASaveToStream_Data,
                       String& ASaveToStr_Value)>;
using TvrGridLoadCellProc =
    std::function<void(TvrStringGrid* Sender, Integer& ACol, Integer& ARow, const String& ANameID,
                       TvrMemoryStream& ALoadFromStream_Data, String& ALoadFromStr_Value)>;
using TvrGridSortEditCellsCompareFunc =
    std::function<Integer(TvrStringGrid* Sender, Integer ALine1, Integer ALine2, bool& AStopSort)>;
using TvrOnGetEditStyle =
    std::function<void(TvrStringGrid* Sender, Integer ACol, Integer ARow, TEditStyle& EditStyle)>;
using TvrOnGetAutoWidth = std::function<String(Integer AGridColumnIdx)>;
using TvrGridNotifyEvent = TStringGrid::TGridNotifyEvent;

struct TvrGrid_SelectCell_Info {
  bool Active = false;
  bool AreaGuarded = false;
  bool FailedBecauseHidden = false;
  bool IsFindingCellRecursively = false;
  Integer Col = 0;
  Integer Row = 0;
};

struct TvrGrid_KeyDown_Info {
  bool Active = false;
  int Key = 0;
  Qt::KeyboardModifiers Shift;
};

// One grid column: caption, visibility, editing, alignment, default value, pick list, mask and
// width rule ("", "N", "N+" or "N%"; with KeepsCaptionWidth a share is never narrower than the
// column's caption).
class TvrCollectionGridColumn : public TvrCollectionItemEx {
 public:
  Cardinal UserFlags = 0;  // free bits for the owner
  bool Visible = true;
  String ColCaption;
  bool IsReadOnly = false;
  bool MultiLine = false;
  bool IsColEmptyLike = false;  // ignored when deciding whether a row is empty
  String AutoWidth = u"100%";
  // A share column keeps the width of its widest fixed-row text + 8 when the others leave less:
  // the grid then scrolls sideways rather than lose the column.
  bool KeepsCaptionWidth = false;
  TAlignment FixedAlignmentHorz = taCenter;
  TAlignment ValueAlignmentHorz = taLeftJustify;
  String ValueDefault;
  Char ValuePasswordChar = 0;
  Char ValueCommaSepChar = u',';
  String ValueCommaSepList;
  TvrOnGetAutoWidth OnGetAutoWidth;
  TvrGridNotifyEvent OnButtonClick;

  // From another column: Data and NameID, then every field above, the events included.
  void Assign(const TObject* Source) override;
};

class TvrCollectionGridColumns : public TvrCollection {
 public:
  TvrCollectionGridColumns();

  TvrCollectionGridColumn* Add();
  // NameIDs compare trimmed and without regard to case; nullptr / -1 when none matches.
  TvrCollectionGridColumn* GetItemByNameID(const String& ANameID) const;
  Integer GetItemIdxByNameID(const String& ANameID) const;
  // Adds default columns until Index exists, then answers it. A negative index raises EListError.
  TvrCollectionGridColumn* GetItem(Integer Index);
  void SetItem(Integer Index, const TvrCollectionGridColumn* Value);
};

// The cell editor: its text field follows the column's alignment and multi-line mode, and its
// pick list and button come from the column.
class TvrGridInplaceEdit : public TInplaceEdit {
  Q_OBJECT

 public:
  explicit TvrGridInplaceEdit(TvrStringGrid* AGrid);

  bool MultiLine = false;
  TAlignment Alignment = taLeftJustify;  // writing only stores the value; RecreateWnd applies it

  void UpdateContents() override;
  void DropDown() override;

 protected:
  bool WantMultiLine() const override { return MultiLine; }
  Qt::Alignment TextAlignment() const override;

 private:
  TvrStringGrid* FVrGrid;
};

class TvrStringGrid : public TStringGrid {
  Q_OBJECT

 public:
  explicit TvrStringGrid(QWidget* parent = nullptr);
  ~TvrStringGrid() override;

  // --- state and settings ------------------------------------------------------------------
  TvrGridInplaceEdit* VRX_CellEditControlRef() const { return FVRX_CellEditControlRef; }
  TvrCollectionGridColumns& VRX_Columns() { return *FVRX_Columns; }
  const TvrCollectionGridColumns& VRX_Columns() const { return *FVRX_Columns; }
  // The grid's own collection: nothing; nullptr: cleared; any other: copied item by item.
  void SetVRX_Columns(const TvrCollectionGridColumns* AValue);
  TvrGridDrawMode VRX_DrawMode = TvrGridDrawMode::gdmBasic;
  TvrGridFileOptions VRX_FileOptions = gfoLoadFixedCells | gfoSaveFixedCells;
  TvrGridFileType VRX_FileType = TvrGridFileType::gftXML;
  TvrGridCheckRowEmptyLevel VRX_RowEmptyDefaultLevel = TvrGridCheckRowEmptyLevel::gcrelAllRowCellsEmpty;
  bool VRX_AutoAddRows = false;
  bool VRX_AutoResizeRows() const { return FVRX_AutoResizeRows; }
  void SetVRX_AutoResizeRows(bool AValue);
  bool VRX_ReadOnlyCellsGUI() const { return FVRX_ReadOnlyCellsGUI; }
  void SetVRX_ReadOnlyCellsGUI(bool AValue);
  QWidget* VRX_AlwaysPassFocusTo = nullptr;
  bool VRX_GridChanged = false;
  String VRX_InitRowCellsStrSep = u",";
  bool VRX_InitRowCellsAppendMode = false;
  TStringList& VRX_InitRowCellsStrList() { return *FVRX_InitRowCellsStrList; }
  // Copies the lines and fills the cells from them at once.
  void SetVRX_InitRowCellsStrList(const TStrings& AValue);

  TvrGridSortEditCellsCompareFunc VRX_OnSortRowsCompare;
  TvrGridSaveCellProc OnSaveCell;
  TvrGridLoadCellProc OnLoadCell;
  TvrGridNotifyEvent OnAfterSelectCell;
  TvrOnGetEditStyle VRX_OnGetEditStyle;

  const TvrGrid_SelectCell_Info& SelectCellInfo() const { return FSelectCellInfo; }
  const TvrGrid_KeyDown_Info& KeyDownInfo() const { return FKeyDownInfo; }
  bool LastSortOK() const { return FLastSortOK; }

  // --- columns and cells -------------------------------------------------------------------
  void SetColCount(int AValue) override;
  void VRX_UpdateColCaptionsToCells();
  // ARow < 0: every data row; otherwise that row. The changed flag is left alone.
  void VRX_LoadInitColDefaultValues(Integer ARow);
  // Writes the cell; the grid counts as changed only when the text differs.
  void VRX_SetCellValueExAtIndices(Integer ACol, Integer ARow, const String& AValue);
  Integer VRX_GetColIdxFromVisibleIdx(Integer AVisibleIdx);
  Integer VRX_GetVisibleIdxFromColIdx(Integer AColIdx);
  Integer VRX_CountRowsWithValueTrimmedInCol(Integer ACol) const;

  // Linear cell index, row by row; with ACountFixed over the data cells only.
  void VRX_ReturnIndices(Integer ACellIndex, Integer& ACol, Integer& ARow, bool ACountFixed) const;
  String VRX_GetCellValue(Integer ACellIndex, bool ACountFixed) const;
  void VRX_SetCellValue(Integer ACellIndex, const String& AValue, bool ACountFixed);
  void VRX_SetSelectedCell(Integer ACellIndex, bool AIgnoreFixed);
  Integer VRX_GetCellCount(bool AIgnoreFixed) const;

  void VRX_GridBeginUpdate();
  void VRX_GridEndUpdate();

  // --- rows --------------------------------------------------------------------------------
  void VRX_CleanRow(Integer ARow);
  void VRX_AddRow();
  void VRX_AddRowEx(const std::vector<String>& ACellsContent, Integer AMakeRowIndex);
  void VRX_InsertRow(Integer AToIndex, bool AMaintainSelected);
  void VRX_CleanFixedRows(bool ADeleteRows);
  void VRX_CleanEditRows(bool ADeleteRows);
  void VRX_MoveRow(Integer FromIndex, Integer ToIndex);
  void VRX_MoveColumn(Integer FromIndex, Integer ToIndex);
  void VRX_DeleteRow(Integer ARow);
  void VRX_RemoveLastRowIfEmpty();
  void MoveRow(int FromIndex, int ToIndex) override;
  void MoveColumn(int FromIndex, int ToIndex) override;
  void DeleteRow(int ARow) override;

  // Raises EvrParamsMisMatchError for a fixed row when fixed cells are to be ignored.
  bool VRX_IsRowEmpty(Integer ARow, bool AIgnoreFixedCells,
                      TvrGridCheckRowEmptyLevel AGridCheckRowEmptyLevel);
  bool VRX_CanInsertRow(Integer ToIndex, bool AObeyFixed) const;
  bool VRX_CanMoveRow(Integer FromIndex, Integer ToIndex, bool AObeyFixed) const;
  bool VRX_CanDeleteRow(Integer ARow, bool AObeyFixed, bool ACleanOK);

  // --- redraw bracket ----------------------------------------------------------------------
  void VRX_InitDoSpec();
  void VRX_FinitDoSpec();
  Cardinal NestingCount() const { return FNestingCount; }

  void Loaded() override;
  // Cells and fixed counts from another grid, through the binary form; columns are not copied.
  void Assign(TvrStringGrid& Source);

  // --- files and texts ---------------------------------------------------------------------
  void VRX_SaveToStream(TStream& Stream);
  // Raises EvrValueOutOfValidRangeError for a damaged stream and EReadError for a short one; the
  // grid is then left as it was.
  void VRX_LoadFromStream(TStream& Stream);
  void VRX_SaveToXMLStr(String& XMLStr);
  // Raises EvrValueOutOfValidRangeError (or EConvertError for a bad data attribute) for damaged
  // text, leaving the grid as it was.
  void VRX_LoadFromXMLStr(const String& XMLStr);
  void VRX_SaveToCSVStr(String& CSVStr, const String& AExportToFileAsStrType_Sep, Integer AOverrideRowStart,
                        Integer AOverrideRowEnd);
  // False, the grid untouched, when the text holds no line.
  bool VRX_LoadFromCSVStr(const String& CSVStr);
  // The lines of a separated text, each with the fields of its own, for a caller that plans their
  // columns itself before any of them is loaded; a quote that nothing closes runs to the end of the
  // text (AOpenQuoteLine, when given: the line it opens on, counted from 1, else 0). Raises
  // EvrValueOutOfValidRangeError for a text whose lines would not fit the grid.
  TvrDynTypeStringStringArray VRX_ReadCSVRows(const String& CSVStr, size_t* AOpenQuoteLine = nullptr) const;
  // Replaces the data rows by those lines as the plan places them; the grid keeps its columns and
  // their captions.
  void VRX_LoadCSVRows(const TvrDynTypeStringStringArray& ARows, const TvrCSVColumnPlan& APlan);
  // Inserts the lines as new rows below the current row.
  void VRX_InsertFromCSVStr(const String& CSVStr);
  void VRX_SaveToHTMLStr_MetaCharsetUTF8(String& HTMLStr, const String& ATitle);
  // A text file that holds what text never holds (CheckTextOfFile) is refused with
  // EvrValueOutOfValidRangeError naming it, the grid left as it was. False, the grid untouched,
  // for a missing file and a separated text without a line.
  bool VRX_LoadFromFile(const String& FileName);
  // False when the file could not be written; the changed flag is then kept.
  bool VRX_SaveToFile(const String& FileName, bool AResetGridChangedToFalse);

  // --- editing, selection, sizes -----------------------------------------------------------
  bool VRX_SelectCellEx(Integer ACol, Integer ARow);
  void VRX_ResizeCols();
  void VRX_ResizeRows(Integer ARowIdx);
  // Every row's height: now when the grid is shown, otherwise as it is shown next, since a
  // hidden grid does not yet have the width its wrapped texts will be shown in.
  void VRX_ResizeRowsWhenShown();
  Integer VRX_GetWidestStrDrawCol(Integer ACol, const std::vector<String>& AExtraChecks);
  // How many texts the grid has measured in its fonts so far: each distinct text once per font,
  // however often columns and rows are sized.
  Integer VRX_TextsMeasured() const { return FTextsMeasured; }
  // How often the cells of one column were read for its widest text, and how often every row's
  // height was worked out: sizing again what did not change reads no cell.
  Integer VRX_ColumnScans() const { return FColumnScans; }
  Integer VRX_RowPasses() const { return FRowPasses; }

  // --- sorting and printing ----------------------------------------------------------------
  bool VRX_SortEditCells(TvrGridSortBasedOn AGridSortBasedOn);
  // Prints at the installed printer's pen position into the document the caller has begun.
  void VRX_PrintGridInDoc();

  // Extents of columns and rows as the grid lays them out (hidden ones take no room).
  Integer VRX_GetColsExtent(Integer AFrom, Integer ATo) const;
  Integer VRX_GetRowsExtent(Integer AFrom, Integer ATo) const;

 protected:
  bool SelectCell(int ACol, int ARow) override;
  // Tab passes over hidden cells as it does over those the owner leaves out.
  bool IsTabStop(int ACol, int ARow) override;
  bool CanEditShow() override;
  TInplaceEdit* CreateEditor() override;
  TEditStyle GetEditStyle(int ACol, int ARow) override;
  // The editor's text into its cell: a different text marks the grid changed and, with
  // VRX_AutoResizeRows, gives the row the height the text needs.
  void SetEditText(int ACol, int ARow, const String& AValue) override;
  // A cancelled edit leaves the grid changed only when it was so before the edit.
  void EditBegun() override;
  void EditCancelled() override;
  void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void Resize() override;
  void showEvent(QShowEvent* event) override;
  void DoEnter() override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void DrawCell(QPainter& ACanvas, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;

 private:
  friend class TvrGridInplaceEdit;
  struct TLoadState;
  class TLoadGuard;
  class TSaveGuard;

  TvrCollectionGridColumn& Column(Integer AIndex) { return *FVRX_Columns->GetItem(AIndex); }
  // The grid or its editor has the focus.
  bool GridHasFocus() const;
  void VRX_MaintainColumnsFromColCount(bool ACaptionsFromCells, bool AResize, Integer ACount);
  void VRX_InitRowCellsFromList(bool AAppend);
  void AddRowUnbracketed();
  // A column's width rule read from its item (see TvrCollectionGridColumn), after its width
  // callback was asked: hidden; a fixed width (an empty rule keeps the width the column has); as
  // wide as its widest text, at least Number; or a share of the room the others leave, Number its
  // weight. The screen and the printed page size columns by the same rules.
  struct TWidthRule {
    enum TKind : uint8_t { Hidden, Fixed, Auto, Share } Kind;
    Integer Number;
  };
  TWidthRule ColumnWidthRule(Integer ACol);
  void ResizeColsUnbracketed();
  // Sizes the columns of the printing copy for a page APageWidth pixels wide and answers the width
  // the copy then needs, wider than the page when its columns cannot be narrowed enough.
  int LayOutColumnsForPage(int APageWidth);
  class TPaperLayout;
  void ResizeRowsUnbracketed(Integer ARowIdx);
  Integer MeasureRowHeight(Integer ARow, Integer ADefault);
  // The measured extents of texts in the grid's font. Columns and rows are sized from every cell,
  // several times while a page is shown, and the texts of a sheet repeat: each distinct text is
  // measured once while the font stays.
  struct TTextExtent {
    int Width = -1;      // on one line
    int WrapWidth = -1;  // the width WrapHeight was measured for
    int WrapHeight = 0;  // broken into lines to fit WrapWidth
  };
  // Forgets the extents when the font changed, or when cells changed so much that texts no longer
  // shown outnumber the cells; called before sizing.
  void PrepareTextExtents();
  TTextExtent& TextExtent(const String& AText);
  int TextWidth(const String& AText);
  int TextWrappedHeight(const String& AText, int AWidth);
  // The widest text of a column's cells, read again only after the cells or the font changed.
  int ColumnWidest(Integer ACol);
  // The widest text of the column's fixed rows, in the grid's font.
  int FixedRowsWidest(Integer ACol);
  // What the last pass over every row's height saw; the same again gives the same heights.
  struct TRowsSized {
    uint64_t Cells = 0;
    uint64_t Sizes = 0;  // taken after the pass, its own heights included
    QFont Font;
    std::vector<bool> MultiLine;
    bool operator==(const TRowsSized&) const = default;
  };
  TRowsSized RowsSizedNow();
  bool VRX_IsCellShown(Integer ACol, Integer ARow) const;
  // Background, text and read-only text colours of a cell in each drawing mode.
  void VRX_SetCellColors_Basic(TGridDrawState AState, QColor& ABack, QColor& AText,
                               QColor& AReadOnlyText) const;
  void VRX_SetCellColors_Grid(TGridDrawState AState, Integer ARow, QColor& ABack, QColor& AText,
                              QColor& AReadOnlyText) const;

  // Persistence helpers.
  void VRX_SaveBegin(bool& AHadFocus, bool& AWasEnabled);
  void VRX_SaveEnd(bool AHadFocus, bool AWasEnabled);
  void VRX_LoadBegin(TLoadState& AState, bool AFixedFromData, Integer AFixedCols, Integer AFixedRows,
                     bool AClear, bool ASetColCount, Integer ADataRows, Integer ADataCols);
  void VRX_LoadEnd(const TLoadState& AState);
  // Columns from AFromCol needed for AFields fields to land on visible columns.
  Integer ColumnsForFields(Integer AFromCol, Integer AFields) const;
  // Raises EvrValueOutOfValidRangeError when the separated text's matrix, AColumns wide at least,
  // holds more cells than the text could describe; answers the text's shape.
  TvrCSVShape CheckSeparatedTextShape(const String& AText, Integer AColumns) const;
  void WriteCSVFields(Integer ARow, Integer AFromCol, const std::vector<String>& AFields);
  // The columns the fields of line i of a text go to.
  using TCSVLineColumns = std::function<const std::vector<Integer>&(size_t ALine)>;
  // Replaces the data rows by the rows of ARows from AFrom on, field j of row i going to column
  // AColumnsOf(i)[j] (none when negative); the columns stay as they are. The caller has checked
  // that the rows fit.
  void LoadCSVRowsIntoColumns(const std::vector<std::vector<String>>& ARows, size_t AFrom,
                              const TCSVLineColumns& AColumnsOf);

  TvrGrid_SelectCell_Info FSelectCellInfo;
  TvrGrid_KeyDown_Info FKeyDownInfo;
  bool FHadFocus = false;
  bool FLastSortOK = true;
  TvrGridSortEditCellsCompareFunc FCurrentSortHandler;
  bool FInsideMaintainColumns = false;
  TvrGridInplaceEdit* FVRX_CellEditControlRef = nullptr;
  std::unique_ptr<TvrCollectionGridColumns> FVRX_Columns;
  bool FVRX_AutoResizeRows = false;
  bool FVRX_ChangedBeforeEdit = false;
  std::unordered_map<String, TTextExtent> FTextExtents;
  QFont FTextExtentsFont;
  Integer FTextsMeasured = 0;
  struct TColumnWidest {
    uint64_t Cells = 0;
    int Widest = -1;  // -1: not read yet
  };
  std::vector<TColumnWidest> FColumnWidest;
  std::optional<TRowsSized> FRowsSized;
  bool FRowsDueOnShow = false;
  Integer FColumnScans = 0;
  Integer FRowPasses = 0;
  bool FVRX_ReadOnlyCellsGUI = false;
  // The printing copy: every cell, captions included, breaks its text into lines to fit its column
  // (inside a word only when the word is wider than the column), rows are as tall as those lines,
  // the sizes stay as the page's layout set them, and read-only values print in the text colour.
  bool FPrintLayout = false;
  Cardinal FNestingCount = 0;
  std::unique_ptr<TStringList> FVRX_InitRowCellsStrList;
};

}  // namespace hv
