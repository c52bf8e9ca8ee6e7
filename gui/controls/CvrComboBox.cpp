/*
 * Builds a multi-column, owner-drawn combo box on QComboBox. Column and record collections hold
 * per-column width, alignment and when-drawn flags, and per-record column strings, image, indent
 * and selectability. A record update reaches the Qt items through RecordsChanged and
 * ItemsExTransfer, which rebuild the items as FItemsAutoManage says. Inserted or changed model
 * rows go through ItemsArrived, which applies the letter case and then SortItems. Painting from
 * the list delegate and from paintEvent goes through PaintItem to DrawItem, which relies on the
 * free layout functions and on column widths that MeasureItems has grown first. FArranging,
 * FInMaintainItemIndex and FCloseUpPending guard against re-entry and carry a close-up across Qt's
 * event order.
 */
#include "gui/controls/CvrComboBox.h"

#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrGraphics.h"
#include "platform/rtl/Collation.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hv {

namespace {

const QString kHeightSample =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
// The background of rows that cannot be selected; their text is drawn in the highlighted-text
// colour.
const QColor kNotSelectableBack(128, 128, 128);
// The model role holding each item's place while the items are put in order.
constexpr int kSortPlaceRole = Qt::UserRole + 0x5A7;

// Turns the typed text to the box's letter case as it is typed; the caret stays where it is, as
// the case mapping keeps the text's length.
class TvrCharCaseValidator : public QValidator {
 public:
  TvrCharCaseValidator(TEditCharCase ACase, QObject* AParent) : QValidator(AParent), FCase(ACase) {}
  // With ecNormal the input passes unchanged. The caret argument is left alone because case
  // mapping keeps the length.
  State validate(QString& AInput, int&) const override {
    if (FCase == ecUpperCase) AInput = ToQ(UpperCaseStr(FromQ(AInput)));
    if (FCase == ecLowerCase) AInput = ToQ(LowerCaseStr(FromQ(AInput)));
    return Acceptable;
  }

 private:
  TEditCharCase FCase;
};

// The first item whose text equals AText when both are lowered; -1 when none does.
Integer IndexOfItemTextIgnoreCase(const QComboBox& ACombo, const String& AText) {
  // This is a linear scan, so when several items match, the lowest index wins.
  const String folded = LowerCaseStr(AText);
  for (int i = 0; i < ACombo.count(); ++i)
    if (LowerCaseStr(FromQ(ACombo.itemText(i))) == folded) return i;
  return -1;
}

// Draws the items of the drop-down list through the combo box.
class TvrComboBoxDelegate : public QAbstractItemDelegate {
 public:
  explicit TvrComboBoxDelegate(TvrComboBox* ACombo) : QAbstractItemDelegate(ACombo), FCombo(ACombo) {}

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
             const QModelIndex& AIndex) const override {
    // Either flag counts, so the current row of the open list is highlighted whether it holds the
    // selection or only the focus.
    const bool focused = AOption.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // The final true marks drawing in the list, so DrawItem follows each column's DrawWhenListed.
    FCombo->PaintItem(*APainter, AOption.rect, AIndex.row(), focused, true);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& AIndex) const override {
    // Every row is as wide as the whole drop-down and as tall as MeasureItem says, after any
    // handler has changed it.
    return {FCombo->CalcDropDownWidth(), FCombo->MeasureItem(AIndex.row())};
  }

 private:
  TvrComboBox* FCombo;
};

}  // namespace

// ---- Columns and records ----

void TvrCollectionComboBoxColumn::GrowWidth(Integer AValue) { FWidth = std::max(FWidth, AValue); }

// Each setter stores the value and calls Changed(false), even when the value is unchanged.
void TvrCollectionComboBoxColumn::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  Changed(false);
}
void TvrCollectionComboBoxColumn::SetDrawWhenSelected(bool AValue) {
  FDrawWhenSelected = AValue;
  Changed(false);
}
void TvrCollectionComboBoxColumn::SetDrawWhenListed(bool AValue) {
  FDrawWhenListed = AValue;
  Changed(false);
}

void TvrCollectionComboBoxColumn::Assign(const TObject* ASource) {
  // The base part is always copied. The column fields are copied only when the source is a column
  // too.
  TvrCollectionItemEx::Assign(ASource);
  if (const auto* other = dynamic_cast<const TvrCollectionComboBoxColumn*>(ASource)) {
    FWidth = other->FWidth;
    FAlignment = other->FAlignment;
    FDrawWhenSelected = other->FDrawWhenSelected;
    FDrawWhenListed = other->FDrawWhenListed;
    Changed(false);
  }
}

TvrCollectionComboBoxColumns::TvrCollectionComboBoxColumns()
    : TvrCollection(FactoryOf<TvrCollectionComboBoxColumn>()) {}

TvrCollectionComboBoxColumn* TvrCollectionComboBoxColumns::Items(Integer AIndex) const {
  return static_cast<TvrCollectionComboBoxColumn*>(GetItem(AIndex));
}

TvrCollectionComboBoxColumn* TvrCollectionComboBoxColumns::Add() {
  return static_cast<TvrCollectionComboBoxColumn*>(TvrCollection::Add());
}

bool TvrCollectionComboBoxColumns::More_DrawWhen_Cond_Columns(Integer AStartColIdx, Integer AEndColIdx,
                                                              bool ASelected, bool AListed) const {
  // The range is clamped to existing columns. For example, -3..10 over 4 columns scans 0..3. An
  // empty collection gives 0..-1 and returns false.
  const Integer from = std::max(0, AStartColIdx);
  const Integer to = std::min(Count() - 1, AEndColIdx);
  for (Integer i = from; i <= to; ++i) {
    const TvrCollectionComboBoxColumn* c = Items(i);
    // Returns true at the first column that qualifies in either requested mode.
    if ((ASelected && c->DrawWhenSelected()) || (AListed && c->DrawWhenListed())) return true;
  }
  return false;
}

void TvrCollectionComboBoxRecord::SetImageIndex(Integer AValue) {
  FImageIndex = AValue;
  Changed(false);
}
void TvrCollectionComboBoxRecord::SetColumnsStr(const String& AValue) {
  FColumnsStr = AValue;
  Changed(false);
}
void TvrCollectionComboBoxRecord::SetIndentWidth(Integer AValue) {
  FIndentWidth = AValue;
  Changed(false);
}
void TvrCollectionComboBoxRecord::SetCanSelect(bool AValue) {
  FCanSelect = AValue;
  Changed(false);
}
void TvrCollectionComboBoxRecord::SetDrawTopBorder(bool AValue) {
  FDrawTopBorder = AValue;
  Changed(false);
}

void TvrCollectionComboBoxRecord::Assign(const TObject* ASource) {
  TvrCollectionItemEx::Assign(ASource);
  if (const auto* other = dynamic_cast<const TvrCollectionComboBoxRecord*>(ASource)) {
    FImageIndex = other->FImageIndex;
    FColumnsStr = other->FColumnsStr;
    FIndentWidth = other->FIndentWidth;
    FCanSelect = other->FCanSelect;
    FDrawTopBorder = other->FDrawTopBorder;
    Changed(false);
  }
}

TvrCollectionComboBoxRecords::TvrCollectionComboBoxRecords()
    : TvrCollection(FactoryOf<TvrCollectionComboBoxRecord>()) {}

TvrCollectionComboBoxRecord* TvrCollectionComboBoxRecords::Items(Integer AIndex) const {
  return static_cast<TvrCollectionComboBoxRecord*>(GetItem(AIndex));
}

TvrCollectionComboBoxRecord* TvrCollectionComboBoxRecords::Add() {
  return static_cast<TvrCollectionComboBoxRecord*>(TvrCollection::Add());
}

TvrCollectionComboBoxRecord* TvrCollectionComboBoxRecords::AddRecord(const String& AColumnsStr) {
  // The add and the setter are bracketed in one update of the collection.
  BeginUpdate();
  TvrCollectionComboBoxRecord* r = Add();
  r->SetColumnsStr(AColumnsStr);
  EndUpdate();
  return r;
}

TvrCollectionComboBoxRecord* TvrCollectionComboBoxRecords::AddRecordEx(const String& AColumnsStr,
                                                                       Integer AImageIndex,
                                                                       Integer AIndentWidth,
                                                                       bool ACanSelect) {
  BeginUpdate();
  TvrCollectionComboBoxRecord* r = Add();
  r->SetColumnsStr(AColumnsStr);
  r->SetImageIndex(AImageIndex);
  r->SetIndentWidth(AIndentWidth);
  r->SetCanSelect(ACanSelect);
  EndUpdate();
  return r;
}

// ---- Plain layout functions ----

String ComboBox_ColumnText(const String& ASeparatedColumns, const String& ASeparator, Integer AColumn) {
  // Without a separator the whole string is the only column, for any index.
  if (ASeparator.empty()) return ASeparatedColumns;
  if (ASeparatedColumns.empty() || AColumn < 0) return String();
  // Splitting "a;b;c" on ";" gives "b" for column 1 and an empty string for column 5.
  const TvrDynStringArray parts = SplitStrToDynStrArr(ASeparatedColumns, ASeparator, true);
  return AColumn < Integer(parts.size()) ? parts[size_t(AColumn)] : String();
}

TvrComboItemHeights ComboBox_ItemHeights(Integer AFontHeight, Integer ASampleHeight, Integer AImageHeight,
                                         bool AVariableStyle) {
  // Taking the absolute value lets a negative font height count by its size.
  const Integer h = std::abs(AFontHeight);
  // Single precision, rounded to nearest with halves to even.
  const Integer a = std::max(Integer(std::nearbyintf(1.25f * float(h))), h + 3);
  // For example, font height 18 gives 1.25 * 18 = 22.5, which rounds to even 22, and 18 + 3 = 21,
  // so a = 22. The text height is then at least 24, and the list height is at least the image
  // height + 2.
  const Integer t = std::max(ASampleHeight, a + 2);
  const Integer list = std::max(t, AImageHeight > 0 ? AImageHeight + 2 : 0);
  // The list height comes first; the middle value is the text height only for variable-height
  // styles.
  return {list, AVariableStyle ? t : list, t};
}

Integer ComboBox_DropDownWidth(const std::vector<Integer>& AListedColumnWidths, Integer AWidestItemText,
                               bool AHasItems, Integer ATextStartX, bool AListScrolls,
                               Integer AScrollBarWidth) {
  // For example, listed widths 60, 40 and 80 with text start 4 give 180 + 11 * 2 + 4 + 8 = 214,
  // plus the scroll bar when the list scrolls. With no columns and no items, only text start + 8
  // remains.
  Integer w = 0;
  Integer k = -1;
  if (!AListedColumnWidths.empty()) {
    for (Integer cw : AListedColumnWidths) w += cw;
    k = Integer(AListedColumnWidths.size()) - 1;
  } else if (AHasItems) {
    w = AWidestItemText;
    k = 0;
  }
  // The 11 per gap equals kSpaceBeforeLine plus kSpaceAfterLine, so this width agrees with
  // ComboBox_LayoutItem.
  w += 11 * std::max(k, 0) + ATextStartX + 8;
  if (AListScrolls) w += AScrollBarWidth;
  return w;
}

namespace {
// Between two drawn columns: space, the dividing line, more space; the last column keeps this far
// from the item's right edge.
constexpr Integer kSpaceBeforeLine = 5;
constexpr Integer kSpaceAfterLine = 6;
constexpr Integer kSpaceAtRightEdge = 5;
}  // namespace

TvrComboItemLayout ComboBox_LayoutItem(const QRect& AItemRect, Integer ATextStartX, Integer AIndent,
                                       const std::vector<TvrComboColumnSlot>& AColumns,
                                       Integer AListItemHeight, Integer ATextHeight) {
  TvrComboItemLayout layout;
  const Integer n = Integer(AColumns.size());
  // Centres the text height in the list item height; integer division rounds an odd difference
  // down.
  const Integer top = AItemRect.top() + (AListItemHeight - ATextHeight) / 2;
  const Integer rightEdge = AItemRect.left() + AItemRect.width();
  Integer x = ATextStartX + AIndent;
  for (Integer i = 0; i < n; ++i) {
    const TvrComboColumnSlot& c = AColumns[size_t(i)];
    if (!c.Drawn) continue;
    const Integer left = AItemRect.left() + x;
    // A column's alignment works within its own width; the last column runs to the edge.
    const Integer right = i == n - 1 ? rightEdge - kSpaceAtRightEdge : std::min(rightEdge, left + c.Width);
    layout.Texts.push_back({i, QRect(left, top, std::max(0, right - left), ATextHeight)});
    // A dividing line is drawn only if some later column is drawn. Undrawn columns add neither
    // width nor a line. For example, widths 50 and 30 from x 4 put column 0 at 4..54, the line at
    // 59 and column 1 from 65 to the right edge - 5.
    const bool laterDrawn = std::any_of(AColumns.begin() + i + 1, AColumns.end(),
                                        [](const TvrComboColumnSlot& s) { return s.Drawn; });
    // Only the vector's last slot runs to the edge. If that slot is undrawn, the last drawn column
    // stays within its own width.
    if (i < n - 1 && laterDrawn) {
      x += c.Width + kSpaceBeforeLine;
      layout.LineXs.push_back(AItemRect.left() + x);
      x += kSpaceAfterLine;
    }
  }
  return layout;
}

// ---- The control ----

TvrComboBox::TvrComboBox(QWidget* AParent) : QComboBox(AParent) {
  FColumns.SetOwner(nullptr);
  // Every update of the record collection rebuilds the items; the destructor clears this callback.
  FItemsEx.SetOnUpdate([this](TObject*) { RecordsChanged(); });
  connect(this, &QComboBox::currentIndexChanged, this, [this] { MaintainColumnText(); });
  connect(this, &QComboBox::editTextChanged, this, [this] { MaintainColumnText(); });
  // A choice made in the open list is applied after the list has closed.
  connect(this, &QComboBox::activated, this, [this] {
    if (FCloseUpPending) CloseUp();
  });
  // New rows and changed rows both go through ItemsArrived, so letter case and sorting also reach
  // items added straight through Qt.
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int AFirst, int ALast) { ItemsArrived(AFirst, ALast); });
  connect(model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& AFrom, const QModelIndex& ATo, const QList<int>& ARoles) {
            // An empty role list means every role changed. Changes to other roles, such as
            // SortItems' place role, are ignored.
            if (ARoles.isEmpty() || ARoles.contains(Qt::DisplayRole) || ARoles.contains(Qt::EditRole))
              ItemsArrived(AFrom.row(), ATo.row());
          });
  ApplyStyle();
  UpdateItemHeights();
}

TvrComboBox::~TvrComboBox() {
  FItemsEx.SetOnUpdate(nullptr);
  disconnect(FImagesLink);
}

// csDropDown also counts as owner-drawn, but being editable, it is painted by Qt.
bool TvrComboBox::OwnerDraw() const { return FStyle != csDropDownList && FStyle != csSimple; }

void TvrComboBox::SetStyle(TComboBoxStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  ApplyStyle();
  UpdateItemHeights();
}

void TvrComboBox::ApplyStyle() {
  const bool editable = FStyle == csDropDown || FStyle == csSimple;
  // Only csDropDown and csSimple get a line edit.
  setEditable(editable);
  if (editable) {
    // The index follows the typed text through MaintainItemIndex alone; Qt's completion and
    // insertion of typed texts would fight it.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    ApplyCharCaseValidator();
    // textEdited fires only on user typing, not on setEditText, so programmatic text changes do
    // not move the index here.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
      MaintainColumnText();
      if (FAutoMaintainItemIndex) MaintainItemIndex();
    });
  }
  if (OwnerDraw())
    setItemDelegate(new TvrComboBoxDelegate(this));
  else
    setItemDelegate(new QStyledItemDelegate(this));
}

void TvrComboBox::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  // Switching sorting off leaves the items in their current order.
  if (FSorted) SortItems();
}

void TvrComboBox::SetCharCase(TEditCharCase AValue) {
  if (FCharCase == AValue) return;
  FCharCase = AValue;
  // A changed selected item would put its text in place of the typed one.
  const String typed = FromQ(currentText());
  // Recases every existing item and sorts them again if the box is sorted.
  if (count() > 0) ItemsArrived(0, count() - 1);
  if (isEditable()) {
    ApplyCharCaseValidator();
    setEditText(ToQ(ApplyCharCase(typed)));
  }
}

void TvrComboBox::ApplyCharCaseValidator() {
  // The old validator is looked up before it is replaced and deleted afterwards, so the line edit
  // never holds a deleted one. A validator of another type is not deleted.
  const auto* old = dynamic_cast<const TvrCharCaseValidator*>(validator());
  setValidator(FCharCase == ecNormal ? nullptr : new TvrCharCaseValidator(FCharCase, this));
  delete old;
}

String TvrComboBox::ApplyCharCase(const String& AText) const {
  switch (FCharCase) {
    case ecUpperCase:
      return UpperCaseStr(AText);
    case ecLowerCase:
      return LowerCaseStr(AText);
    default:
      return AText;
  }
}

void TvrComboBox::ItemsArrived(int AFirst, int ALast) {
  // setItemText below emits dataChanged, which would come back here; the flag makes the nested
  // call return at once.
  if (FArranging) return;
  FArranging = true;
  if (FCharCase != ecNormal) {
    for (int i = std::max(AFirst, 0); i <= ALast && i < count(); ++i) {
      const String text = FromQ(itemText(i));
      const String cased = ApplyCharCase(text);
      if (cased != text) setItemText(i, ToQ(cased));
    }
  }
  FArranging = false;
  // Sorting runs after the flag is cleared, because SortItems returns early while FArranging is
  // set.
  if (FSorted) SortItems();
}

void TvrComboBox::SortItems() {
  auto* items = qobject_cast<QStandardItemModel*>(model());
  // Only a QStandardItemModel is reordered; any other model keeps its order.
  if (!items || FArranging) return;
  std::vector<int> order(static_cast<size_t>(count()));
  std::iota(order.begin(), order.end(), 0);
  std::vector<String> texts;
  for (int i = 0; i < count(); ++i) texts.push_back(FromQ(itemText(i)));
  auto before = [&texts](int A, int B) { return CompareTextLocale(texts[size_t(A)], texts[size_t(B)]) < 0; };
  // Text already in locale order is left alone, so no reorder signals are sent.
  if (std::is_sorted(order.begin(), order.end(), before)) return;
  // A stable sort keeps equal texts in their present order.
  std::stable_sort(order.begin(), order.end(), before);
  // The model moves the items as a whole, so the selected item stays selected.
  {
    // The places are for the sort alone: a change the box heard of would put the selected item's
    // text in place of the typed one.
    const QSignalBlocker quiet(items);
    // order[place] is the current row that belongs at place. For example, texts "b", "a", "c" give
    // order 1, 0, 2: row 1 gets 0, row 0 gets 1 and row 2 gets 2, and the role sort yields a, b,
    // c.
    for (size_t place = 0; place < order.size(); ++place)
      items->item(order[place], modelColumn())->setData(int(place), kSortPlaceRole);
  }
  // The sort role stays set to the place role afterwards.
  items->setSortRole(kSortPlaceRole);
  items->sort(modelColumn());
}

void TvrComboBox::SetMainColumn(Integer AValue) {
  FMainColumn = AValue;
  MaintainColumnText();
}

void TvrComboBox::SetImages(TImageList* AValue) {
  if (FImages == AValue) return;
  // FImagesLink is the connection to the previous image list; cutting it stops that list's changes
  // from reaching this box.
  disconnect(FImagesLink);
  FImages = AValue;
  if (FImages)
    FImagesLink = connect(FImages, &TImageList::Changed, this, [this] {
      UpdateItemHeights();
      UpdateTextStartX();
      update();
    });
  UpdateItemHeights();
  UpdateTextStartX();
  update();
}

void TvrComboBox::UpdateTextStartX() {
  // For example, 16-pixel images put text at 20; without images, or with an empty list, text
  // starts at 4.
  FTextStartX = FImages && FImages->Count() > 0 ? FImages->Width() + 4 : 4;
}

void TvrComboBox::SetItemsAutoManage(TvrComboBoxItemsManage AValue) {
  FItemsAutoManage = AValue;
  ItemsExTransfer(AValue);
}

Integer TvrComboBox::ItemIndex() const {
  Integer idx = currentIndex();
  // A handler may report a different index; the Qt current index itself is not changed.
  if (OnGetItemIndex) OnGetItemIndex(const_cast<TvrComboBox&>(*this), idx);
  return idx;
}

void TvrComboBox::SetItemIndex(Integer AValue) {
  if (AValue == currentIndex()) return;
  // This records the index only when none is recorded, that is, when FItemIndexBeforeDropDown is
  // -1.
  if (FItemIndexBeforeDropDown == -1) FItemIndexBeforeDropDown = AValue;
  setCurrentIndex(AValue);
  MaintainColumnText();
  update();
}

String TvrComboBox::Text() const { return FromQ(currentText()); }

void TvrComboBox::SetText(const String& AValue) {
  // An editable box takes the text as typed. A non-editable one selects the item with that text,
  // if there is one.
  if (isEditable())
    setEditText(ToQ(AValue));
  else
    setCurrentText(ToQ(AValue));
  MaintainColumnText();
  if (FAutoMaintainItemIndex) MaintainItemIndex();
}

String TvrComboBox::GetNextColumnText_Fixed(Integer AColumn, const String& ASeparatedColumns) {
  // A handler, when set, replaces the split entirely.
  if (OnGetNextColumnStr) return OnGetNextColumnStr(*this, AColumn, ASeparatedColumns);
  return ComboBox_ColumnText(ASeparatedColumns, FColumnSeparator, AColumn);
}

String TvrComboBox::GetSpecColumnText(Integer AColumn, const String& ASeparatedColumns) {
  String result;
  // Every column from 0 to AColumn is asked for in turn and only the last answer is kept, so a
  // handler sees the columns in order. A negative AColumn gives an empty string.
  for (Integer i = 0; i <= AColumn; ++i) result = GetNextColumnText_Fixed(i, ASeparatedColumns);
  return result;
}

String TvrComboBox::GetMainColumnText(const String& ASeparatedColumns) {
  return FMainColumn < 0 ? String() : GetSpecColumnText(FMainColumn, ASeparatedColumns);
}

String TvrComboBox::SetSpecColumnText(Integer AColumn, const String& ASeparatedColumns,
                                      const String& AValue) const {
  return SetColumnTextInSepStr(ASeparatedColumns, AColumn, FColumnSeparator, AValue);
}

void TvrComboBox::SetSelRecColumnText(Integer AColumn, const String& AValue) {
  const Integer idx = ItemIndex();
  if (idx < 0) return;
  // Replaces one column of the selected row's string and writes it back to the record or the item
  // text, whichever GetItemStr read.
  SetItemStr(idx, SetSpecColumnText(AColumn, GetItemStr(idx), AValue));
}

String TvrComboBox::GetItemStr(Integer AIdx) const {
  if (AIdx < 0) return String();
  // A record's non-empty column string wins, unless strings are to be ignored. Otherwise the Qt
  // item text is used, and an index out of range gives an empty string.
  if (!FItemsExIgnoreStrs && AIdx < FItemsEx.Count()) {
    const String& s = FItemsEx.Items(AIdx)->ColumnsStr();
    if (!s.empty()) return s;
  }
  return AIdx < count() ? FromQ(itemText(AIdx)) : String();
}

void TvrComboBox::SetItemStr(Integer AIdx, const String& AStr) {
  if (AIdx < 0) return;
  if (!FItemsExIgnoreStrs && AIdx < FItemsEx.Count())
    FItemsEx.Items(AIdx)->SetColumnsStr(AStr);
  else if (AIdx < count())
    setItemText(AIdx, ToQ(AStr));
}

bool TvrComboBox::GetItemCanSelect(Integer AIdx) const {
  // Rows without a record, and negative indexes, count as selectable.
  return AIdx < 0 || AIdx >= FItemsEx.Count() || FItemsEx.Items(AIdx)->CanSelect();
}

Integer TvrComboBox::GetItemIndentWidth(Integer AIdx) const {
  return AIdx < 0 || AIdx >= FItemsEx.Count() ? 0 : FItemsEx.Items(AIdx)->IndentWidth();
}

void TvrComboBox::ItemsExTransferEx(TvrComboBoxItemsManage AManage, QStringList& AOutStrings) {
  // With cbimNone the output list is not even cleared.
  if (AManage == cbimNone) return;
  AOutStrings.clear();
  for (Integer i = 0; i < FItemsEx.Count(); ++i) {
    const String& s = FItemsEx.Items(i)->ColumnsStr();
    switch (AManage) {
      case cbimEmpty:
        AOutStrings.append(QString());
        break;
      case cbimMainColumn:
        AOutStrings.append(ToQ(GetMainColumnText(s)));
        break;
      // Any other mode copies the full column string.
      default:
        AOutStrings.append(ToQ(s));
        break;
    }
  }
}

void TvrComboBox::ItemsExTransfer(TvrComboBoxItemsManage AManage) {
  if (AManage == cbimNone) return;
  QStringList lines;
  ItemsExTransferEx(AManage, lines);
  // A changed record keeps the selection and the typed text where they still fit.
  const Integer idx = currentIndex();
  const QString text = currentText();
  {
    // Blocks the box's own signals, such as currentIndexChanged, while it is rebuilt;
    // MaintainColumnText is called afterwards instead.
    const QSignalBlocker block(this);
    clear();
    addItems(lines);
    // An index of -1 also passes this test and clears the selection, after which an editable box
    // gets its typed text back.
    if (idx < count()) setCurrentIndex(idx);
    if (isEditable() && idx < 0) setEditText(text);
  }
  MaintainColumnText();
  update();
}

void TvrComboBox::RecordsChanged() { ItemsExTransfer(FItemsAutoManage); }

void TvrComboBox::MaintainColumnText() {
  const Integer idx = ItemIndex();
  // With a selected item this caches its main column; otherwise it caches the current text.
  FMainColumnText = idx < 0 ? Text() : GetMainColumnText(GetItemStr(idx));
}

void TvrComboBox::MaintainItemIndex() {
  // setCurrentIndex and setText below emit signals whose handlers can lead back here.
  if (FInMaintainItemIndex) return;
  FInMaintainItemIndex = true;
  const String typed = Text();
  const Integer found = IndexOfItemTextIgnoreCase(*this, typed);
  if (found != ItemIndex()) {
    QLineEdit* edit = lineEdit();
    const int caret = edit ? edit->cursorPosition() : 0;
    const int selStart = edit ? edit->selectionStart() : -1;
    const int selLength = edit ? int(edit->selectedText().size()) : 0;
    // Selecting an item replaces the edit text with the item's text, which may differ in case. The
    // typed text, caret and selection are therefore saved before and restored after.
    setCurrentIndex(found);
    if (edit) {
      edit->setText(ToQ(typed));
      if (selStart >= 0 && selLength > 0) {
        // The caret stands at one end of the selection; keep it there.
        if (caret == selStart)
          edit->setSelection(selStart + selLength, -selLength);
        else
          edit->setSelection(selStart, selLength);
      } else {
        edit->setCursorPosition(caret);
      }
    }
    MaintainColumnText();
  }
  FInMaintainItemIndex = false;
}

void TvrComboBox::SetItemIndexTextWithinRange() {
  // An index above the range goes to the last item. A negative index goes to the first, or, with
  // no items, the text is cleared.
  if (ItemIndex() >= count()) SetItemIndex(count() - 1);
  if (ItemIndex() < 0) {
    if (count() > 0)
      SetItemIndex(0);
    else
      SetText(String());
  }
}

void TvrComboBox::SetTextAndUpdateItemsIdx(const String& AValue) {
  SetText(AValue);
  // A text without a matching item sets the index to -1.
  SetItemIndex(IndexOfItemTextIgnoreCase(*this, AValue));
}

Integer TvrComboBox::FindIndentedChildItemWithText(const String& AText, Integer AFromIdx) const {
  // Rows are counted from both the Qt items and the records, whichever has more.
  const Integer n = std::max(count(), FItemsEx.Count());
  if (AFromIdx < 0 || AFromIdx + 1 >= n) return -1;
  const Integer level = GetItemIndentWidth(AFromIdx);
  const Integer childLevel = GetItemIndentWidth(AFromIdx + 1);
  // The next row must be indented deeper than the start row for the start row to have children.
  if (childLevel <= level) return -1;
  for (Integer i = AFromIdx + 1; i < n; ++i) {
    const Integer indent = GetItemIndentWidth(i);
    // Back at the starting item's level: its children end here.
    if (indent <= level) break;
    // Only rows at the first child's indent are compared, so deeper rows are skipped. The
    // comparison is exact and uses the full column string.
    if (indent == childLevel && GetItemStr(i) == AText) return i;
  }
  return -1;
}

void TvrComboBox::UpdateItemHeights() {
  const QFontMetrics fm(font());
  const Integer imageHeight = FImages ? FImages->Height() : 0;
  FHeights = ComboBox_ItemHeights(QFontInfo(font()).pixelSize(), fm.height(), imageHeight,
                                  FStyle == csOwnerDrawVariable);
  // The tallest text only grows; a smaller font does not shrink it.
  FTallestText = std::max(FTallestText, fm.height());
  if (view()) view()->doItemsLayout();
}

void TvrComboBox::MeasureItems() {
  const QFontMetrics fm(font());
  FTallestText = std::max(FTallestText, fm.height());
  for (Integer i = 0; i < count(); ++i) {
    const String s = GetItemStr(i);
    const Integer indent = GetItemIndentWidth(i);
    for (Integer c = 0; c < FColumns.Count(); ++c) {
      const QString t = ToQ(GetNextColumnText_Fixed(c, s));
      // Column widths only grow, and they include each row's indent.
      FColumns.Items(c)->GrowWidth(fm.horizontalAdvance(t) + indent);
      FTallestText = std::max(FTallestText, fm.boundingRect(t).height());
    }
    // The widest item is measured on the stored item text, separators included.
    FWidestItemText = std::max(FWidestItemText, fm.horizontalAdvance(itemText(i)));
  }
}

Integer TvrComboBox::CalcDropDownWidth() const {
  std::vector<Integer> listed;
  for (Integer c = 0; c < FColumns.Count(); ++c)
    if (FColumns.Items(c)->DrawWhenListed()) listed.push_back(FColumns.Items(c)->Width());
  Integer scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Falls back to 14 pixels when the style reports no scroll bar width.
  if (scrollBar <= 0) scrollBar = 14;
  return ComboBox_DropDownWidth(listed, FWidestItemText, count() > 0, FTextStartX,
                                count() > maxVisibleItems(), scrollBar);
}

Integer TvrComboBox::MeasureItem(Integer AIndex) {
  Integer height = FHeights.List;
  // A handler may change the height of each row.
  if (OnMeasureItem) OnMeasureItem(*this, AIndex, height);
  return height;
}

void TvrComboBox::PaintItem(QPainter& APainter, const QRect& ARect, Integer AIndex, bool AFocused,
                            bool AListed) {
  if (OnDrawItem)
    OnDrawItem(*this, APainter, ARect, AIndex, AFocused, AListed);
  else
    DrawItem(APainter, ARect, AIndex, AFocused, AListed);
}

void TvrComboBox::DrawItem(QPainter& APainter, const QRect& ARect, Integer AIndex, bool AFocused,
                           bool AListed) const {
  const QPalette& pal = palette();
  // Being unselectable takes precedence over focus in choosing the colours.
  const bool canSelect = GetItemCanSelect(AIndex);
  QColor back = pal.color(QPalette::Base), fore = pal.color(QPalette::Text);
  if (!canSelect) {
    back = kNotSelectableBack;
    fore = pal.color(QPalette::HighlightedText);
  } else if (AFocused) {
    back = pal.color(QPalette::Highlight);
    fore = pal.color(QPalette::HighlightedText);
  }
  const TvrPainterSave saved(APainter);
  APainter.fillRect(ARect, back);
  // A negative index gets the background only.
  if (AIndex < 0) return;
  const TvrCollectionComboBoxRecord* record = AIndex < FItemsEx.Count() ? FItemsEx.Items(AIndex) : nullptr;
  if (FImages && FImages->Count() > 0 && record && record->ImageIndex() >= 0) {
    const QIcon icon = FImages->Icon(record->ImageIndex());
    const QPixmap pix =
        icon.pixmap(QSize(FImages->Width(), FImages->Height()), canSelect ? QIcon::Normal : QIcon::Disabled);
    // The picture is drawn 2 pixels in from the left and 1 pixel down, in the disabled look for
    // rows that cannot be selected.
    APainter.drawPixmap(ARect.left() + 2, ARect.top() + 1, pix);
  }
  std::vector<TvrComboColumnSlot> columnSlots;
  std::vector<TAlignment> alignments;
  // Without columns, a single drawn slot of width 0 stands in. Being last, it runs to the right
  // edge.
  if (FColumns.Count() == 0) {
    columnSlots.push_back({0, true});
    alignments.push_back(taLeftJustify);
  }
  for (Integer c = 0; c < FColumns.Count(); ++c) {
    const TvrCollectionComboBoxColumn* col = FColumns.Items(c);
    // The list follows DrawWhenListed; the closed box follows DrawWhenSelected.
    columnSlots.push_back({col->Width(), AListed ? col->DrawWhenListed() : col->DrawWhenSelected()});
    alignments.push_back(col->Alignment());
  }
  const Integer indent = GetItemIndentWidth(AIndex);
  const TvrComboItemLayout layout =
      ComboBox_LayoutItem(ARect, FTextStartX, indent, columnSlots, FHeights.List, FTallestText);
  const String itemStr = GetItemStr(AIndex);
  auto* self = const_cast<TvrComboBox*>(this);
  APainter.setFont(font());
  APainter.setPen(fore);
  for (const TvrComboItemLayout::TText& t : layout.Texts) {
    // The method that yields the column text is non-const because it may call the handler, hence
    // the const_cast.
    const QString text = ToQ(self->GetNextColumnText_Fixed(t.Column, itemStr));
    APainter.drawText(
        t.Rect, int(Alignment_ToQt(alignments[size_t(t.Column)]) | Qt::AlignVCenter | Qt::TextSingleLine),
        text);
  }
  const QColor frame = pal.color(QPalette::WindowText);
  APainter.setPen(frame);
  // Each dividing line spans the whole list item height.
  for (Integer x : layout.LineXs) APainter.drawLine(x, ARect.top(), x, ARect.top() + FHeights.List - 1);
  if (record && record->DrawTopBorder()) {
    // On a focused, selectable row the top border takes the highlighted-text colour so it stays
    // visible.
    APainter.setPen(AFocused && canSelect ? pal.color(QPalette::HighlightedText) : frame);
    APainter.drawLine(ARect.left(), ARect.top(), ARect.right(), ARect.top());
  }
}

void TvrComboBox::showPopup() {
  // The index at opening is what the close-up compares against.
  FItemIndexBeforeDropDown = currentIndex();
  MeasureItems();
  if (FDropDownWidth == cbddwAutoLargerOnly) {
    const Integer w = CalcDropDownWidth();
    // The list is widened only when the box is narrower than the columns need; otherwise the
    // minimum width is reset to 0.
    view()->setMinimumWidth(width() < w ? w : 0);
  }
  QComboBox::showPopup();
}

void TvrComboBox::hidePopup() {
  QComboBox::hidePopup();
  // Qt closes the list before it applies a choice made there: the close-up waits for that choice
  // until the events of this close have been handled.
  FCloseUpPending = true;
  QTimer::singleShot(0, this, [this] { FCloseUpPending = false; });
  // If the index has already changed, the close-up runs now. Otherwise an activated signal that
  // arrives while the flag is set runs it.
  if (currentIndex() != FItemIndexBeforeDropDown) CloseUp();
}

void TvrComboBox::CloseUp() {
  FCloseUpPending = false;
  // A handler, if set, decides what happens. Otherwise an unselectable choice is reverted to the
  // index from before the drop-down.
  if (currentIndex() == FItemIndexBeforeDropDown) return;
  if (OnCloseUpChange)
    OnCloseUpChange(*this);
  else if (!GetItemCanSelect(currentIndex()))
    setCurrentIndex(FItemIndexBeforeDropDown);
}

QSize TvrComboBox::sizeHint() const { return WithRoomOfColumns(QComboBox::sizeHint()); }

QSize TvrComboBox::minimumSizeHint() const { return WithRoomOfColumns(QComboBox::minimumSizeHint()); }

QSize TvrComboBox::WithRoomOfColumns(QSize AHint) const {
  // Only a non-editable, owner-drawn box with items gets extra width.
  if (isEditable() || !OwnerDraw() || count() == 0) return AHint;
  // The column widths grow with the items they have been measured on, as painting measures them.
  const_cast<TvrComboBox*>(this)->MeasureItems();
  const QFontMetrics fm(font());
  // The toolkit's hint holds the widest item text as it is stored, separators included.
  Integer stored = 0, text = 0;
  for (Integer i = 0; i < count(); ++i) {
    stored = std::max<Integer>(stored, fm.boundingRect(itemText(i)).width());
    text = std::max<Integer>(text, fm.horizontalAdvance(itemText(i)));
  }
  // As DrawItem lays the columns out: the first after the pictures, each drawn one followed by its
  // line and space, the last keeping off the right edge.
  Integer drawn = 0, columns = 0;
  for (Integer c = 0; c < FColumns.Count(); ++c)
    if (FColumns.Items(c)->DrawWhenSelected()) {
      drawn += FColumns.Items(c)->Width();
      ++columns;
    }
  // For example, two drawn columns 50 and 30 wide from text start 4 need 4 + 80 + 11 + 5 = 100. A
  // widest stored text of 90 grows the hint by 10.
  const Integer between = (kSpaceBeforeLine + kSpaceAfterLine) * std::max<Integer>(columns - 1, 0);
  const Integer need = FTextStartX + (FColumns.Count() == 0 ? text : drawn + between) + kSpaceAtRightEdge;
  // The hint is never narrowed.
  if (need > stored) AHint.rwidth() += need - stored;
  return AHint;
}

void TvrComboBox::changeEvent(QEvent* AEvent) {
  QComboBox::changeEvent(AEvent);
  // A new font changes both the item heights and the text widths.
  if (AEvent->type() == QEvent::FontChange) {
    UpdateItemHeights();
    MeasureItems();
  }
}

void TvrComboBox::focusOutEvent(QFocusEvent* AEvent) {
  QComboBox::focusOutEvent(AEvent);
  // Focus that moves into the open list is not an exit.
  if (AEvent->reason() == Qt::PopupFocusReason) return;
  if (OnExit)
    OnExit(*this);
  else if (currentIndex() >= 0 && !GetItemCanSelect(currentIndex()))
    setCurrentIndex(FItemIndexBeforeDropDown);
}

void TvrComboBox::paintEvent(QPaintEvent* AEvent) {
  // Measuring comes first, because column widths must be grown before any layout.
  MeasureItems();
  if (isEditable() || !OwnerDraw()) {
    QComboBox::paintEvent(AEvent);
    return;
  }
  // The edit part of the owner-drawn list styles shows the selected item's columns.
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  // With text and icon cleared, Qt draws only the frame and button. PaintItem then draws the
  // selected item's columns into the edit field.
  opt.currentText.clear();
  opt.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  PaintItem(p, field, currentIndex(), hasFocus(), false);
}

}  // namespace hv
