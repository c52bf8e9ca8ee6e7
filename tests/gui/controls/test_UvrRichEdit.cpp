/*
 * Tests the highlighter in two layers. RichEdit_HighlightRuns turns text into start, length and
 * style runs for each mode, and RichEdit_HighlightFormat maps each style to a character format.
 * TvrRichEdit applies these to its document and also reports the caret line and column, the gutter
 * width and the auto-size height. Run positions count UTF-16 units, with CR LF as one unit.
 */
#include "gui/controls/UvrRichEdit.h"

#include "platform/ui/PlainTextAccess.h"

#include <QTextBlock>
#include <QWidget>

#include <gtest/gtest.h>

namespace hv {
namespace {

using Runs = TvrHighlightRuns;

TEST(RichEditColouring, IniLines) {
  // Section, comment, key with value, a line without "=", an empty line; CR LF counts as one unit.
  const String text = u"[Main]\r\n; note\r\nkey=va=lue\r\nloose\r\n\r\nk=";
  // Traced: "[Main]" spans 0 to 5, CR LF takes 6, and "; note" starts at 7. "key=" at 14 runs 4
  // units including the first "=", and the rest, "va=lue", is one value. "loose" has no "=" and is
  // all key, the empty line gives nothing, and "k=" at 32 has no value run.
  EXPECT_EQ(RichEdit_HighlightRuns(text, hmIni, false), (Runs{{0, 6, hsIniSection},
                                                              {7, 6, hsIniComment},
                                                              {14, 4, hsIniKey},
                                                              {18, 6, hsIniValue},
                                                              {25, 5, hsIniKey},
                                                              {32, 2, hsIniKey}}));
  // "[" without "]" is no section; positions after a character outside the BMP count two units.
  EXPECT_EQ(RichEdit_HighlightRuns(u"\U0001F600=x\n[open", hmIni, false),
            (Runs{{0, 3, hsIniKey}, {3, 1, hsIniValue}, {5, 5, hsIniKey}}));
}

TEST(RichEditColouring, HeadingLinesEndInAColon) {
  // "Totals" has no colon and gets no run. The third line starts at 15, and its 11 units include
  // the emoji's two. A lone colon is a heading of length 1.
  EXPECT_EQ(RichEdit_HighlightRuns(u"Totals:\r\nTotals\r\n\U0001F600 Sheet 1:\r\n:", hmHeadings, false),
            (Runs{{0, 7, hsHeading}, {15, 11, hsHeading}, {27, 1, hsHeading}}));
  EXPECT_EQ(RichEdit_HighlightRuns(u"", hmHeadings, false), Runs{});
  // Plain mode covers the whole text with one run, here 3 units because CR LF counts once.
  EXPECT_EQ(RichEdit_HighlightRuns(u"a\r\nb", hmPlain, false), (Runs{{0, 3, hsPlain}}));
}

// Without Keep, a reset run over the whole text comes first. The attribute value run covers only
// the x between the quotes at 9, so "=", the quotes and the text t stay unstyled. With Keep there
// is no reset run, and the emoji plus CR LF put the first tag at 3. After DOCTYPE, " html" takes
// the comment style.
TEST(RichEditColouring, SgmlPartsAtTheEditorsPositions) {
  struct Case {
    const char* Label;
    String Text;
    bool Keep;
    Runs Expected;
  } cases[] = {
      {"tag with attribute, text, end tag",
       u"<a href='x'>t</a>",
       false,
       {{0, 17, hsSgmlReset},
        {0, 1, hsSgmlTagPart},
        {1, 1, hsSgmlElementName},
        {3, 4, hsSgmlAttrName},
        {9, 1, hsSgmlAttrValue},
        {11, 1, hsSgmlTagPart},
        {13, 2, hsSgmlTagPart},
        {15, 1, hsSgmlElementName},
        {16, 1, hsSgmlTagPart}}},
      {"after a character outside the BMP and a line break, keeping the formatting",
       u"\U0001F600\r\n<br/>",
       true,
       {{3, 1, hsSgmlTagPart}, {4, 2, hsSgmlElementName}, {6, 2, hsSgmlTagPart}}},
      {"comment and declaration",
       u"<!-- x --><!DOCTYPE html>",
       true,
       {{0, 4, hsSgmlTagPart},
        {4, 3, hsSgmlComment},
        {7, 3, hsSgmlTagPart},
        {10, 2, hsSgmlTagPart},
        {12, 7, hsSgmlElementName},
        {19, 5, hsSgmlComment},
        {24, 1, hsSgmlTagPart}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(RichEdit_HighlightRuns(c.Text, hmSgml, c.Keep), c.Expected);
  }
}

TEST(RichEditColouring, FormatsByStyle) {
  const QTextCharFormat section = RichEdit_HighlightFormat(hsIniSection);
  EXPECT_EQ(section.foreground().color(), QColor(0, 0, 128));
  EXPECT_EQ(section.fontWeight(), QFont::Bold);
  EXPECT_EQ(RichEdit_HighlightFormat(hsSgmlAttrValue).foreground().color(), QColor(128, 0, 0));
  EXPECT_EQ(RichEdit_HighlightFormat(hsSgmlTagPart).foreground().color(), QColor(128, 128, 128));
  EXPECT_EQ(RichEdit_HighlightFormat(hsPlain).fontPointSize(), 11);
  // The reset format sets underline explicitly to off rather than leaving the property unset.
  EXPECT_FALSE(RichEdit_HighlightFormat(hsSgmlReset).fontUnderline());
  EXPECT_TRUE(RichEdit_HighlightFormat(hsSgmlReset).hasProperty(QTextFormat::TextUnderlineStyle));
}

TEST(RichEdit, ColouringIsOneSilentPassThatLeavesTextSelectionAndNoUndoStep) {
  QWidget parent;
  TvrRichEdit edit(&parent);
  edit.SetText(u"[S]\r\nk=v");
  int changes = 0;
  QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] { ++changes; });
  PlainText_SetSel(edit, 5, 2);
  edit.Highlight(hmIni);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(edit.Text(), u"[S]\r\nk=v");
  EXPECT_EQ(PlainText_SelStart(edit), 5);
  EXPECT_EQ(PlainText_SelLength(edit), 2);
  EXPECT_FALSE(edit.document()->isUndoAvailable());
  const QTextBlock second = edit.document()->findBlockByNumber(1);
  // Finds the format range of the second block, "k=v", that covers a position: 0 is the key, drawn
  // black, and 2 is the value, drawn blue.
  const auto fmtAt = [&](int APos) {
    for (const QTextLayout::FormatRange& r : second.textFormats())
      if (r.start <= APos && APos < r.start + r.length) return r.format;
    return QTextCharFormat();
  };
  EXPECT_EQ(fmtAt(0).foreground().color(), QColor(0, 0, 0));
  EXPECT_EQ(fmtAt(2).foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(edit.document()->firstBlock().charFormat().fontWeight(),
            QFont::Normal);  // block format untouched
  // Typing afterwards can be undone again.
  edit.textCursor().insertText(QStringLiteral("x"));
  EXPECT_TRUE(edit.document()->isUndoAvailable());
}

TEST(RichEdit, CaretGutterAndAutoSizeHeight) {
  QWidget parent;
  TvrRichEdit edit(&parent);
  edit.resize(300, 200);
  edit.SetText(u"first\r\nsecond\r\nthird line");
  PlainText_SetSel(edit, 6 + 7 + 3, 0);
  EXPECT_EQ(edit.GetCaretLine(), 2);
  EXPECT_EQ(edit.GetCaretColumn(), 3);
  // The height is three lines, each the bounding height of a sample with ascenders, descenders and
  // punctuation.
  EXPECT_EQ(edit.GetAutoSizeHeight(),
            3 * edit.fontMetrics().boundingRect(QStringLiteral("abcXYZ09-,.!:/")).height());

  EXPECT_EQ(edit.GutterWidth(), 0);
  edit.SetDrawGutterSectionRanges(true);
  EXPECT_EQ(edit.GutterWidth(), 20);
  String text;
  for (int i = 0; i < 120; ++i) text += u"line\r\n";
  // Dropping the last CR LF leaves exactly 120 lines, so the number column is as wide as "120".
  text.resize(text.size() - 2);
  edit.SetText(text);
  edit.SetDrawGutterLineNumbers(true);
  EXPECT_EQ(edit.GutterWidth(), 20 + edit.fontMetrics().horizontalAdvance(QStringLiteral("120")));
  EXPECT_EQ(edit.GutterWidth(), RichEdit_GutterWidth(true, 120, edit.fontMetrics()));
  // The viewport starts right after the frame and the gutter, so the gutter width is reserved as
  // the left margin.
  EXPECT_EQ(edit.viewport()->geometry().left() - edit.frameWidth(), edit.GutterWidth());
  edit.SetText(u"short");  // fewer lines: the gutter narrows with the count's text
  EXPECT_EQ(edit.GutterWidth(), RichEdit_GutterWidth(true, 1, edit.fontMetrics()));
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

TEST(RichEdit, GutterAndIniColouringScreenshot) {
  QWidget window;
  window.resize(360, 220);
  TvrRichEdit edit(&window);
  edit.setGeometry(0, 0, 360, 220);
  edit.SetText(
      u"[Main]\r\n; the program's "
      u"settings\r\nLanguage=en-us\r\nSaveMiscSetup=1\r\n\r\n[Recent]\r\nCount=2\r\n"
      u"Item0=/home/user/Project one.hvp\r\nnot a key");
  edit.SetDrawGutterLineNumbers(true);
  edit.SetDrawGutterSectionRanges(true);
  edit.Highlight(hmIni);
  window.show();
  const QImage shot = window.grab().toImage();
  // The grab is saved in the build directory so it can be looked at, and a failed save fails the
  // test.
  EXPECT_TRUE(shot.save(QStringLiteral(HV_BUILD_DIR "/richedit-gutter-ini-screenshot.png")));
  // The gutter is painted in the button colour left of the text, the text area stays white.
  EXPECT_EQ(shot.pixelColor(3, 100), edit.palette().color(QPalette::Button));
  EXPECT_EQ(shot.pixelColor(edit.GutterWidth() + 40, 200), edit.palette().color(QPalette::Base));
}

}  // namespace
}  // namespace hv
