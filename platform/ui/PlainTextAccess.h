#pragma once
// The text of a Qt plain-text editor as the program sees it.
//
// The editor keeps one unit per line break (U+2029 between its blocks); the program hands texts
// in and out with CR LF breaks. The "control text" is the editor's text with "\n" breaks: its
// positions are the editor's cursor positions, so searches and colouring work on it directly.

#include "platform/rtl/RtlTypes.h"

class QKeyEvent;
class QPlainTextEdit;

namespace hv {

// The text with CR LF line breaks.
String PlainText_Get(const QPlainTextEdit& AEdit);
// The text with "\n" line breaks; a position in it is a cursor position of the editor.
String PlainText_GetControl(const QPlainTextEdit& AEdit);
// AText with every CR LF, lone CR and lone LF as "\n": the control text it becomes in an editor.
String PlainText_ToControlText(StringView AText);
// Replaces the whole text; CR LF, lone CR and lone LF all break lines.
void PlainText_Set(QPlainTextEdit& AEdit, const String& AText);

// 0-based line (block) of the caret, and the caret's column in that line.
Integer PlainText_CaretLine(const QPlainTextEdit& AEdit);
Integer PlainText_CaretColumn(const QPlainTextEdit& AEdit);

// Selection as start and length in cursor positions; SetSel clamps both to the text.
Integer PlainText_SelStart(const QPlainTextEdit& AEdit);
Integer PlainText_SelLength(const QPlainTextEdit& AEdit);
void PlainText_SetSel(QPlainTextEdit& AEdit, Integer AStart, Integer ALength);

// Shift+Enter in a Qt editor breaks the line inside a paragraph (U+2028); in the program's texts
// every line break is a real one, so the key inserts one. Answers true when it handled the key.
bool PlainText_KeyInsertsHardBreak(QPlainTextEdit& AEdit, const QKeyEvent& AEvent);

}  // namespace hv
