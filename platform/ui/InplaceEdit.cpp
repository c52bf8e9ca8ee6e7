/*
 * A cell editor placed in a TStringGrid's viewport. It holds either a one-line QLineEdit or a
 * wrapping QPlainTextEdit, rebuilt by RecreateWnd, plus a tool button for the ellipsis and
 * pick-list styles. UpdateContents loads the grid's current cell, and from then on typed changes
 * are written back through SetEditText; text that the editor sets itself is held back by
 * FSettingText. An event filter on the field passes navigation keys, Escape and focus loss to the
 * grid and drives the pick list, a popup list without a parent.
 */
#include "platform/ui/InplaceEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextOption>
#include <QToolButton>

namespace hv {

namespace {

QString ToQ(const String& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// The editor shows bare line feeds and hands out CR LF, as every text control of the program does.
QString ToDisplay(const String& s) {
  // CR LF is replaced first so that it becomes a single line feed: "a\r\nb\rc" becomes "a\nb\nc".
  QString q = ToQ(s);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar(u'\r'), QChar(u'\n'));
  return q;
}

String FromDisplay(QString q) {
  // Every line feed goes back to CR LF: "a\nb" becomes "a\r\nb".
  q.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  return q.toStdU16String();
}

}  // namespace

TInplaceEdit::TInplaceEdit(TStringGrid* AGrid) : QWidget(AGrid->viewport()), FGrid(AGrid) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  FButton = new QToolButton(this);
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->hide();
  connect(FButton, &QToolButton::clicked, this, [this] { ClickButton(); });
  RecreateWnd();
}

// The popup list has no parent, so the editor deletes it by hand.
TInplaceEdit::~TInplaceEdit() { delete FList; }

QWidget* TInplaceEdit::Field() const { return FMemo ? static_cast<QWidget*>(FMemo) : FLine; }

void TInplaceEdit::RecreateWnd() {
  // Read from the old field before it is deleted, so the new field starts with the same text.
  const String text = Text();
  // The focus stays with the editor: deleting the focused field would leave the window without one.
  const bool hadFocus = Field() && Field()->hasFocus();
  delete FLine;
  delete FMemo;
  FLine = nullptr;
  FMemo = nullptr;
  QWidget* field;
  if (WantMultiLine()) {
    FMemo = new QPlainTextEdit(this);
    FMemo->setFrameShape(QFrame::NoFrame);
    // As near to the cell's edges as the grid draws a text: the lines break where the row was
    // measured for them, and a row sized to the text shows every line while it is typed.
    FMemo->document()->setDocumentMargin(2);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A bar would cover most of a one-line row; the text scrolls to the cursor without one.
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption opt = FMemo->document()->defaultTextOption();
    opt.setAlignment(TextAlignment());
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    FMemo->document()->setDefaultTextOption(opt);
    FMemo->setReadOnly(FReadOnly);
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
    field = FMemo;
  } else {
    FLine = new QLineEdit(this);
    FLine->setFrame(false);
    FLine->setAlignment(TextAlignment() | Qt::AlignVCenter);
    FLine->setReadOnly(FReadOnly);
    // Only the one-line field can hide its text; a non-zero FPasswordChar turns on Password echo.
    FLine->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
    connect(FLine, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    field = FLine;
  }
  field->installEventFilter(this);
  setFocusProxy(field);
  // The restored text must not be written back to the grid as if it were typed.
  FSettingText = true;
  SetText(text);
  FSettingText = false;
  LayoutChildren();
  field->show();
  if (hadFocus) field->setFocus();
}

String TInplaceEdit::Text() const {
  if (FMemo) return FromDisplay(FMemo->toPlainText());
  if (FLine) return FLine->text().toStdU16String();
  return {};
}

void TInplaceEdit::SetText(const String& AText) {
  // The previous flag is restored rather than cleared, so a call made while RecreateWnd has the
  // flag set leaves it set.
  const bool was = FSettingText;
  FSettingText = true;
  if (FMemo) {
    FMemo->setPlainText(ToDisplay(AText));
    // Typing goes on after the text, as it does in the one-line field.
    FMemo->moveCursor(QTextCursor::End);
  } else if (FLine) {
    FLine->setText(ToQ(AText));
  }
  FSettingText = was;
}

void TInplaceEdit::SelectAll() {
  if (FMemo)
    FMemo->selectAll();
  else if (FLine)
    FLine->selectAll();
}

void TInplaceEdit::SetReadOnly(bool AValue) {
  FReadOnly = AValue;
  if (FMemo) FMemo->setReadOnly(AValue);
  if (FLine) FLine->setReadOnly(AValue);
}

void TInplaceEdit::SetPasswordChar(Char AValue) {
  FPasswordChar = AValue;
  if (FLine) FLine->setEchoMode(AValue ? QLineEdit::Password : QLineEdit::Normal);
}

void TInplaceEdit::SetEditStyle(TEditStyle AValue) {
  if (AValue == FEditStyle) return;
  FEditStyle = AValue;
  // Leaving the pick-list style closes an open list without taking its entry.
  if (AValue != TEditStyle::esPickList) CloseUp(false);
  FButton->setText(AValue == TEditStyle::esEllipsis ? QStringLiteral("\u2026") : QString());
  FButton->setArrowType(AValue == TEditStyle::esPickList ? Qt::DownArrow : Qt::NoArrow);
  FButton->setVisible(AValue != TEditStyle::esSimple);
  LayoutChildren();
}

void TInplaceEdit::LayoutChildren() {
  // The button is three quarters of the height, at least 16 and at most the width: height 24 gives
  // 18, height 20 gives 16, and width 10 gives 10.
  const int bw = FEditStyle == TEditStyle::esSimple ? 0 : std::min(width(), std::max(16, height() * 3 / 4));
  if (QWidget* f = Field()) f->setGeometry(0, 0, std::max(0, width() - bw), height());
  FButton->setGeometry(width() - bw, 0, bw, height());
}

void TInplaceEdit::resizeEvent(QResizeEvent*) { LayoutChildren(); }

void TInplaceEdit::focusInEvent(QFocusEvent*) {
  if (QWidget* f = Field()) f->setFocus();
}

void TInplaceEdit::TextChanged() {
  if (FSettingText || FCol < 0 || FRow < 0) return;
  FGrid->SetEditText(FCol, FRow, Text());
}

void TInplaceEdit::UpdateContents() {
  FCol = FGrid->Col();
  FRow = FGrid->Row();
  SetEditStyle(FGrid->GetEditStyle(FCol, FRow));
  // Kept so that Escape can put the cell back as it was.
  FOriginalText = FGrid->GetEditText(FCol, FRow);
  SetText(FOriginalText);
}

int TInplaceEdit::ItemHeight() const {
  if (FList && FList->count() > 0) return std::max(1, FList->sizeHintForRow(0));
  return fontMetrics().height() + 2;
}

bool TInplaceEdit::ListVisible() const { return FList && FList->isVisible(); }

void TInplaceEdit::DropDown() {
  if (FEditStyle != TEditStyle::esPickList || ListVisible()) return;
  if (!FList) {
    FList = new QListWidget();
    FList->setWindowFlags(Qt::Popup);
    FList->setFocusPolicy(Qt::NoFocus);
    FList->setFont(font());
    connect(FList, &QListWidget::itemClicked, this, [this] { CloseUp(true); });
  }
  FList->clear();
  FList->addItems(FPickItems);
  // Preselects the entry equal to the current text, if there is one.
  const QList<QListWidgetItem*> same = FList->findItems(ToQ(Text()), Qt::MatchExactly);
  if (!same.isEmpty()) FList->setCurrentItem(same.first());
  // Clamped to the item count and to at least one row: 8 drop-down rows with 3 items give 3, and
  // with no items give 1.
  const int rows = std::max(1, std::min(FDropDownRows, int(FPickItems.size())));
  const int h = rows * ItemHeight() + 2 * FList->frameWidth();
  FList->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(width(), h)));
  FList->show();
}

void TInplaceEdit::CloseUp(bool AAccept) {
  if (!ListVisible()) return;
  FList->hide();
  if (AAccept && FList->currentItem() && !FReadOnly) {
    SetText(FList->currentItem()->text().toStdU16String());
    // Written to the grid here because SetText suppresses TextChanged.
    FGrid->SetEditText(FCol, FRow, Text());
  }
  if (QWidget* f = Field()) f->setFocus();
}

void TInplaceEdit::ClickButton() {
  if (FEditStyle == TEditStyle::esEllipsis) {
    if (OnEditButtonClick) OnEditButtonClick(FGrid);
  } else if (FEditStyle == TEditStyle::esPickList) {
    if (ListVisible())
      CloseUp(false);
    else
      DropDown();
  }
}

bool TInplaceEdit::eventFilter(QObject* watched, QEvent* event) {
  // The grid is told, but the event still goes on to the field.
  if (event->type() == QEvent::FocusOut && watched == Field()) {
    FGrid->FocusLeft();
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress || watched != Field()) return QWidget::eventFilter(watched, event);
  auto* ke = static_cast<QKeyEvent*>(event);
  const int key = ke->key();
  const Qt::KeyboardModifiers mods = ke->modifiers();
  if (ListVisible()) {
    // With no current row (-1), Down selects row 0; Up at row 0 stays at 0.
    const int row = FList->currentRow();
    switch (key) {
      case Qt::Key_Up: FList->setCurrentRow(std::max(0, row - 1)); return true;
      case Qt::Key_Down: FList->setCurrentRow(std::min(FList->count() - 1, row + 1)); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter: CloseUp(true); return true;
      case Qt::Key_Escape: CloseUp(false); return true;
      default: break;
    }
  }
  // Alt+Down and Alt+Return are consumed in every style, even where they do nothing.
  if ((key == Qt::Key_Down && (mods & Qt::AltModifier)) || (key == Qt::Key_Return && (mods & Qt::AltModifier))) {
    if (FEditStyle == TEditStyle::esPickList) DropDown();
    if (FEditStyle == TEditStyle::esEllipsis) ClickButton();
    return true;
  }
  switch (key) {
    case Qt::Key_Escape:
      // Field and grid get the original text back before the grid learns that the edit was
      // cancelled.
      SetText(FOriginalText);
      FGrid->SetEditText(FCol, FRow, FOriginalText);
      FGrid->EditorCancelled();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Ctrl+Enter breaks the line in a multi-line cell; Enter alone ends the edit.
      if (FMemo && (mods & Qt::ControlModifier) && !FReadOnly) {
        FMemo->insertPlainText(QStringLiteral("\n"));
        return true;
      }
      [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      FGrid->EditorKeyPressed(ke);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // At the edge of the text the arrow leaves the cell; a cell entered with its whole text
      // selected counts as being at either edge.
      if (FLine && (FLine->selectedText() == FLine->text() ||
                    (!FLine->hasSelectedText() &&
                     FLine->cursorPosition() == (key == Qt::Key_Left ? 0 : FLine->text().size())))) {
        FGrid->EditorKeyPressed(ke);
        return true;
      }
      // Otherwise the arrow moves the cursor inside the text; the multi-line field never passes
      // Left or Right to the grid.
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace hv
