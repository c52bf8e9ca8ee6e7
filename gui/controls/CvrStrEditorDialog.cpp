/*
 * Builds the comment editor and routes every way of closing it. OK accepts. Cancel and Escape both
 * go through the overridden reject, which puts the start text back. Losing activation while shown
 * and unanswered calls the base reject instead, so the typed text stays in the editor. Every close
 * passes through done, which sets FAnswered; showEvent clears it again on each showing. The window
 * is centred on the main window only at its first showing, and only when no position was given.
 */
#include "gui/controls/CvrStrEditorDialog.h"

#include "base/UvrSysStr.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

// The flags give a top-most window with a title, system menu, minimize and close buttons.
TvrStrEditorDialog::TvrStrEditorDialog(QWidget* AOwner, Integer ALeft, Integer ATop, const String& ATitle,
                                       const String& AOK, const String& ACancel, const String& AEditorStr,
                                       const QFont& AFont)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setFont(AFont);
  setWindowTitle(ToQ(ATitle));

  FEditor = new TvrRichEdit(this);
  FEditor->setObjectName(QStringLiteral("memEditor"));
  FEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
  FEditor->setTabChangesFocus(false);
  FEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  FOK = new QPushButton(ToQ(AOK), this);
  FOK->setObjectName(QStringLiteral("btnOK"));
  // OK is the default button without being auto-default; Cancel is not auto-default either.
  // Focusing a button therefore does not move the default away from OK.
  FOK->setDefault(true);
  FOK->setAutoDefault(false);
  FCancel = new QPushButton(ToQ(ACancel), this);
  FCancel->setObjectName(QStringLiteral("btnCancel"));
  FCancel->setAutoDefault(false);
  connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel goes to this class's reject, which restores the start text; OK goes to the base accept.
  connect(FCancel, &QPushButton::clicked, this, &TvrStrEditorDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FOK);
  buttons->addWidget(FCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 4, 4);
  layout->addWidget(FEditor, 1);
  layout->addLayout(buttons);
  resize(334, 204);

  // Both coordinates must be given. For example, ALeft 10 with ATop -1 still leaves the window to
  // be centred at its first showing.
  if (ALeft != -1 && ATop != -1) {
    FPlaceCentred = false;
    move(ALeft, ATop);
  }

  // The start text is stored with CR LF breaks, the same form EditorText returns, so the two
  // compare alike.
  FStartStr = AdjustLineBreaksInStr(AEditorStr, u"\r\n");
  FEditor->SetText(FStartStr);
  // Keys are seen by the window first, wherever the focus is.
  FEditor->installEventFilter(this);
  // An unmodified Escape in any of the three watched widgets clicks Cancel. The event is consumed
  // there, so the editor never sees it.
  FOK->installEventFilter(this);
  FCancel->installEventFilter(this);
  FEditor->setFocus();
}

TvrStrEditorDialog::~TvrStrEditorDialog() = default;

String TvrStrEditorDialog::EditorText() const { return FEditor->Text(); }

void TvrStrEditorDialog::reject() {
  FEditor->SetText(FStartStr);
  QDialog::reject();
}

bool TvrStrEditorDialog::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape &&
      static_cast<QKeyEvent*>(AEvent)->modifiers() == Qt::NoModifier) {
    // Clicking sends clicked, which runs reject and restores the start text.
    FCancel->click();
    return true;
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TvrStrEditorDialog::done(int AResult) {
  // Runs for accept, for reject, and for the deactivation path alike. It marks this showing as
  // answered before the window hides and loses activation.
  FAnswered = true;
  QDialog::done(AResult);
}

bool TvrStrEditorDialog::event(QEvent* AEvent) {
  // Another window taking the focus closes the editor; what was typed stays unconfirmed. The
  // window closing after OK or Cancel loses the focus too, while it still counts as shown: that
  // answer stands.
  if (AEvent->type() == QEvent::WindowDeactivate && isVisible() && !FAnswered) {
    // The base handles the deactivation first. QDialog::reject is then called directly, bypassing
    // the override, so the result is Rejected without restoring the start text.
    const bool handled = QDialog::event(AEvent);
    QDialog::reject();
    return handled;
  }
  return QDialog::event(AEvent);
}

void TvrStrEditorDialog::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Each showing starts unanswered, so a later deactivation closes it again.
  FAnswered = false;
  if (!FPlaceCentred) return;
  // Cleared before centring, so later showings keep wherever the window was.
  FPlaceCentred = false;
  QWidget* main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  // There is no centring when no main window can be found, or when the only candidate is this
  // window itself.
  if (!main || main == this) return;
  QRect frame = frameGeometry();
  // The frame is centred on the main window's frame. For example, a main frame centred at
  // (500,400) and an own frame 340x230 give a top-left of (330,285).
  frame.moveCenter(main->frameGeometry().center());
  move(frame.topLeft());
}

}  // namespace hv
