#pragma once
// The multi-column combo box: each item carries a record whose separated text is drawn as aligned
// columns with lines between them, with an optional image, an indentation (a tree look), a top
// border, and items that are drawn grey and cannot stay selected. The drop-down list widens to fit
// its columns; the selected index can follow the typed text.
//
// The column splitting, the item heights, the drop-down width and the layout of one item are
// plain functions with the font metrics passed in.

#include "base/UvrContainers.h"
#include "base/UvrStreams.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/ui/ImageList.h"

#include <QComboBox>
#include <QPointer>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

namespace hv {

class TvrComboBox;

enum TvrComboBoxDropDownWidth : uint8_t { cbddwNoDifference, cbddwAutoLargerOnly };
enum TvrComboBoxItemsManage : uint8_t { cbimNone, cbimEmpty, cbimMainColumn, cbimAllColumns };
enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
// The letter case of the items and of the typed text.
enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };

class TvrCollectionComboBoxColumn : public TvrCollectionItemEx {
 public:
  // The widest text of this column over all items plus the item's indentation; it only grows.
  Integer Width() const { return FWidth; }
  void GrowWidth(Integer AValue);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  bool DrawWhenSelected() const { return FDrawWhenSelected; }
  void SetDrawWhenSelected(bool AValue);
  bool DrawWhenListed() const { return FDrawWhenListed; }
  void SetDrawWhenListed(bool AValue);

  void Assign(const TObject* ASource) override;

 private:
  Integer FWidth = 0;
  TAlignment FAlignment = taLeftJustify;
  bool FDrawWhenSelected = true;
  bool FDrawWhenListed = true;
};

class TvrCollectionComboBoxColumns : public TvrCollection {
 public:
  TvrCollectionComboBoxColumns();
  TvrCollectionComboBoxColumn* Items(Integer AIndex) const;
  TvrCollectionComboBoxColumn* Add();
  // True when a column in AStartColIdx .. AEndColIdx is drawn in the edit part (ASelected) or in
  // the list (AListed); false for an empty range.
  bool More_DrawWhen_Cond_Columns(Integer AStartColIdx, Integer AEndColIdx, bool ASelected,
                                  bool AListed) const;
};

class TvrCollectionComboBoxRecord : public TvrCollectionItemEx {
 public:
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer AValue);
  const String& ColumnsStr() const { return FColumnsStr; }
  void SetColumnsStr(const String& AValue);
  Integer IndentWidth() const { return FIndentWidth; }
  void SetIndentWidth(Integer AValue);
  bool CanSelect() const { return FCanSelect; }
  void SetCanSelect(bool AValue);
  bool DrawTopBorder() const { return FDrawTopBorder; }
  void SetDrawTopBorder(bool AValue);

  void Assign(const TObject* ASource) override;

 private:
  Integer FImageIndex = -1;
  String FColumnsStr;
  Integer FIndentWidth = 0;
  bool FCanSelect = true;
  bool FDrawTopBorder = false;
};

class TvrCollectionComboBoxRecords : public TvrCollection {
 public:
  TvrCollectionComboBoxRecords();
  TvrCollectionComboBoxRecord* Items(Integer AIndex) const;
  TvrCollectionComboBoxRecord* Add();
  TvrCollectionComboBoxRecord* AddRecord(const String& AColumnsStr);
  TvrCollectionComboBoxRecord* AddRecordEx(const String& AColumnsStr, Integer AImageIndex,
                                           Integer AIndentWidth, bool ACanSelect);
};

// ---- Plain layout functions ----

// Part AColumn of the text split at ASeparator (empty parts and a trailing empty part kept); the
// whole text for an empty separator; empty for an empty text or a column out of range.
String ComboBox_ColumnText(const String& ASeparatedColumns, const String& ASeparator, Integer AColumn);

struct TvrComboItemHeights {
  Integer List = 0;  // the drop-down list's item height
  Integer Edit = 0;  // the edit part's item height (ItemHeight)
  Integer Text = 0;  // the text height the items are measured with
  bool operator==(const TvrComboItemHeights&) const = default;
};
// AFontHeight is the font's height in pixels (its absolute value is used), ASampleHeight the
// sample text's height in the font, AImageHeight 0 without images.
TvrComboItemHeights ComboBox_ItemHeights(Integer AFontHeight, Integer ASampleHeight, Integer AImageHeight,
                                         bool AVariableStyle);

// The drop-down width: the widths of the columns drawn in the list (or the widest plain item text
// when none is drawn but there are items), 11 pixels per line between them, the text start, 8,
// and AScrollBarWidth when the list scrolls.
Integer ComboBox_DropDownWidth(const std::vector<Integer>& AListedColumnWidths, Integer AWidestItemText,
                               bool AHasItems, Integer ATextStartX, bool AListScrolls,
                               Integer AScrollBarWidth);

struct TvrComboColumnSlot {
  Integer Width = 0;
  bool Drawn = true;  // drawn in the part being painted
};
struct TvrComboItemLayout {
  struct TText {
    Integer Column = 0;
    QRect Rect;
    bool operator==(const TText&) const = default;
  };
  std::vector<TText> Texts;
  std::vector<Integer> LineXs;  // vertical separator lines, from the item's top over the list item height
};
// Where the texts and separator lines of one item go: from the text start plus the indentation,
// each drawn column's text as wide as the column (the last one running to the right edge less 5),
// vertically centred over the list item height; after a drawn column that a later drawn column
// follows, 5 pixels, a line, 6 pixels.
TvrComboItemLayout ComboBox_LayoutItem(const QRect& AItemRect, Integer ATextStartX, Integer AIndent,
                                       const std::vector<TvrComboColumnSlot>& AColumns,
                                       Integer AListItemHeight, Integer ATextHeight);

// ---- The control ----

class TvrComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TvrComboBox(QWidget* AParent = nullptr);
  ~TvrComboBox() override;

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle AValue);
  // The plain items stay in the order people sort texts in, letter case aside: switching it on
  // sorts them at once, and an item added later goes to its place. The records are not reordered,
  // so a sorted box is one whose items carry no records.
  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);
  // Items and typed text are turned to upper or lower case (one letter for one letter) as they come.
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase AValue);
  TvrComboBoxDropDownWidth DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(TvrComboBoxDropDownWidth AValue) { FDropDownWidth = AValue; }
  const String& ColumnSeparator() const { return FColumnSeparator; }
  void SetColumnSeparator(const String& AValue) { FColumnSeparator = AValue; }
  Integer ColumnSeparatorLen() const { return Integer(FColumnSeparator.size()); }
  Integer MainColumn() const { return FMainColumn; }
  void SetMainColumn(Integer AValue);
  const String& MainColumnText() const { return FMainColumnText; }
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* AValue);
  TvrCollectionComboBoxColumns& Columns() { return FColumns; }
  TvrCollectionComboBoxRecords& ItemsEx() { return FItemsEx; }
  TvrComboBoxItemsManage ItemsAutoManage() const { return FItemsAutoManage; }
  void SetItemsAutoManage(TvrComboBoxItemsManage AValue);
  bool ItemsExIgnoreStrs() const { return FItemsExIgnoreStrs; }
  void SetItemsExIgnoreStrs(bool AValue) { FItemsExIgnoreStrs = AValue; }
  bool AutoMaintainItemIndex() const { return FAutoMaintainItemIndex; }
  void SetAutoMaintainItemIndex(bool AValue) { FAutoMaintainItemIndex = AValue; }
  Integer ItemHeight() const { return FHeights.Edit; }
  Integer ListItemHeight() const { return FHeights.List; }
  Integer TextStartX() const { return FTextStartX; }

  // The platform's index, which OnGetItemIndex may change.
  Integer ItemIndex() const;
  void SetItemIndex(Integer AValue);
  String Text() const;
  void SetText(const String& AValue);

  std::function<void(TvrComboBox& ASender)> OnCloseUpChange;
  std::function<void(TvrComboBox& ASender, Integer& AIndex)> OnGetItemIndex;
  std::function<String(TvrComboBox& ASender, Integer AColumnIdx, const String& ASeparatedColumns)>
      OnGetNextColumnStr;
  // Owner drawing taken over: the height of a list item, and the drawing of an item.
  std::function<void(TvrComboBox& ASender, Integer AIndex, Integer& AHeight)> OnMeasureItem;
  std::function<void(TvrComboBox& ASender, QPainter& APainter, const QRect& ARect, Integer AIndex,
                     bool AFocused, bool AListed)>
      OnDrawItem;
  // Leaving the control; without a handler a selected item that cannot be selected is replaced by
  // the one selected before the drop-down.
  std::function<void(TvrComboBox& ASender)> OnExit;

  String GetNextColumnText_Fixed(Integer AColumn, const String& ASeparatedColumns);
  String GetSpecColumnText(Integer AColumn, const String& ASeparatedColumns);
  String GetMainColumnText(const String& ASeparatedColumns);
  String SetSpecColumnText(Integer AColumn, const String& ASeparatedColumns, const String& AValue) const;
  void SetSelRecColumnText(Integer AColumn, const String& AValue);

  String GetItemStr(Integer AIdx) const;
  void SetItemStr(Integer AIdx, const String& AStr);
  bool GetItemCanSelect(Integer AIdx) const;
  Integer GetItemIndentWidth(Integer AIdx) const;

  void ItemsExTransferEx(TvrComboBoxItemsManage AManage, QStringList& AOutStrings);
  void ItemsExTransfer(TvrComboBoxItemsManage AManage);
  void MaintainColumnText();
  void MaintainItemIndex();
  void MaintainDropDown() {}
  void SetItemIndexTextWithinRange();
  void SetTextAndUpdateItemsIdx(const String& AValue);
  // The first item after AFromIdx, within the children one level deeper than AFromIdx, whose text
  // is AText; -1 when there is none.
  Integer FindIndentedChildItemWithText(const String& AText, Integer AFromIdx) const;

  // Heights from the font and images; measuring the column widths; the drop-down width.
  void UpdateItemHeights();
  void MeasureItems();
  Integer CalcDropDownWidth() const;
  Integer WidestItemText() const { return FWidestItemText; }

  // The list item height, or OnMeasureItem's answer.
  Integer MeasureItem(Integer AIndex);
  // OnDrawItem when assigned, else DrawItem.
  void PaintItem(QPainter& APainter, const QRect& ARect, Integer AIndex, bool AFocused, bool AListed);
  // Draws item AIndex into ARect: in the list (AListed) or the edit part.
  void DrawItem(QPainter& APainter, const QRect& ARect, Integer AIndex, bool AFocused, bool AListed) const;

  void showPopup() override;
  void hidePopup() override;
  // Owner-drawn and closed, the box shows the selected item's columns side by side: it asks for
  // the room they take, not only that of the item's text.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QSize WithRoomOfColumns(QSize AHint) const;
  void RecordsChanged();
  void CloseUp();
  void UpdateTextStartX();
  void ApplyStyle();
  bool OwnerDraw() const;
  String ApplyCharCase(const String& AText) const;
  void ApplyCharCaseValidator();
  // Case and order of the items after they were added or changed.
  void ItemsArrived(int AFirst, int ALast);
  void SortItems();

  TComboBoxStyle FStyle = csDropDown;
  bool FSorted = false;
  TEditCharCase FCharCase = ecNormal;
  bool FArranging = false;
  TvrComboBoxDropDownWidth FDropDownWidth = cbddwAutoLargerOnly;
  String FColumnSeparator = u",";
  Integer FMainColumn = 0;
  String FMainColumnText;
  QPointer<TImageList> FImages;
  TvrCollectionComboBoxColumns FColumns;
  TvrCollectionComboBoxRecords FItemsEx;
  TvrComboBoxItemsManage FItemsAutoManage = cbimNone;
  bool FItemsExIgnoreStrs = false;
  bool FAutoMaintainItemIndex = false;
  Integer FWidestItemText = 0;
  Integer FTallestText = 0;
  Integer FTextStartX = 4;
  TvrComboItemHeights FHeights;
  Integer FItemIndexBeforeDropDown = -1;
  bool FInMaintainItemIndex = false;
  bool FCloseUpPending = false;
  QMetaObject::Connection FImagesLink;
};

}  // namespace hv
