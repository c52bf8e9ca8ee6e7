/*
 * Colours the text of a plain-text editor and paints a gutter beside it. RichEdit_HighlightRuns
 * splits the control text into runs of positions and styles, using INI line rules, lines ending in
 * a colon, or SGML parts found by the document tokenizer. RichEdit_HighlightFormat turns each
 * style into a character format. TvrRichEdit::Highlight merges those formats in run order, inside
 * one edit block with signals and undo switched off, so a later run overrides an earlier one where
 * they overlap. The gutter is a child widget whose painting is handed to PaintGutter; CalcGutter
 * sizes it and the viewport margin, and runs again on block-count changes, resizes and option
 * changes.
 */
#include "gui/controls/UvrRichEdit.h"

#include "base/CvrDocumentParserSGML.h"
#include "platform/ui/PlainTextAccess.h"
#include "platform/ui/QtText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>

namespace hv {

namespace {

// Mixed letters, digits and punctuation, so the bounding height covers both ascenders and
// descenders.
const QString kAutoSizeSample =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-,.!:/");

void AddRun(TvrHighlightRuns& ARuns, Integer AStart, Integer ALength, TvrHighlightStyle AStyle) {
  // Runs with a negative start or no length are dropped, so callers can pass absent or empty parts
  // without checking.
  if (AStart >= 0 && ALength > 0) ARuns.push_back({AStart, ALength, AStyle});
}

// Calls ALine(start, line) for every line of a control text.
template <typename F>
void ForEachLine(const String& AText, F&& ALine) {
  // Splits on line feeds only: a, line feed, b gives (0, a) and (2, b); a trailing line feed adds
  // an empty last line, and empty text gives one empty line at 0.
  size_t start = 0;
  for (;;) {
    const size_t end = AText.find(u'\n', start);
    const size_t stop = end == String::npos ? AText.size() : end;
    // Each line view points into AText, so AText must outlive every call.
    ALine(Integer(start), StringView(AText).substr(start, stop - start));
    if (end == String::npos) return;
    start = end + 1;
  }
}

void IniRuns(const String& AText, TvrHighlightRuns& ARuns) {
  ForEachLine(AText, [&](Integer p, StringView line) {
    const Integer n = Integer(line.size());
    if (n == 0) return;
    // A section needs the brackets as its very first and last characters; a line with leading
    // blanks is treated as a key line instead.
    if (line.front() == u'[' && line.back() == u']') {
      AddRun(ARuns, p, n, hsIniSection);
    } else if (line.front() == u';') {
      AddRun(ARuns, p, n, hsIniComment);
    } else {
      const size_t eq = line.find(u'=');
      // The key run includes the equals sign: k=v gives a key run of length 2 and a value run of
      // length 1 at p+2. A line without = is all key, and its empty value run is dropped.
      const Integer keyLen = eq == StringView::npos ? n : Integer(eq) + 1;
      AddRun(ARuns, p, keyLen, hsIniKey);
      AddRun(ARuns, p + keyLen, n - keyLen, hsIniValue);
    }
  });
}

void HeadingRuns(const String& AText, TvrHighlightRuns& ARuns) {
  ForEachLine(AText, [&](Integer p, StringView line) {
    // Example: Options: starting at position 10 gives one heading run of length 8 at 10.
    if (!line.empty() && line.back() == u':') AddRun(ARuns, p, Integer(line.size()), hsHeading);
  });
}

// The tokenizer counts bytes of UTF-16 text; a part runs from its start to before its "after".
void AddPart(TvrHighlightRuns& ARuns, Integer AByteStart, Integer AByteAfter, TvrHighlightStyle AStyle) {
  if (AByteStart < 0 || AByteAfter < 0) return;
  // Both ends are halved separately: bytes 4 to 10 become characters 2 to 5, a run of 3. Negative
  // positions mean the part is absent.
  AddRun(ARuns, AByteStart / 2, AByteAfter / 2 - AByteStart / 2, AStyle);
}

void SgmlRuns(const String& AText, TvrHighlightRuns& ARuns) {
  const Char* doc = AText.c_str();
  TvrElementExCore t;
  // The tokenizer works on the NUL-terminated buffer, so p points into the same text as doc and
  // positions are measured from doc.
  TvrSgmlDocReader::InitOnceInDocStr(doc, t);
  for (const Char* p = doc; *p;) {
    TvrSgmlDocReader::SearchInDocStr_ForElementEx__Any(doc, p, t, {});
    // The loop stops when no further tag is found or the tag pointer fails to move past p, so it
    // cannot stay on one spot.
    if (t.TagPosStart < 0 || !t.TagCharPtr || t.TagCharPtr <= p) break;
    p = t.TagCharPtr;
    const TvrElementExOpenDataKind kind = t.TagResult_Kind;
    // Other kinds are skipped uncoloured, but p has already moved past them.
    if (kind != odkTagStart && kind != odkTagEnd && kind != odkDocType && kind != odkDocChar &&
        kind != odkComment)
      continue;
    const auto& open = t.ElementExOpenData;
    // The opening part is coloured for every kind kept.
    AddPart(ARuns, open.OpePosStart, open.OpePosAfter, hsSgmlTagPart);
    if (kind == odkComment) {
      const auto& com = t.ElementExCommentData;
      AddPart(ARuns, com.ComPosStart, com.ComPosAfter, hsSgmlComment);
    }
    if (kind == odkTagStart || kind == odkTagEnd || kind == odkDocType) {
      const auto& name = t.ElementExNameData;
      AddPart(ARuns, name.NamPosStart, name.NamPosAfter, hsSgmlElementName);
    }
    if (kind == odkDocType) {
      const auto& dt = t.ElementExDocTypeData;
      // The document type body uses the comment style.
      AddPart(ARuns, dt.DtPosStart, dt.DtPosAfter, hsSgmlComment);
    }
    if (kind == odkTagStart) {
      for (const auto& a : t.ElementExAttrData.ResultItemArray) {
        AddPart(ARuns, a.AttKeyPosStart, a.AttKeyPosAfter, hsSgmlAttrName);
        AddPart(ARuns, a.AttValPosStart, a.AttValPosAfter, hsSgmlAttrValue);
      }
    }
    const auto& close = t.ElementExCloseData;
    // The closing part is coloured only for a normal or end close.
    if (t.TagResult_Close && (close.CloKind == cdkTagNormal || close.CloKind == cdkTagEnd))
      AddPart(ARuns, close.CloPosStart, close.CloPosAfter, hsSgmlTagPart);
  }
}

}  // namespace

TvrHighlightRuns RichEdit_HighlightRuns(const String& AText, TvrHighlightMode AMode, bool AKeepFormatting) {
  // Run positions count characters in the text as PlainText_ToControlText gives it.
  const String text = PlainText_ToControlText(AText);
  TvrHighlightRuns runs;
  switch (AMode) {
    case hmPlain:
      // For empty text, AddRun drops this run, so no runs result.
      AddRun(runs, 0, Integer(text.size()), hsPlain);
      break;
    case hmIni:
      IniRuns(text, runs);
      break;
    case hmSgml:
      // Without kept formatting, a reset run over the whole text comes first, so the SGML runs
      // after it are merged over plain black.
      if (!AKeepFormatting) AddRun(runs, 0, Integer(text.size()), hsSgmlReset);
      SgmlRuns(text, runs);
      break;
    case hmHeadings:
      HeadingRuns(text, runs);
      break;
  }
  return runs;
}

QTextCharFormat RichEdit_HighlightFormat(TvrHighlightStyle AStyle) {
  static const QColor kBlack(0, 0, 0), kBlue(0, 0, 255), kNavy(0, 0, 128), kGreen(0, 128, 0),
      kGray(128, 128, 128), kMaroon(128, 0, 0);
  QColor colour = kBlack;
  bool bold = false;
  switch (AStyle) {
    case hsPlain:
    case hsIniKey:
    case hsSgmlReset:
      break;
    case hsHeading:
      colour = kBlue, bold = true;
      break;
    case hsIniSection:
      colour = kNavy, bold = true;
      break;
    case hsIniComment:
    case hsSgmlComment:
      colour = kGreen;
      break;
    case hsIniValue:
    case hsSgmlElementName:
      colour = kBlue;
      break;
    case hsSgmlTagPart:
      colour = kGray, bold = true;
      break;
    case hsSgmlAttrName:
      colour = kNavy;
      break;
    case hsSgmlAttrValue:
      colour = kMaroon;
      break;
  }
  // Each style sets colour, weight and italic; only plain and reset clear the underline, and only
  // plain sets 11 points. Properties left unset survive mergeCharFormat, so an existing underline
  // stays under an SGML tag, for example.
  QTextCharFormat f;
  f.setForeground(colour);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(false);
  if (AStyle == hsPlain || AStyle == hsSgmlReset) f.setFontUnderline(false);
  if (AStyle == hsPlain) f.setFontPointSize(11);
  return f;
}

Integer RichEdit_GutterWidth(bool ALineNumbers, Integer ALineCount, const QFontMetrics& AMetrics) {
  // 20 pixels without numbers; with numbers, the advance of the line count's digits plus 20, so
  // 1234 lines give the width of 1234 plus 20. Shown numbers start at 0, so the last one never has
  // more digits than the count.
  if (!ALineNumbers) return 20;
  return AMetrics.horizontalAdvance(QString::number(ALineCount)) + 20;
}

// The strip left of the text; the rich edit paints it.
class TvrRichEditGutter : public QWidget {
 public:
  // A child of the edit, so it moves and is destroyed along with it.
  explicit TvrRichEditGutter(TvrRichEdit* AEdit) : QWidget(AEdit), FEdit(AEdit) {}

 protected:
  void paintEvent(QPaintEvent* AEvent) override { FEdit->PaintGutter(AEvent); }

 private:
  TvrRichEdit* FEdit;
};

// The gutter stays hidden until CalcGutter decides to show it.
TvrRichEdit::TvrRichEdit(QWidget* AParent) : QPlainTextEdit(AParent), FGutter(new TvrRichEditGutter(this)) {
  FGutter->hide();
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this](int ACount) {
    // Recalculates only when the count differs from the one CalcGutter last stored.
    if (ACount != FGutterLineCount) GutterNeedsCalc();
  });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& ARect, int ADy) {
    if (!HasGutter()) return;
    // A non-zero dy means the view scrolled, so the whole gutter is repainted; otherwise only the
    // band of the updated rectangle is.
    if (ADy != 0)
      FGutter->update();
    else
      FGutter->update(0, ARect.y(), FGutter->width(), ARect.height());
  });
}

TvrRichEdit::~TvrRichEdit() = default;

String TvrRichEdit::Text() const { return PlainText_Get(*this); }

void TvrRichEdit::SetText(const String& AText) { PlainText_Set(*this, AText); }

void TvrRichEdit::SetDrawGutterLineNumbers(bool AValue) {
  // Width and visibility depend on both flags, so every change recalculates the gutter.
  FDrawGutterLineNumbers = AValue;
  GutterNeedsCalc();
}

void TvrRichEdit::SetDrawGutterSectionRanges(bool AValue) {
  FDrawGutterSectionRanges = AValue;
  GutterNeedsCalc();
}

Integer TvrRichEdit::GetCaretLine() const { return PlainText_CaretLine(*this); }

Integer TvrRichEdit::GetCaretColumn() const { return PlainText_CaretColumn(*this); }

Integer TvrRichEdit::GetAutoSizeHeight() const {
  // Sample height times block count: 15 pixels and 3 lines give 45. Frame and margins are not
  // included.
  return fontMetrics().boundingRect(kAutoSizeSample).height() * document()->blockCount();
}

void TvrRichEdit::Highlight(TvrHighlightMode AMode, bool AKeepFormatting) {
  // Runs are computed from the control's own text, so their positions match document characters.
  const TvrHighlightRuns runs = RichEdit_HighlightRuns(PlainText_GetControl(*this), AMode, AKeepFormatting);
  // Listeners see no change, and the colouring is no step the user could undo.
  const bool wasBlocked = blockSignals(true);
  QTextDocument* doc = document();
  // Switching undo off clears the document's undo stack, as Qt does; the previous setting is
  // restored afterwards.
  const bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  QTextCursor c(doc);
  c.beginEditBlock();
  // A document's last character is its closing block separator, so positions are capped just
  // before it. In an empty document this gives 0, and every run becomes an empty selection.
  const int last = std::max(0, doc->characterCount() - 1);
  for (const TvrHighlightRun& r : runs) {
    const int start = std::min(r.Start, last);
    c.setPosition(start);
    c.setPosition(std::min(start + r.Length, last), QTextCursor::KeepAnchor);
    // Merging leaves properties unset in the format untouched, and later runs override earlier
    // ones where they overlap.
    c.mergeCharFormat(RichEdit_HighlightFormat(r.Style));
  }
  // A single edit block for all runs keeps them one document change.
  c.endEditBlock();
  doc->setUndoRedoEnabled(undo);
  blockSignals(wasBlocked);
  // Signals were blocked during the edit, so the viewport is repainted explicitly.
  viewport()->update();
}

void TvrRichEdit::GutterNeedsCalc() {
  CalcGutter();
  if (HasGutter()) FGutter->update();
}

void TvrRichEdit::CalcGutter() {
  // Stored so blockCountChanged can tell whether the count really changed.
  FGutterLineCount = document()->blockCount();
  FGutterWidth =
      HasGutter() ? RichEdit_GutterWidth(FDrawGutterLineNumbers, FGutterLineCount, fontMetrics()) : 0;
  // The viewport margin reserves the gutter's width left of the text; the gutter widget sits over
  // that margin inside contentsRect.
  setViewportMargins(FGutterWidth, 0, 0, 0);
  const QRect cr = contentsRect();
  FGutter->setGeometry(cr.left(), cr.top(), FGutterWidth, cr.height());
  FGutter->setVisible(HasGutter());
}

void TvrRichEdit::PaintGutter(QPaintEvent* AEvent) {
  QPainter p(FGutter);
  // Leaves a 3-pixel strip in the base colour between the bar and the text.
  const int barWidth = std::max(0, FGutterWidth - 3);
  p.fillRect(AEvent->rect(), palette().color(QPalette::Base));
  const QRect gutter(0, 0, barWidth, FGutter->height());
  p.fillRect(gutter, palette().color(QPalette::Button));
  // A raised ridge along the right side.
  p.setPen(palette().color(QPalette::Light));
  // A light line and then a dark line on the bar's last two columns give a raised edge.
  p.drawLine(gutter.right() - 1, 0, gutter.right() - 1, gutter.bottom());
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(gutter.right(), 0, gutter.right(), gutter.bottom());

  p.setFont(font());
  const int lineHeight = fontMetrics().height();
  // The offset from contentsRect to the viewport, which moves block positions from viewport to
  // gutter coordinates.
  const int viewTop = viewport()->geometry().top() - contentsRect().top();
  struct TVisibleLine {
    int Index;
    int Top;
    bool Empty;
  };
  std::vector<TVisibleLine> lines;
  for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
    const int top = viewTop + int(blockBoundingGeometry(b).translated(contentOffset()).top());
    // Collection stops at the first block whose top lies below the gutter.
    if (top > FGutter->height()) break;
    // A block of length 1 holds only its separator, so it counts as an empty line.
    lines.push_back({b.blockNumber(), top, b.length() <= 1});
  }
  if (FDrawGutterSectionRanges) {
    // Bars are inset 5 pixels on each side.
    const QRect bars = gutter.adjusted(5, 0, -5, 0);
    for (size_t i = 0; i < lines.size();) {
      if (lines[i].Empty) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j + 1 < lines.size() && !lines[j + 1].Empty) ++j;
      p.fillRect(QRect(bars.left(), lines[i].Top, bars.width(), lines[j].Top + lineHeight - lines[i].Top),
                 palette().color(QPalette::Highlight));
      i = j + 1;
    }
  }
  if (FDrawGutterLineNumbers) {
    const QRect numbers = gutter.adjusted(10, 0, -10, 0);
    p.setPen(palette().color(QPalette::ButtonText));
    // blockNumber is zero-based, so the first line is numbered 0; TextDontClip lets numbers wider
    // than the area, which is inset 10 pixels, run past it.
    for (const TVisibleLine& l : lines)
      p.drawText(QRect(numbers.left(), l.Top, numbers.width(), lineHeight),
                 Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, QString::number(l.Index));
  }
}

void TvrRichEdit::keyPressEvent(QKeyEvent* AEvent) {
  // When PlainText_KeyInsertsHardBreak handles the key, the base editor never sees it; either way
  // the gutter is repainted, since the caret or the lines may have moved.
  if (!PlainText_KeyInsertsHardBreak(*this, *AEvent)) QPlainTextEdit::keyPressEvent(AEvent);
  if (HasGutter()) FGutter->update();
}

void TvrRichEdit::keyReleaseEvent(QKeyEvent* AEvent) {
  QPlainTextEdit::keyReleaseEvent(AEvent);
  if (HasGutter()) FGutter->update();
}

void TvrRichEdit::resizeEvent(QResizeEvent* AEvent) {
  // The base resize runs first, so contentsRect is already the new one when the gutter is laid
  // out.
  QPlainTextEdit::resizeEvent(AEvent);
  CalcGutter();
}

}  // namespace hv
