/*
 * Tests the multi-column combo box in two layers. The first layer is the free functions that split
 * a separated record into column texts, size items and the drop-down, and lay out column texts and
 * separator lines. The second layer is the control itself, filled with records by FillTimeSlots,
 * whose middle record is not selectable. The control tests drive it through showPopup/hidePopup,
 * key events and setters, and check four things: a close-up on a non-selectable item is undone
 * unless OnCloseUpChange is set, typing follows matching items, sorting keeps the selection, and
 * letter case is applied to items and typed text. The last test saves a picture of the open list
 * to the build directory.
 */
#include "gui/controls/CvrComboBox.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QAbstractItemView>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace hv {
namespace {

// Column n is the text after the nth separator, up to the next separator, and it is empty past the
// end. For "a,,b," columns 0 to 3 give "a", "", "b", "", and column 9 gives "". A multi-character
// separator such as "::" splits as one unit. With an empty separator, column 1 returns the whole
// text.
TEST(ComboBoxColumns, ColumnTextOfASeparatedText) {
  struct Case {
    String Text, Sep;
    Integer Column;
    String Expected;
  } cases[] = {
      {u"a,,b,", u",", 0, u"a"}, {u"a,,b,", u",", 1, u""}, {u"a,,b,", u",", 2, u"b"},
      {u"a,,b,", u",", 3, u""},  {u"a,,b,", u",", 9, u""}, {u"a@b", u"@", 1, u"b"},
      {u"a,b", u"", 1, u"a,b"},  {u"", u",", 0, u""},      {u"a::b", u"::", 1, u"b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ComboBox_ColumnText(c.Text, c.Sep, c.Column), c.Expected);

  TvrComboBox combo;
  // Only column 1 is replaced; the other columns and their separators stay as they were.
  EXPECT_EQ(combo.SetSpecColumnText(1, u"a,b,c", u"X"), u"a,X,c");
  EXPECT_EQ(combo.SetSpecColumnText(7, u"a,b", u"X"), u"a,X");  // beyond the last: the last
  // A handler sees every column up to the wanted one, in order.
  std::vector<Integer> asked;
  combo.OnGetNextColumnStr = [&](TvrComboBox&, Integer AColumn, const String&) {
    asked.push_back(AColumn);
    // Returns "col" plus the column digit, so asking for column 2 yields "col2". The single digit
    // works only for columns 0 to 9.
    return u"col" + String(1, Char(u'0' + AColumn));
  };
  EXPECT_EQ(combo.GetSpecColumnText(2, u"x"), u"col2");
  EXPECT_EQ(asked, (std::vector<Integer>{0, 1, 2}));
  // With no main column (index -1), the main column text is empty, not the whole text.
  combo.SetMainColumn(-1);
  EXPECT_EQ(combo.GetMainColumnText(u"x"), u"");
}

// Each case yields three heights from the font height, the sample text height, the image height
// and the variable flag. A 20-pixel sample beats the 11 font. A 24-pixel image raises the first
// two heights to 26 and leaves the third at 16. With Variable set, only the first height takes the
// image.
TEST(ComboBoxColumns, ItemHeightsAndDropDownWidth) {
  struct HeightCase {
    Integer FontHeight, Sample, Image;
    bool Variable;
    TvrComboItemHeights Expected;
  } heights[] = {
      {-11, 13, 0, false, {16, 16, 16}},
      {11, 20, 0, false, {20, 20, 20}},   // a tall sample wins
      {-18, 10, 0, false, {24, 24, 24}},  // 1.25 x 18 = 22.5 rounds to the even 22
      {-11, 13, 24, false, {26, 26, 16}},
      {-11, 13, 24, true, {26, 16, 16}},  // the variable list style's edit part ignores images
  };
  for (const HeightCase& c : heights)
    EXPECT_EQ(ComboBox_ItemHeights(c.FontHeight, c.Sample, c.Image, c.Variable), c.Expected) << c.FontHeight;

  // The expected sum is built from these parts: the column widths, 22 more when there are columns,
  // the fourth argument, a constant 8, and the last argument (17) only when the fifth argument is
  // true. With no columns, the fallback width 75 counts only when the third argument is true, so
  // the last case is just 4 + 8.
  EXPECT_EQ(ComboBox_DropDownWidth({40, 60, 30}, 0, true, 4, true, 17), 40 + 60 + 30 + 22 + 4 + 8 + 17);
  EXPECT_EQ(ComboBox_DropDownWidth({40, 60, 30}, 0, true, 4, false, 17), 40 + 60 + 30 + 22 + 4 + 8);
  EXPECT_EQ(ComboBox_DropDownWidth({}, 75, true, 20, false, 17), 75 + 20 + 8);
  EXPECT_EQ(ComboBox_DropDownWidth({}, 75, false, 4, false, 17), 4 + 8);
}

// The item is at y 10 and 16 high, and text is 14 high, so texts sit 1 pixel down at y 11. The
// first text starts at the text start x 4. The line after column 0 is at 4 + 40 + 5 = 49, and the
// next text starts 6 later, at 55. In the same way 55 + 60 + 5 = 120 and the third text starts at
// 126. The last text gets the rest less 5: 300 - 126 - 5 = 169.
TEST(ComboBoxColumns, ItemLayoutPlacesTextsAndLines) {
  const QRect item(0, 10, 300, 16);
  TvrComboItemLayout all = ComboBox_LayoutItem(item, 4, 0, {{40, true}, {60, true}, {30, true}}, 16, 14);
  ASSERT_EQ(all.Texts.size(), 3u);
  EXPECT_EQ(all.Texts[0].Rect, QRect(4, 11, 40, 14));
  EXPECT_EQ(all.Texts[1].Rect, QRect(55, 11, 60, 14));
  EXPECT_EQ(all.Texts[2].Rect, QRect(126, 11, 169, 14));  // the last column keeps 5 pixels free
  EXPECT_EQ(all.LineXs, (std::vector<Integer>{49, 120}));

  // A column not drawn in this part: no line before it; indentation moves everything.
  TvrComboItemLayout part = ComboBox_LayoutItem(item, 4, 10, {{40, true}, {60, true}, {30, false}}, 20, 14);
  ASSERT_EQ(part.Texts.size(), 2u);
  EXPECT_EQ(part.Texts[0].Rect.topLeft(), QPoint(14, 13));
  EXPECT_EQ(part.LineXs, (std::vector<Integer>{59}));
  // The hidden middle column takes no slot. Column 2 moves into the second slot at x 55, and only
  // the line at 49 remains.
  TvrComboItemLayout middle = ComboBox_LayoutItem(item, 4, 0, {{40, true}, {60, false}, {30, true}}, 16, 14);
  EXPECT_EQ(middle.LineXs, (std::vector<Integer>{49}));
  EXPECT_EQ(middle.Texts[1].Column, 2);
  EXPECT_EQ(middle.Texts[1].Rect.left(), 55);
}

// Three records "start,end,name" listed by their names.
void FillTimeSlots(TvrComboBox& ACombo) {
  // The three columns must exist before records are added. Main column 2 with cbimMainColumn makes
  // each item show the third field, so the list reads Morning, Lunch, Office.
  for (int i = 0; i < 3; ++i) ACombo.Columns().Add();
  ACombo.SetMainColumn(2);
  ACombo.SetItemsAutoManage(cbimMainColumn);
  ACombo.ItemsEx().AddRecord(u"08:00,12:00,Morning");
  // The last argument false makes "Lunch" not selectable, which the close-up tests below rely on.
  ACombo.ItemsEx().AddRecordEx(u"12:00,13:00,Lunch", -1, 0, false);
  ACombo.ItemsEx().AddRecord(u"13:00,17:00,Office");
}

TEST(ComboBox, RecordsFillTheItemsAndTheMainColumn) {
  TvrComboBox combo;
  FillTimeSlots(combo);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(FromQ(combo.itemText(2)), u"Office");
  combo.SetItemIndex(0);
  EXPECT_EQ(combo.MainColumnText(), u"Morning");
  EXPECT_EQ(combo.GetItemStr(0), u"08:00,12:00,Morning");
  // After MeasureItems, the main column's width is the widest of its three texts in the box's
  // font, computed the same way below with horizontalAdvance.
  combo.MeasureItems();
  const QFontMetrics fm(combo.font());
  Integer widest = 0;
  for (const char* name : {"Morning", "Lunch", "Office"})
    widest = std::max(widest, fm.horizontalAdvance(QString::fromLatin1(name)));
  EXPECT_EQ(combo.Columns().Items(2)->Width(), widest);
  const Integer before = widest;
  // Editing column 2 of the selected record rewrites the record string and the item text, keeps
  // the selection, and the main column text follows.
  combo.SetSelRecColumnText(2, u"Early");
  EXPECT_EQ(combo.GetItemStr(0), u"08:00,12:00,Early");
  EXPECT_EQ(FromQ(combo.itemText(0)), u"Early");
  EXPECT_EQ(combo.ItemIndex(), 0);
  EXPECT_EQ(combo.MainColumnText(), u"Early");
  // Which columns are drawn where, and copies of columns and records.
  combo.Columns().Items(1)->SetDrawWhenListed(false);
  combo.Columns().Items(2)->SetDrawWhenSelected(false);
  // Column 1 is hidden in the list and column 2 is hidden in the edit part. So the range 1 to 2
  // answers true for (false, true) only because of column 2, column 1 alone answers false, and
  // column 2 alone answers false for (true, false).
  EXPECT_TRUE(combo.Columns().More_DrawWhen_Cond_Columns(1, 2, false, true));
  EXPECT_FALSE(combo.Columns().More_DrawWhen_Cond_Columns(1, 1, false, true));
  EXPECT_FALSE(combo.Columns().More_DrawWhen_Cond_Columns(2, 2, true, false));
  EXPECT_FALSE(combo.Columns().More_DrawWhen_Cond_Columns(2, 1, true, true));  // empty range
  TvrCollectionComboBoxColumns columns;
  // Assign copies both draw flags of the column, the cleared DrawWhenSelected and the untouched
  // DrawWhenListed.
  columns.Add()->Assign(combo.Columns().Items(2));
  EXPECT_FALSE(columns.Items(0)->DrawWhenSelected());
  EXPECT_TRUE(columns.Items(0)->DrawWhenListed());
  TvrCollectionComboBoxRecords records;
  // Assign copies the record's column string and its not-selectable flag.
  records.Add()->Assign(combo.ItemsEx().Items(1));
  EXPECT_EQ(records.Items(0)->ColumnsStr(), u"12:00,13:00,Lunch");
  EXPECT_FALSE(records.Items(0)->CanSelect());
  // Neutral answers outside the records.
  EXPECT_EQ(combo.GetItemStr(-1), u"");
  EXPECT_TRUE(combo.GetItemCanSelect(7));
  EXPECT_EQ(combo.GetItemIndentWidth(7), 0);
  // Without OnMeasureItem an item measures as ListItemHeight. Once the handler is set, its AHeight
  // is returned, so item 1 gives 30 + 1.
  EXPECT_EQ(combo.MeasureItem(0), combo.ListItemHeight());
  combo.OnMeasureItem = [](TvrComboBox&, Integer AIndex, Integer& AHeight) { AHeight = 30 + AIndex; };
  EXPECT_EQ(combo.MeasureItem(1), 31);
  // With this handler, ItemIndex reports what the handler writes, 2, whatever is selected.
  combo.OnGetItemIndex = [](TvrComboBox&, Integer& AIndex) { AIndex = 2; };
  EXPECT_EQ(combo.ItemIndex(), 2);

  // Record 0's main column becomes "c", so measuring the current texts alone could give less than
  // before; the width is expected to stay.
  combo.ItemsEx().Items(0)->SetColumnsStr(u"a,b,c");
  combo.MeasureItems();
  EXPECT_EQ(combo.Columns().Items(2)->Width(), before);  // widths only grow
}

TEST(ComboBox, ANonSelectableChoiceReturnsToTheEarlierIndex) {
  QWidget parent;
  TvrComboBox combo(&parent);
  FillTimeSlots(combo);
  combo.SetItemIndex(0);
  // Showing and hiding the popup around setCurrentIndex makes the change count as a close-up.
  // Picking the non-selectable "Lunch" is then undone back to item 0.
  combo.showPopup();
  combo.setCurrentIndex(1);
  combo.hidePopup();
  EXPECT_EQ(combo.ItemIndex(), 0);

  combo.showPopup();
  combo.setCurrentIndex(2);
  combo.hidePopup();
  EXPECT_EQ(combo.ItemIndex(), 2);

  int changes = 0;
  // With OnCloseUpChange set, the close-up rule is left to the handler. It runs once, and the
  // choice of item 1 stays.
  combo.OnCloseUpChange = [&](TvrComboBox&) { ++changes; };
  combo.showPopup();
  combo.setCurrentIndex(1);
  combo.hidePopup();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo.ItemIndex(), 1);  // the handler decides
  // Leaving the control without an exit handler drops the item that cannot be selected.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&combo, &out);
  EXPECT_EQ(combo.ItemIndex(), 2);
}

// Chooses item AIndex in the open list with the Enter key, as a person does: Qt closes the list
// first and applies the choice after that.
void ChooseInList(TvrComboBox& ACombo, int AIndex) {
  ACombo.showPopup();
  // Only the view's current row moves here; the box applies it after handling Enter.
  ACombo.view()->setCurrentIndex(ACombo.model()->index(AIndex, 0));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(ACombo.view(), &enter);
}

// Same rules as the test above, but through real Enter handling, where the list is hidden before
// the index is applied. The handler already sees the new index. Picking the current item again
// does not call it, and neither does a direct setCurrentIndex outside a popup.
TEST(ComboBox, AChoiceFromTheOpenListFollowsTheCloseUpRules) {
  QWidget parent;
  TvrComboBox combo(&parent);
  FillTimeSlots(combo);
  combo.SetItemIndex(0);
  ChooseInList(combo, 1);
  EXPECT_EQ(combo.ItemIndex(), 0);  // "Lunch" cannot be chosen
  ChooseInList(combo, 2);
  EXPECT_EQ(combo.ItemIndex(), 2);

  int changes = 0;
  combo.OnCloseUpChange = [&](TvrComboBox& ACombo) {
    ++changes;
    EXPECT_EQ(ACombo.ItemIndex(), 1);  // the handler sees the choice
  };
  ChooseInList(combo, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo.ItemIndex(), 1);
  ChooseInList(combo, 1);  // the same item again: no change
  EXPECT_EQ(changes, 1);
  // Delivers pending events before the direct index change, so nothing left over from the last
  // close-up is counted with it.
  QApplication::processEvents();
  combo.setCurrentIndex(0);  // a change that is not a close-up
  EXPECT_EQ(changes, 1);
}

void Type(QWidget* AWidget, const QString& AText) {
  for (QChar c : AText) {
    // Key code 0 with the character as event text, and no release event.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(AWidget, &press);
  }
}

// With AutoMaintainItemIndex on and no completer, typed text selects the item whose main text
// matches it ignoring case. The typed text and the caret stay as typed. With no match, the index
// is -1 and the main column text is the typed text. SetText follows the same matching.
TEST(ComboBox, TypingFollowsTheItemsWithoutMovingTheCaret) {
  QWidget parent;
  TvrComboBox combo(&parent);
  FillTimeSlots(combo);
  combo.SetAutoMaintainItemIndex(true);
  ASSERT_EQ(combo.completer(), nullptr);
  Type(combo.lineEdit(), QStringLiteral("office"));
  EXPECT_EQ(combo.ItemIndex(), 2);
  EXPECT_EQ(combo.Text(), u"office");
  EXPECT_EQ(combo.lineEdit()->cursorPosition(), 6);
  EXPECT_EQ(combo.MainColumnText(), u"Office");

  combo.lineEdit()->setCursorPosition(3);
  Type(combo.lineEdit(), QStringLiteral("x"));  // "offxice": no item
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), u"offxice");
  EXPECT_EQ(combo.lineEdit()->cursorPosition(), 4);
  EXPECT_EQ(combo.MainColumnText(), u"offxice");
  EXPECT_EQ(combo.count(), 3);  // nothing typed is inserted

  combo.SetText(u"LUNCH");
  EXPECT_EQ(combo.ItemIndex(), 1);
  combo.SetText(u"xyz");
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), u"xyz");
}

std::vector<String> ItemTexts(const QComboBox& ACombo) {
  std::vector<String> out;
  for (int i = 0; i < ACombo.count(); ++i) out.push_back(FromQ(ACombo.itemText(i)));
  return out;
}

// Switching sorting on orders the items at once, letter case aside; later items go to their
// place; the selected item and the typed text stay. Switched off, items are appended again.
TEST(ComboBox, SortedItemsStayInOrderAndKeepTheSelection) {
  for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
    SCOPED_TRACE(int(style));
    TvrComboBox combo;
    combo.SetStyle(style);
    combo.addItems({QStringLiteral("pear"), QStringLiteral("Banana"), QStringLiteral("apple")});
    // "pear" is item 0 before sorting and item 2 after, and it stays the selection.
    combo.setCurrentIndex(0);
    combo.SetSorted(true);
    EXPECT_EQ(ItemTexts(combo), (std::vector<String>{u"apple", u"Banana", u"pear"}));
    EXPECT_EQ(combo.Text(), u"pear");
    EXPECT_EQ(combo.ItemIndex(), 2);
    combo.addItem(QStringLiteral("banana split"));
    // The position given to insertItem is not kept while sorted; "cherry" lands in order.
    combo.insertItem(0, QStringLiteral("cherry"));
    combo.addItems({QStringLiteral("Apricot"), QStringLiteral("0")});
    // Order ignores case, so "apple" comes before "Apricot". "0" sorts first, and "banana split"
    // follows "Banana".
    EXPECT_EQ(ItemTexts(combo), (std::vector<String>{u"0", u"apple", u"Apricot", u"Banana", u"banana split",
                                                     u"cherry", u"pear"}));
    EXPECT_EQ(combo.Text(), u"pear");
    combo.setItemText(0, QStringLiteral("zucchini"));  // a changed item moves too
    EXPECT_EQ(ItemTexts(combo).back(), u"zucchini");
    // Typed text is checked only in the editable csDropDown style; adding "almond" must leave it
    // alone.
    if (style == csDropDown) {
      combo.SetText(u"typed");
      combo.addItem(QStringLiteral("almond"));
      EXPECT_EQ(combo.Text(), u"typed");
      EXPECT_EQ(ItemTexts(combo).front(), u"almond");
    }
    combo.SetSorted(false);
    // With sorting off, a new item goes to the end again.
    combo.addItem(QStringLiteral("kiwi"));
    EXPECT_EQ(ItemTexts(combo).back(), u"kiwi");
  }
}

// Items and typed text take the box's letter case, one letter for one letter; the caret stays.
TEST(ComboBox, CharCaseTurnsItemsAndTypedText) {
  // Typed is sent key by key; ShownTyped is what the box holds afterwards. Upper case turns U+00E9
  // into U+00C9 but leaves U+00DF, which has no one-letter capital. Lower case turns U+0130 into a
  // plain i, so the length stays 4.
  const struct {
    TEditCharCase Case;
    const char16_t *Typed, *ShownTyped, *Items, *Set;
  } cases[] = {
      {ecNormal, u"Ab\u00DF\u00E9", u"Ab\u00DF\u00E9", u"MixEd|LaTer", u"Set"},
      {ecUpperCase, u"Ab\u00DF\u00E9", u"AB\u00DF\u00C9", u"MIXED|LATER", u"SET"},
      {ecLowerCase, u"Ab\u00C9\u0130", u"ab\u00E9i", u"mixed|later", u"set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Case));
    QWidget parent;
    TvrComboBox combo(&parent);
    combo.addItem(QStringLiteral("MixEd"));
    // Setting the case after the first item shows that items already in the list are turned too,
    // as well as items added later.
    combo.SetCharCase(c.Case);
    combo.addItem(QStringLiteral("LaTer"));
    EXPECT_EQ(FromQ(combo.itemText(0) + u'|' + combo.itemText(1)), c.Items);
    combo.SetText(String());
    Type(combo.lineEdit(), ToQ(c.Typed));
    EXPECT_EQ(combo.Text(), c.ShownTyped);
    // Four characters typed leave the caret at 4, so no letter became two.
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 4);
    combo.lineEdit()->setCursorPosition(1);
    Type(combo.lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 2);
    combo.SetText(u"Set");
    EXPECT_EQ(combo.Text(), c.Set);
  }
  // Switching the case on turns what is typed already.
  TvrComboBox combo;
  combo.SetText(u"Typed");
  combo.SetCharCase(ecUpperCase);
  EXPECT_EQ(combo.Text(), u"TYPED");
}

// FindIndentedChildItemWithText(text, parent) looks only at items after the parent and stops when
// the indent returns to the parent's level. It matches only the next deeper level, so "Week"
// (indent 20) is not a child of "2025". Parent 2 ("Week") is followed by "Feb" at 10, so nothing
// is found. Parent 5 and parent -1 give -1.
TEST(ComboBox, IndentedChildrenEndWhereTheirParentsLevelReturns) {
  TvrComboBox combo;
  combo.SetItemsAutoManage(cbimAllColumns);
  const struct {
    const Char* Text;
    Integer Indent;
  } items[] = {{u"2025", 0}, {u"Jan", 10}, {u"Week", 20}, {u"Feb", 10}, {u"2026", 0}, {u"Mar", 10}};
  for (const auto& i : items) combo.ItemsEx().AddRecordEx(i.Text, -1, i.Indent, true);
  EXPECT_EQ(combo.FindIndentedChildItemWithText(u"Feb", 0), 3);
  EXPECT_EQ(combo.FindIndentedChildItemWithText(u"Week", 0), -1);  // a grandchild
  EXPECT_EQ(combo.FindIndentedChildItemWithText(u"Mar", 0), -1);   // a child of the next parent
  EXPECT_EQ(combo.FindIndentedChildItemWithText(u"Mar", 4), 5);
  EXPECT_EQ(combo.FindIndentedChildItemWithText(u"Jan", 2), -1);  // no deeper item follows
  EXPECT_EQ(combo.FindIndentedChildItemWithText(u"Mar", 5), -1);
  EXPECT_EQ(combo.FindIndentedChildItemWithText(u"Jan", -1), -1);

  combo.SetItemIndex(9);
  // The out-of-range index 9 is replaced, and here the result is 0.
  combo.SetItemIndexTextWithinRange();
  EXPECT_EQ(combo.ItemIndex(), 0);
  // Matching ignores case: "feb" finds item 3.
  combo.SetTextAndUpdateItemsIdx(u"feb");
  EXPECT_EQ(combo.ItemIndex(), 3);
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

// A closed owner-drawn box asks for the room its columns are drawn in: at its size hint and at its
// least size every column text of every item shows whole, with or without pictures before them.
TEST(ComboBox, TheClosedBoxAsksForTheRoomOfItsColumns) {
  TImageList images;
  QImage square(16, 16, QImage::Format_ARGB32);
  square.fill(QColor(0, 128, 0));
  images.Add(square);
  for (bool withImages : {false, true}) {
    QWidget window;
    TvrComboBox combo(&window);
    combo.SetStyle(csOwnerDrawFixed);
    combo.SetColumnSeparator(u"@");
    combo.Columns().Add();
    combo.Columns().Add();
    if (withImages) combo.SetImages(&images);
    for (const char* day : {"1@Monday", "3@Wednesday", "7@Sunday"}) combo.addItem(QString::fromLatin1(day));
    window.show();
    // Both the preferred and the smallest size are tried. Each time, the edit field rect from the
    // style is laid out as the box draws it, and each column slot must be at least as wide as its
    // text.
    for (const QSize size : {combo.sizeHint(), combo.minimumSizeHint()}) {
      combo.resize(size);
      QStyleOptionComboBox opt;
      opt.initFrom(&combo);
      // editable is false so the style returns the field rect for the non-editable box.
      opt.editable = false;
      const QRect field =
          combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
      combo.MeasureItems();
      const std::vector<TvrComboColumnSlot> shown = {{combo.Columns().Items(0)->Width(), true},
                                                     {combo.Columns().Items(1)->Width(), true}};
      const QFontMetrics fm(combo.font());
      for (int i = 0; i < combo.count(); ++i) {
        const TvrComboItemLayout layout =
            ComboBox_LayoutItem(field, combo.TextStartX(), 0, shown, combo.ListItemHeight(), fm.height());
        for (const TvrComboItemLayout::TText& t : layout.Texts) {
          const QString text = ToQ(combo.GetNextColumnText_Fixed(t.Column, combo.GetItemStr(i)));
          EXPECT_GE(t.Rect.width(), fm.horizontalAdvance(text))
              << text.toStdString() << " images " << withImages << " width " << size.width();
        }
      }
    }
  }
}

TEST(ComboBox, OpenListWidensToItsColumnsScreenshot) {
  QWidget window;
  window.resize(420, 260);
  TvrComboBox combo(&window);
  combo.setGeometry(10, 10, 120, 24);
  FillTimeSlots(combo);
  combo.ItemsEx().Items(2)->SetDrawTopBorder(true);
  combo.Columns().Items(0)->SetAlignment(taRightJustify);
  combo.SetItemIndex(2);
  window.show();
  combo.showPopup();
  QWidget* popup = combo.view()->window();
  ASSERT_TRUE(popup->isVisible());
  // The 120-pixel box needs more room for its three columns, so the popup must be at least
  // CalcDropDownWidth wide, which is wider than the box.
  const Integer wanted = combo.CalcDropDownWidth();
  EXPECT_GT(wanted, combo.width());
  EXPECT_GE(popup->width(), wanted);
  EXPECT_EQ(combo.view()->visualRect(combo.model()->index(0, 0)).height(), combo.ListItemHeight());

  // A drop-down list style with images: the edit part shows the selected item's columns.
  TImageList images;
  QImage square(16, 16, QImage::Format_ARGB32);
  square.fill(QColor(0, 128, 0));
  images.Add(square);
  TvrComboBox list(&window);
  list.setGeometry(200, 10, 200, 24);
  list.SetStyle(csOwnerDrawFixed);
  list.SetImages(&images);
  // With a 16-pixel image list, text starts at x 20, and rows are at least 18 high.
  EXPECT_EQ(list.TextStartX(), 20);
  EXPECT_EQ(list.ListItemHeight(), std::max(18, list.ItemHeight()));
  list.Columns().Add();
  list.Columns().Add()->SetDrawWhenSelected(false);
  list.SetItemsAutoManage(cbimMainColumn);
  list.ItemsEx().AddRecordEx(u"Weekdays,Mon-Fri", 0, 0, true);
  list.ItemsEx().AddRecordEx(u"Weekend,Sat-Sun", -1, 8, true);
  list.SetItemIndex(0);
  list.show();

  // The picture is big enough for the window and for the popup drawn at (10, 36), just under the
  // first box, whose bottom is at y 34.
  QImage shot(window.size().expandedTo(QSize(popup->width() + 20, 40 + popup->height())),
              QImage::Format_ARGB32);
  shot.fill(Qt::white);
  QPainter p(&shot);
  p.drawPixmap(0, 0, window.grab());
  p.drawPixmap(10, 36, popup->grab());
  p.end();
  // The picture is meant for a person to look at; only the success of the save is checked.
  EXPECT_TRUE(shot.save(QStringLiteral(HV_BUILD_DIR "/combo-columns-screenshot.png")));
  combo.hidePopup();
}

}  // namespace
}  // namespace hv
