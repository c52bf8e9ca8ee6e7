#pragma once
// The memo: a multi-line plain text editor with inner text margins, scroll bars that appear once
// the text needs them, and the caret's line and column for status bars. Its text goes in and out
// with CR LF line breaks.

#include "gui/controls/UvrComponents.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/ui/StringGrid.h"

#include <QPlainTextEdit>

namespace hv {

// The scroll bars a text needs: a vertical one when the wrapped text is taller than the text
// area, a horizontal one when it is wider (a word longer than a line).
TScrollStyle ChooseScrollBars(Integer ATextWidth, Integer ATextHeight, Integer AAreaWidth,
                              Integer AAreaHeight);

class TvrMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TvrMemo(QWidget* AParent = nullptr);
  ~TvrMemo() override;

  String Text() const;
  void SetText(const String& AText);

  const TvrSizeDirections& TextMargins() const { return FTextMargins; }
  void SetTextMargins(const TvrSizeDirections& AValue);
  bool AutoScrollBars() const { return FAutoScrollBars; }
  // Writing it (even the same value) starts over: with true the scroll bars are taken away and
  // chosen again.
  void SetAutoScrollBars(bool AValue);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AValue);

  // 0-based; -1 until first computed (after a key or a text change while the memo has a parent).
  Integer CaretLine() const { return FCaretLine; }
  Integer CaretColumn() const { return FCaretColumn; }

  void UpdateTextMarginsAndScrollBars();

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void UpdateCaretPos();
  void ApplyTextMargins();
  void ChooseAutoScrollBars();

  bool FFirstPaint = true;
  Integer FOwnResizeCount = 0;
  Integer FCaretColumn = -1;
  Integer FCaretLine = -1;
  TvrSizeDirections FTextMargins;
  bool FAutoScrollBars = true;
  TScrollStyle FScrollBars = TScrollStyle::ssNone;
};

}  // namespace hv
