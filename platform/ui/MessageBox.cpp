/*
 * Describes a message box as plain data (caption, text, an ordered list of buttons, and default
 * and escape indices) and shows it through a presenter held in a service slot.
 * SetMessageBoxPresenter swaps that presenter and returns the previous one. CreateMessageBox turns
 * a button set into the list and picks the default and escape buttons. TMessageBoxDialog lays out
 * icon, wrapped text and a centered button row, widens the text to fit the title, and maps Escape
 * and bare mnemonic letters to buttons. TFakeMessageBoxPresenter records boxes and replays queued
 * answers, and TFakeMessageBoxScope installs one for its own lifetime.
 */
#include "platform/ui/MessageBox.h"

#include "platform/rtl/ServiceSlot.h"
#include "platform/ui/Screens.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

QString ToQ(const String& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

struct TButtonInfo {
  const Char* Caption;
  Integer Result;
};

// The table is indexed by the TMsgDlgBtn value, so its order must follow that enum. Help maps to
// mrNone.
constexpr TButtonInfo kButtons[kMsgDlgBtnCount] = {
    {u"&Yes", mrYes},
    {u"&No", mrNo},
    {u"OK", mrOk},
    {u"Cancel", mrCancel},
    {u"&Abort", mrAbort},
    {u"&Retry", mrRetry},
    {u"&Ignore", mrIgnore},
    {u"&All", mrAll},
    {u"N&o to All", mrNoToAll},
    {u"Yes to &All", mrYesToAll},
    {u"&Help", mrNone},
};

// Gives a position in ABox.Buttons, or -1 when that kind is absent.
Integer IndexOfKind(const TMessageBox& ABox, TMsgDlgBtn AKind) {
  for (size_t i = 0; i < ABox.Buttons.size(); ++i)
    if (ABox.Buttons[i].Kind == AKind) return Integer(i);
  return -1;
}

// The first kind, in the order given, that the box has wins. For a Yes/No box the default is Yes
// (there is no OK) and the escape is No (there is no Cancel).
Integer FirstPresent(const TMessageBox& ABox, std::initializer_list<TMsgDlgBtn> AKinds) {
  for (TMsgDlgBtn k : AKinds) {
    Integer i = IndexOfKind(ABox, k);
    if (i >= 0) return i;
  }
  return -1;
}

// The screen a box shows on: the active window's, else the primary one.
QRect MessageBoxScreen() {
  if (const QWidget* active = QApplication::activeWindow()) return Screens_RectOf(active->frameGeometry());
  return Screens_PrimaryRect();
}

}  // namespace

// mtCustom gives an empty caption, which the dialog replaces with the application name.
String MsgDlgTypeCaption(TMsgDlgType AType) {
  switch (AType) {
    case mtWarning:
      return u"Warning";
    case mtError:
      return u"Error";
    case mtInformation:
      return u"Information";
    case mtConfirmation:
      return u"Confirm";
    case mtCustom:
      break;
  }
  return String();
}

String MsgDlgButtonCaption(TMsgDlgBtn AButton) {
  return AButton < kMsgDlgBtnCount ? String(kButtons[AButton].Caption) : String();
}

Integer MsgDlgButtonResult(TMsgDlgBtn AButton) {
  return AButton < kMsgDlgBtnCount ? kButtons[AButton].Result : mrNone;
}

// With no escape button the result is mrCancel, the same value reject gives.
Integer TMessageBox::EscapeResult() const {
  return EscapeButton >= 0 && size_t(EscapeButton) < Buttons.size() ? Buttons[EscapeButton].ModalResult
                                                                    : mrCancel;
}

Integer TMessageBox::DefaultResult() const {
  return DefaultButton >= 0 && size_t(DefaultButton) < Buttons.size() ? Buttons[DefaultButton].ModalResult
                                                                      : mrNone;
}

TMessageBox CreateMessageBox(const String& AText, TMsgDlgType AType, TMsgDlgButtons AButtons,
                             Integer AHelpCtx) {
  TMessageBox box;
  box.Caption = MsgDlgTypeCaption(AType);
  box.Text = AText;
  box.Kind = AType;
  box.HelpContext = AHelpCtx;
  // Buttons follow the enum order, not the caller's: OK|Cancel always shows OK first.
  for (int b = 0; b < kMsgDlgBtnCount; ++b) {
    auto kind = TMsgDlgBtn(b);
    if (AButtons & MsgDlgButtonBit(kind))
      box.Buttons.push_back({kind, kButtons[b].Caption, kButtons[b].Result});
  }
  box.DefaultButton = FirstPresent(box, {mbOK, mbYes, mbRetry});
  // For Abort/Retry/Ignore the default is Retry and there is no escape button. EscapeResult then
  // gives mrCancel, and so does the dialog's Escape key through reject.
  box.EscapeButton = FirstPresent(box, {mbCancel, mbNo, mbOK});
  return box;
}

// A kind that is not on the box leaves the default unchanged.
void MessageBox_SetDefaultButton(TMessageBox& ABox, TMsgDlgBtn AButton) {
  const Integer index = IndexOfKind(ABox, AButton);
  if (index >= 0) ABox.DefaultButton = index;
}

IMessageBoxPresenter& MessageBoxPresenter() {
  return *ServiceSlot<IMessageBoxPresenter, TQtMessageBoxPresenter>();
}

std::unique_ptr<IMessageBoxPresenter> SetMessageBoxPresenter(
    std::unique_ptr<IMessageBoxPresenter> APresenter) {
  return ReplaceService<IMessageBoxPresenter, TQtMessageBoxPresenter>(std::move(APresenter));
}

// --- Qt ------------------------------------------------------------------------------------------

namespace {

// Text is laid out at fractional widths; a width rounded to the nearest pixel can be a fraction
// short of the text and wrap its last word, so this rounds up.
int WholeTextWidth(const QFont& AFont, const QString& AText) {
  return int(std::ceil(QFontMetricsF(AFont).horizontalAdvance(AText)));
}

}  // namespace

// The widest line sets the natural width, capped by kMessageBoxLineChars average characters and by
// two thirds of the screen. A 300 px message on a 1920 px screen stays 300 if the readable cap is
// larger. With a screen width of 0 or less, only the readable cap applies.
int MessageBox_TextWidth(const QString& AText, const QFont& AFont, int AScreenWidth) {
  int natural = 0;
  for (const QString& line : AText.split(QLatin1Char('\n')))
    natural = std::max(natural, WholeTextWidth(AFont, line));
  const int readable = QFontMetrics(AFont).averageCharWidth() * kMessageBoxLineChars;
  const int share = AScreenWidth > 0 ? AScreenWidth * 2 / 3 : readable;
  return std::min(natural, std::min(readable, share));
}

// Room is kept for kMessageBoxTitleBarButtons square title-bar buttons, each as wide as the title
// bar is high.
int MessageBox_TitleWidth(const QString& ATitle, const QWidget& ABox) {
  // Window managers tend to draw titles in bold; the bold face is never narrower.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const int bar = ABox.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ABox);
  return WholeTextWidth(font, ATitle) + kMessageBoxTitleBarButtons * bar;
}

// exec returns the value given to done, so each button's ModalResult comes back here.
Integer TQtMessageBoxPresenter::Show(const TMessageBox& ABox) {
  TMessageBoxDialog dialog(ABox);
  return Integer(dialog.exec());
}

TMessageBoxDialog::TMessageBoxDialog(const TMessageBox& ABox, QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(ABox.Caption.empty() ? QApplication::applicationName() : ToQ(ABox.Caption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* body = new QHBoxLayout;
  QStyle::StandardPixmap icon{};
  bool hasIcon = true;
  switch (ABox.Kind) {
    case mtWarning:
      icon = QStyle::SP_MessageBoxWarning;
      break;
    case mtError:
      icon = QStyle::SP_MessageBoxCritical;
      break;
    case mtInformation:
      icon = QStyle::SP_MessageBoxInformation;
      break;
    case mtConfirmation:
      icon = QStyle::SP_MessageBoxQuestion;
      break;
    case mtCustom:
      hasIcon = false;
      break;
  }
  if (hasIcon) {
    auto* iconLabel = new QLabel(this);
    int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(extent, extent));
    iconLabel->setAlignment(Qt::AlignTop);
    body->addWidget(iconLabel);
  }
  // The message is the caller's text, never markup.
  auto* text = new QLabel(this);
  text->setTextFormat(Qt::PlainText);
  text->setText(ToQ(ABox.Text));
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The minimum width makes word wrap start only beyond the computed width.
  text->setMinimumWidth(MessageBox_TextWidth(ToQ(ABox.Text), text->font(), MessageBoxScreen().width()));
  body->addWidget(text, 1);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (size_t i = 0; i < ABox.Buttons.size(); ++i) {
    const TMessageBoxButton& b = ABox.Buttons[i];
    auto* button = new QPushButton(ToQ(b.Caption), this);
    // With autoDefault, Enter presses whichever button has focus.
    button->setAutoDefault(true);
    Integer result = b.ModalResult;
    // Help has no result: there is no help file to show, and it never closes the box.
    if (result != mrNone) connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    if (Integer(i) == ABox.DefaultButton) button->setDefault(true);
    if (Integer(i) == ABox.EscapeButton) FEscapeButton = button;
    row->addWidget(button);
    FButtons.push_back(button);
  }
  row->addStretch(1);

  auto* main = new QVBoxLayout(this);
  main->addLayout(body);
  main->addLayout(row);
  // The dialog is fixed to its layout's size and cannot be resized.
  main->setSizeConstraint(QLayout::SetFixedSize);
  // The window manager draws the title; a box narrower than it needs would cut it.
  const int titleShortBy = MessageBox_TitleWidth(windowTitle(), *this) - main->totalMinimumSize().width();
  if (titleShortBy > 0) text->setMinimumWidth(text->minimumWidth() + titleShortBy);

  // Focus goes to the default button so that Enter presses it at once.
  if (ABox.DefaultButton >= 0 && size_t(ABox.DefaultButton) < FButtons.size())
    FButtons[ABox.DefaultButton]->setFocus();
}

TMessageBoxDialog::~TMessageBoxDialog() = default;

void TMessageBoxDialog::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Centers the frame, not just the client area, on the available area. If the frame center is at
  // (500,300) and the area center at (960,520), the box moves by (460,220).
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  QRect frame = frameGeometry();
  move(area.center() - frame.center() + pos());
}

// The title-bar close button and an Escape with no escape button both end with mrCancel.
void TMessageBoxDialog::reject() { done(mrCancel); }

void TMessageBoxDialog::keyPressEvent(QKeyEvent* AEvent) {
  // Escape with no modifiers presses the escape button; without one, QDialog handles it and ends
  // in reject.
  if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier && FEscapeButton) {
    FEscapeButton->click();
    return;
  }
  // As in the system's own message boxes, the underlined letter alone presses its button.
  if (AEvent->modifiers() == Qt::NoModifier) {
    for (QPushButton* button : FButtons) {
      // "&Yes" gives Y; "OK" and "Cancel" have no mnemonic. When two captions share a letter, as
      // "&All" and "Yes to &All" do, the first in button order wins.
      const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
      if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(AEvent->key())) {
        button->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(AEvent);
}

// --- Fake ----------------------------------------------------------------------------------------

Integer TFakeMessageBoxPresenter::Show(const TMessageBox& ABox) {
  // Every box is recorded, even once the answers have run out, and an empty queue answers mrCancel
  // as if the box were closed.
  FShown.push_back(ABox);
  if (FAnswers.empty()) return mrCancel;
  TMessageBoxAnswer a = FAnswers.front();
  FAnswers.pop_front();
  switch (a.Action) {
    case TMessageBoxAnswer::Press:
      for (const TMessageBoxButton& b : ABox.Buttons)
        if (b.Kind == a.Button) return b.ModalResult;
      // Pressing a kind that is not on the box gives mrNone.
      return mrNone;
    case TMessageBoxAnswer::Enter:
      return ABox.DefaultResult();
    case TMessageBoxAnswer::Escape:
      return ABox.EscapeResult();
    case TMessageBoxAnswer::Close:
      break;
  }
  return mrCancel;
}

// FFake lets a test inspect the fake while the slot owns it. It stays valid only as long as this
// scope holds the fake installed.
TFakeMessageBoxScope::TFakeMessageBoxScope() {
  auto fake = std::make_unique<TFakeMessageBoxPresenter>();
  FFake = fake.get();
  FPrevious = SetMessageBoxPresenter(std::move(fake));
}

// Puts back the presenter that was installed before the scope began.
TFakeMessageBoxScope::~TFakeMessageBoxScope() { SetMessageBoxPresenter(std::move(FPrevious)); }

}  // namespace hv
