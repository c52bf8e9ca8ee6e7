/*
 * Implements the memo. Scroll bars are either set by the caller or, with AutoScrollBars and no
 * bars shown, chosen by measuring the wrapped text against the viewport less the document margin.
 * Margins and bars are worked out again on the first paint and on each resize that the memo did
 * not cause itself. A counter raised by TOwnResize covers the memo's own policy and margin
 * changes, so resizeEvent does not start the update again from inside it. The caret's line and
 * column are refreshed on text and cursor changes and around every key.
 */
#include "gui/controls/CvrMemo.h"

#include "platform/ui/PlainTextAccess.h"
#include "platform/ui/QtText.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace hv {

namespace {

// Raises the counter for its scope, so that the memo's own layout changes are not taken for
// resizes from outside.
class TOwnResize {
 public:
  // Guards nest. SetScrollBars called from UpdateTextMarginsAndScrollBars raises the count to 2,
  // and the count only falls back to 0 when the outer scope ends.
  explicit TOwnResize(Integer& ACounter) : FCounter(ACounter) { ++FCounter; }
  ~TOwnResize() { --FCounter; }
  TOwnResize(const TOwnResize&) = delete;
  TOwnResize& operator=(const TOwnResize&) = delete;

 private:
  Integer& FCounter;
};

}  // namespace

// A dimension fits when it is at most the area's. For example, text 200x500 in an area 280x400
// fits across but not down, so the answer is ssVertical; text 300x500 in the same area fits
// neither way, so the answer is ssBoth.
TScrollStyle ChooseScrollBars(Integer ATextWidth, Integer ATextHeight, Integer AAreaWidth,
                              Integer AAreaHeight) {
  const bool fitsV = ATextHeight <= AAreaHeight;
  const bool fitsH = ATextWidth <= AAreaWidth;
  if (fitsV && fitsH) return TScrollStyle::ssNone;
  if (fitsH) return TScrollStyle::ssVertical;
  if (fitsV) return TScrollStyle::ssHorizontal;
  return TScrollStyle::ssBoth;
}

TvrMemo::TvrMemo(QWidget* AParent) : QPlainTextEdit(AParent) {
  // The memo starts without bars. The automatic choice waits for the first paint, when the widget
  // has its real size.
  SetScrollBars(TScrollStyle::ssNone);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { UpdateCaretPos(); });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateCaretPos(); });
}

TvrMemo::~TvrMemo() = default;

String TvrMemo::Text() const { return PlainText_Get(*this); }

void TvrMemo::SetText(const String& AText) { PlainText_Set(*this, AText); }

void TvrMemo::SetTextMargins(const TvrSizeDirections& AValue) {
  FTextMargins = AValue;
  UpdateTextMarginsAndScrollBars();
}

// False only stores the flag and leaves the bars as they are. True clears the bars so that
// ChooseAutoScrollBars, which acts only on ssNone, measures again.
void TvrMemo::SetAutoScrollBars(bool AValue) {
  FAutoScrollBars = AValue;
  if (!AValue) return;
  SetScrollBars(TScrollStyle::ssNone);
  UpdateTextMarginsAndScrollBars();
}

void TvrMemo::SetScrollBars(TScrollStyle AValue) {
  TOwnResize guard(FOwnResizeCount);
  FScrollBars = AValue;
  const bool h = AValue == TScrollStyle::ssHorizontal || AValue == TScrollStyle::ssBoth;
  const bool v = AValue == TScrollStyle::ssVertical || AValue == TScrollStyle::ssBoth;
  // Policies are always on or always off, never as-needed: the memo makes the decision itself
  // rather than Qt.
  setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TvrMemo::UpdateTextMarginsAndScrollBars() {
  TOwnResize guard(FOwnResizeCount);
  // Margins go in before measuring, since the measured area is the viewport they shrink. They are
  // applied again after the bars may have changed the viewport's layout.
  ApplyTextMargins();
  ChooseAutoScrollBars();
  ApplyTextMargins();
}

void TvrMemo::ApplyTextMargins() {
  // Without a parent the stored margins are not applied yet; the first paint applies them.
  if (!parentWidget()) return;
  setViewportMargins(FTextMargins.Left, FTextMargins.Top, FTextMargins.Right, FTextMargins.Bottom);
}

void TvrMemo::ChooseAutoScrollBars() {
  // Once bars are shown they stay until SetScrollBars(ssNone) or SetAutoScrollBars(true) clears
  // them. Switching NoWrap to widget-width wrapping makes the editor break lines the same way the
  // measurement below does.
  if (!FAutoScrollBars || FScrollBars != TScrollStyle::ssNone) return;
  if (lineWrapMode() == NoWrap) setLineWrapMode(WidgetWidth);
  // Lines break between words only, so a word longer than a line needs the horizontal bar.
  setWordWrapMode(QTextOption::WordWrap);
  const QSize area = viewport()->size();
  const int margin = int(document()->documentMargin());
  // The text area is the viewport less the document margin on each side, never negative. For
  // example, a 200x100 viewport with a margin of 4 gives 192x92.
  const QRect textArea(0, 0, std::max(0, area.width() - 2 * margin), std::max(0, area.height() - 2 * margin));
  // The measuring rectangle has the area's width but an almost unbounded height, so the measured
  // height is the full height of the wrapped text.
  const QRect measured =
      fontMetrics().boundingRect(QRect(textArea.topLeft(), QSize(textArea.width(), INT_MAX / 2)),
                                 Qt::TextWordWrap | Qt::TextExpandTabs, ToQ(PlainText_GetControl(*this)));
  const TScrollStyle wanted =
      ChooseScrollBars(measured.width(), measured.height(), textArea.width(), textArea.height());
  // SetScrollBars is called only when the choice differs, which avoids a policy change and the
  // viewport resize it brings.
  if (wanted != FScrollBars) SetScrollBars(wanted);
}

void TvrMemo::UpdateCaretPos() {
  // Without a parent the caret stays at -1.
  if (!parentWidget()) return;
  FCaretLine = PlainText_CaretLine(*this);
  FCaretColumn = PlainText_CaretColumn(*this);
}

void TvrMemo::keyPressEvent(QKeyEvent* AEvent) {
  // On press the position is taken before the key acts; on release it is taken again after. When
  // the hard-break check reports the key as handled, the base editor never sees it.
  UpdateCaretPos();
  if (PlainText_KeyInsertsHardBreak(*this, *AEvent)) return;
  QPlainTextEdit::keyPressEvent(AEvent);
}

void TvrMemo::keyReleaseEvent(QKeyEvent* AEvent) {
  UpdateCaretPos();
  QPlainTextEdit::keyReleaseEvent(AEvent);
}

void TvrMemo::paintEvent(QPaintEvent* AEvent) {
  QPlainTextEdit::paintEvent(AEvent);
  // Runs only once, on the first paint, when the widget is laid out and parented.
  if (!FFirstPaint) return;
  FFirstPaint = false;
  UpdateTextMarginsAndScrollBars();
}

void TvrMemo::resizeEvent(QResizeEvent* AEvent) {
  QPlainTextEdit::resizeEvent(AEvent);
  // A count of 0 means the resize came from outside, so the margins and bars are worked out again.
  if (FOwnResizeCount == 0) UpdateTextMarginsAndScrollBars();
}

}  // namespace hv
