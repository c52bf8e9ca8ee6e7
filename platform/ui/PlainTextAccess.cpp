/*
 * Converts between the editor's text, whose blocks are separated by U+2029, and the program's
 * texts, and reads and sets the caret and selection in editor cursor positions. Get and GetControl
 * share one walk over the raw text that swaps each separator for the given break. ToControlText
 * folds breaks to "\n", which Set relies on so that Qt gets one break per line.
 */
#include "platform/ui/PlainTextAccess.h"

#include "platform/ui/QtText.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

namespace hv {

namespace {

String RawWithBreaks(const QPlainTextEdit& AEdit, StringView ABreak) {
  // toPlainText would also turn no-break spaces into blanks; the raw text keeps them.
  const QString raw = AEdit.document()->toRawText();
  String out;
  // One extra unit per block is enough room for CR LF, since each of the blockCount - 1 separators
  // grows by exactly one unit.
  out.reserve(size_t(raw.size()) + size_t(AEdit.document()->blockCount()));
  for (QChar c : raw) {
    if (c == QChar::ParagraphSeparator)
      out.append(ABreak);
    else
      out.push_back(c.unicode());
  }
  return out;
}

}  // namespace

String PlainText_Get(const QPlainTextEdit& AEdit) { return RawWithBreaks(AEdit, u"\r\n"); }

String PlainText_GetControl(const QPlainTextEdit& AEdit) { return RawWithBreaks(AEdit, u"\n"); }

String PlainText_ToControlText(StringView AText) {
  String text;
  text.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    Char c = AText[i];
    if (c == u'\r') {
      // A CR directly followed by LF is one break, so "a\r\nb", "a\rb" and "a\nb" all become
      // "a\nb".
      if (i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
      c = u'\n';
    }
    text.push_back(c);
  }
  return text;
}

void PlainText_Set(QPlainTextEdit& AEdit, const String& AText) {
  AEdit.setPlainText(ToQ(PlainText_ToControlText(AText)));
}

Integer PlainText_CaretLine(const QPlainTextEdit& AEdit) { return AEdit.textCursor().blockNumber(); }

Integer PlainText_CaretColumn(const QPlainTextEdit& AEdit) { return AEdit.textCursor().positionInBlock(); }

Integer PlainText_SelStart(const QPlainTextEdit& AEdit) { return AEdit.textCursor().selectionStart(); }

Integer PlainText_SelLength(const QPlainTextEdit& AEdit) {
  const QTextCursor c = AEdit.textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void PlainText_SetSel(QPlainTextEdit& AEdit, Integer AStart, Integer ALength) {
  QTextCursor c = AEdit.textCursor();
  // characterCount counts the closing paragraph separator, so the last cursor position is count -
  // 1; for "abc" that is 4 - 1 = 3, and SetSel(2, 10) selects 2..3.
  const int last = std::max(0, AEdit.document()->characterCount() - 1);
  const int start = std::clamp(AStart, 0, last);
  // The sum is taken in 64 bits so that a huge length cannot overflow int; a negative length
  // selects nothing.
  const int end = int(std::clamp<Int64>(Int64(start) + std::max(0, ALength), start, last));
  // The anchor goes to start first, then the cursor moves with KeepAnchor, so the selection runs
  // start..end.
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
  AEdit.setTextCursor(c);
}

bool PlainText_KeyInsertsHardBreak(QPlainTextEdit& AEdit, const QKeyEvent& AEvent) {
  const bool enter = AEvent.key() == Qt::Key_Return || AEvent.key() == Qt::Key_Enter;
  // Only Shift+Enter in an editable editor is handled; anything else is left to the editor's own
  // handling.
  if (!enter || !(AEvent.modifiers() & Qt::ShiftModifier) || AEdit.isReadOnly()) return false;
  // A "\n" inserted through the cursor starts a new block, i.e. a real break rather than U+2028.
  AEdit.textCursor().insertText(QStringLiteral("\n"));
  AEdit.ensureCursorVisible();
  return true;
}

}  // namespace hv
