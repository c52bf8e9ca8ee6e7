/*
 * Tests the memo control in four areas: how line breaks come in and go out, Shift+Enter, caret
 * line and column, and scroll bar choice. Text is written with any break style and read back with
 * CR LF, while the raw text, read through PlainText_GetControl, holds LF. Key sends a press
 * followed by a release, because the caret column is expected to be updated once the release is
 * seen. The scroll test checks ChooseScrollBars on its own, then on a sized memo whose bars stay
 * shown once needed.
 */
#include "gui/controls/CvrMemo.h"

#include "platform/ui/PlainTextAccess.h"

#include <QKeyEvent>
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace hv {
namespace {

void Key(QWidget& AWidget, int AKey, const QString& AText = QString()) {
  QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
  QApplication::sendEvent(&AWidget, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
  QApplication::sendEvent(&AWidget, &release);
}

TEST(Memo, TextGoesInAndOutWithCrLfAndKeepsItsCharacters) {
  QWidget parent;
  TvrMemo memo(&parent);
  // Every break style comes in; CR LF goes out. No-break spaces and characters outside the BMP
  // stay as they are.
  memo.SetText(u"one\r\ntwo\nthree\rfour\u00A0\U0001F600\r\n");
  EXPECT_EQ(memo.Text(), u"one\r\ntwo\r\nthree\r\nfour\u00A0\U0001F600\r\n");
  // The raw text holds bare LF, so CR LF appears only when Text() reads it. Writing Text() back
  // therefore gives no doubled CR.
  EXPECT_EQ(PlainText_GetControl(memo), u"one\ntwo\nthree\nfour\u00A0\U0001F600\n");
  memo.SetText(memo.Text());
  EXPECT_EQ(memo.Text(), u"one\r\ntwo\r\nthree\r\nfour\u00A0\U0001F600\r\n");
  memo.SetText(u"");
  EXPECT_EQ(memo.Text(), u"");
}

TEST(Memo, ShiftEnterBreaksTheLineForReal) {
  QWidget parent;
  TvrMemo memo(&parent);
  memo.SetText(u"ab");
  PlainText_SetSel(memo, 1, 0);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
  QApplication::sendEvent(&memo, &key);
  EXPECT_EQ(memo.Text(), u"a\r\nb");
}

TEST(Memo, CaretLineAndColumnFollowTheCaretOnceTheMemoHasAParent) {
  TvrMemo orphan;
  orphan.SetText(u"a\r\nb");
  PlainText_SetSel(orphan, 3, 0);
  // A memo without a parent reports -1 for the caret line.
  EXPECT_EQ(orphan.CaretLine(), -1);

  QWidget parent;
  TvrMemo memo(&parent);
  memo.SetText(u"first\r\nsecond\r\nthird line");
  // PlainText_SetSel counts in the LF-only raw text: "first\n" is 6 units, "second\n" is 7, and 3
  // more for "thi" gives 16.
  PlainText_SetSel(memo, 6 + 7 + 3, 0);  // after "thi"
  EXPECT_EQ(memo.CaretLine(), 2);
  EXPECT_EQ(memo.CaretColumn(), 3);
  Key(memo, Qt::Key_Home);  // the key up sees the moved caret
  EXPECT_EQ(memo.CaretColumn(), 0);
  Key(memo, 0, QString::fromUtf16(u"\U0001F600"));
  EXPECT_EQ(memo.CaretColumn(), 2);  // a character outside the BMP is two units
}

TEST(Memo, ScrollBarsFollowTheMeasuredText) {
  struct Case {
    const char* Label;
    Integer W, H, AreaW, AreaH;
    TScrollStyle Expected;
  } cases[] = {
      {"fits", 100, 50, 100, 50, TScrollStyle::ssNone},
      {"too tall", 90, 51, 100, 50, TScrollStyle::ssVertical},
      {"word too long", 101, 40, 100, 50, TScrollStyle::ssHorizontal},
      {"both", 101, 51, 100, 50, TScrollStyle::ssBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // A bar is chosen for each axis when the measured size exceeds the area by even one pixel; an
    // equal size fits.
    EXPECT_EQ(ChooseScrollBars(c.W, c.H, c.AreaW, c.AreaH), c.Expected);
  }

  QWidget parent;
  TvrMemo memo(&parent);
  memo.resize(200, 100);
  memo.SetTextMargins({5, 5, 5, 5});
  EXPECT_EQ(memo.ScrollBars(), TScrollStyle::ssNone);
  String tall;
  for (int i = 0; i < 40; ++i) tall += u"a few words on a line\r\n";
  memo.SetText(tall);
  memo.UpdateTextMarginsAndScrollBars();
  EXPECT_EQ(memo.ScrollBars(), TScrollStyle::ssVertical);
  // The viewport's left edge, less the frame width, equals the left text margin of 5.
  EXPECT_EQ(memo.viewport()->geometry().left() - memo.frameWidth(), 5);
  // Once shown, the bars stay although the text shrinks, until AutoScrollBars is written again.
  memo.SetText(u"short");
  memo.UpdateTextMarginsAndScrollBars();
  EXPECT_EQ(memo.ScrollBars(), TScrollStyle::ssVertical);
  memo.SetAutoScrollBars(true);
  EXPECT_EQ(memo.ScrollBars(), TScrollStyle::ssNone);
}

}  // namespace
}  // namespace hv
