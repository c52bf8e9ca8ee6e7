/*
 * Tests message boxes at three levels. First, how CreateMessageBox turns a button set and a
 * message type into ordered buttons, captions, modal results and the indices Enter and Escape
 * press. Second, a fake presenter that answers each Show from a queue and records every box it is
 * given. Third, the Qt presenter's real dialog. Dialog tests arm a zero-delay timer with
 * OnModalBox before calling Show, so the inspection runs inside Show's modal loop and must close
 * the dialog or press a key, or Show never returns.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/QtText.h"
#include "platform/ui/Screens.h"
#include "tests/support/ServiceSwap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace hv {
namespace {

// One expected layout per button set: the button kinds in shown order, and the kinds Enter and
// Escape press, held as int so -1 can stand for no button.
struct SetCase {
  TMsgDlgButtons Set;
  std::vector<TMsgDlgBtn> Order;
  int Default;  // the button Enter presses
  int Escape;   // the button Escape presses; -1: Escape closes the box
};

// Turns a button index into its kind; a negative index, which EscapeButton holds when no button
// answers Escape, gives -1 to match SetCase::Escape.
int KindAt(const TMessageBox& ABox, Integer AIndex) { return AIndex < 0 ? -1 : ABox.Buttons[AIndex].Kind; }

TEST(MessageBox, ButtonSetsKeepTheirOrderDefaultAndEscapeButtons) {
  const SetCase cases[] = {
      {mbsOK, {mbOK}, mbOK, mbOK},
      {mbsYesNo, {mbYes, mbNo}, mbYes, mbNo},
      {mbsYesNoCancel, {mbYes, mbNo, mbCancel}, mbYes, mbCancel},
      {mbsOKCancel, {mbOK, mbCancel}, mbOK, mbCancel},
      {mbsYesNoCancelAll, {mbYes, mbNo, mbCancel, mbAll}, mbYes, mbCancel},
      {mbsYesNoNoToAllYesToAll, {mbYes, mbNo, mbNoToAll, mbYesToAll}, mbYes, mbNo},
      {mbsYesNoCancelNoToAllYesToAll, {mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll}, mbYes, mbCancel},
      {MsgDlgButtonBit(mbAbort) | MsgDlgButtonBit(mbRetry) | MsgDlgButtonBit(mbIgnore),
       {mbAbort, mbRetry, mbIgnore},
       mbRetry,
       -1},
  };
  for (const SetCase& c : cases) {
    // Prints the set's bits with any failure, so a failing case can be told apart.
    SCOPED_TRACE(c.Set);
    TMessageBox box = CreateMessageBox(u"text", mtConfirmation, c.Set, 0);
    // ASSERT ends the whole test on a count mismatch, so the loop below never indexes past
    // Buttons.
    ASSERT_EQ(box.Buttons.size(), c.Order.size());
    for (size_t i = 0; i < c.Order.size(); ++i) EXPECT_EQ(box.Buttons[i].Kind, c.Order[i]);
    EXPECT_EQ(KindAt(box, box.DefaultButton), c.Default);
    EXPECT_EQ(KindAt(box, box.EscapeButton), c.Escape);
  }
  // With Retry alone no button answers Escape, yet EscapeResult still gives mrCancel, the same
  // answer as closing the box.
  EXPECT_EQ(CreateMessageBox(u"", mtError, MsgDlgButtonBit(mbRetry), 0).EscapeResult(), mrCancel);
}

TEST(MessageBox, CaptionsResultsAndTypes) {
  // 0x7FF sets the low eleven bits; the box is expected to hold eleven buttons in the order of
  // want.
  TMessageBox box = CreateMessageBox(u"Disk full", mtError, 0x7FF, 7);
  EXPECT_EQ(box.Caption, u"Error");
  EXPECT_EQ(box.Text, u"Disk full");
  EXPECT_EQ(box.HelpContext, 7);
  std::vector<std::pair<String, Integer>> got;
  for (const auto& b : box.Buttons) got.emplace_back(b.Caption, b.ModalResult);
  // The & marks the letter Qt underlines and binds as a mnemonic; OK and Cancel carry none.
  const std::vector<std::pair<String, Integer>> want = {
      {u"&Yes", 6},        {u"&No", 7},          {u"OK", 1},      {u"Cancel", 2},
      {u"&Abort", 3},      {u"&Retry", 4},       {u"&Ignore", 5}, {u"&All", 12},
      {u"N&o to All", 13}, {u"Yes to &All", 14}, {u"&Help", 0},
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(CreateMessageBox(u"", mtWarning, mbsOK, 0).Caption, u"Warning");
  EXPECT_EQ(CreateMessageBox(u"", mtInformation, mbsOK, 0).Caption, u"Information");
  EXPECT_EQ(CreateMessageBox(u"", mtConfirmation, mbsOK, 0).Caption, u"Confirm");
  // mtCustom is the one type with no caption of its own.
  EXPECT_EQ(CreateMessageBox(u"", mtCustom, mbsOK, 0).Caption, u"");
}

TEST(MessageBox, FakeRecordsAndAnswers) {
  TFakeMessageBoxScope scope;
  auto ask = [](TMsgDlgButtons set) {
    return MessageBoxPresenter().Show(CreateMessageBox(u"Save?", mtConfirmation, set, 0));
  };
  // Each Show takes the next queued answer in order; five answers serve the first five questions
  // below.
  scope.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  scope.Fake().Queue(TMessageBoxAnswer::PressEscape());
  // This second Escape reaches a Yes/No box, where Escape presses No rather than giving Cancel.
  scope.Fake().Queue(TMessageBoxAnswer::PressEscape());
  scope.Fake().Queue(TMessageBoxAnswer::PressEnter());
  scope.Fake().Queue(TMessageBoxAnswer::PressButton(mbYesToAll));
  EXPECT_EQ(ask(mbsYesNoCancel), mrNo);
  EXPECT_EQ(ask(mbsYesNoCancel), mrCancel);
  EXPECT_EQ(ask(mbsYesNo), mrNo);  // No is the cancel button without Cancel
  EXPECT_EQ(ask(mbsOKCancel), mrOk);
  EXPECT_EQ(ask(mbsYesNoNoToAllYesToAll), mrYesToAll);
  EXPECT_EQ(ask(mbsYesNoCancelAll), mrCancel);  // nothing queued: the box is closed
  // Six boxes are recorded, including the last one, which found the queue empty.
  ASSERT_EQ(scope.Fake().Shown().size(), 6u);
  EXPECT_EQ(scope.Fake().Shown()[0].Text, u"Save?");
}

// Runs `AInspect` on the modal message box once it is shown.
void OnModalBox(std::function<void(TMessageBoxDialog&)> AInspect) {
  // A zero-delay single shot fires once events are processed, which first happens inside the modal
  // loop Show starts, so the active modal widget is then the box.
  QTimer::singleShot(0, [AInspect] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<TMessageBoxDialog*>(modal);
    if (!dialog) {
      ADD_FAILURE() << "no message box is shown";
      if (modal) modal->close();  // never leave the test waiting
      return;
    }
    AInspect(*dialog);
  });
}

TEST(QtMessageBox, ShowsTheButtonsInOrderAndClosingAnswersCancel) {
  TQtMessageBoxPresenter presenter;
  TMessageBox box = CreateMessageBox(u"Save changes?", mtConfirmation, mbsYesNoCancel, 0);
  // Overriding a caption checks that the dialog shows Buttons' captions as given rather than
  // deriving its own.
  box.Buttons[2].Caption = u"Abbrechen";
  QStringList texts;
  std::vector<int> lefts;
  bool centred = false;
  OnModalBox([&](TMessageBoxDialog& dialog) {
    for (QPushButton* b : dialog.Buttons()) {
      texts << b->text();
      // mapTo(&dialog) gives each button's left edge in dialog coordinates, so buttons in
      // different layouts still compare.
      lefts.push_back(b->mapTo(&dialog, QPoint(0, 0)).x());
    }
    EXPECT_TRUE(dialog.Buttons()[0]->isDefault());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm"));
    QRect area = dialog.screen()->availableGeometry();
    // One pixel of slack lets odd sizes round either way when halved.
    centred = std::abs(dialog.frameGeometry().center().x() - area.center().x()) <= 1 &&
              std::abs(dialog.frameGeometry().center().y() - area.center().y()) <= 1;
    // Closing without pressing a button is what makes Show answer mrCancel below.
    dialog.close();
  });
  EXPECT_EQ(presenter.Show(box), mrCancel);
  EXPECT_EQ(texts, (QStringList{"&Yes", "&No", "Abbrechen"}));
  ASSERT_EQ(lefts.size(), 3u);
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
  EXPECT_TRUE(centred);
}

TEST(QtMessageBox, KeysPressTheDefaultAndEscapeButtons) {
  TQtMessageBoxPresenter presenter;
  auto pressKey = [&](TMsgDlgButtons set, int key) {
    OnModalBox([key](TMessageBoxDialog& dialog) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // Sent to the focused button when there is one, since key handling there can differ from the
      // dialog's own.
      QApplication::sendEvent(dialog.focusWidget() ? dialog.focusWidget() : &dialog, &press);
    });
    return presenter.Show(CreateMessageBox(u"?", mtConfirmation, set, 0));
  };
  // Yes/No has no Cancel, so Escape presses No.
  EXPECT_EQ(pressKey(mbsYesNo, Qt::Key_Escape), mrNo);
  EXPECT_EQ(pressKey(mbsYesNoCancel, Qt::Key_Escape), mrCancel);
  EXPECT_EQ(pressKey(mbsYesNoCancelNoToAllYesToAll, Qt::Key_Escape), mrCancel);
  EXPECT_EQ(pressKey(mbsOKCancel, Qt::Key_Return), mrOk);
  EXPECT_EQ(pressKey(mbsYesNoNoToAllYesToAll, Qt::Key_Return), mrYes);
  // A question whose default is No: Return and Escape both answer No; a default the box lacks
  // leaves the usual one.
  auto pressKeyWithDefault = [&](TMsgDlgButtons set, TMsgDlgBtn fallback, int key) {
    OnModalBox([key](TMessageBoxDialog& dialog) {
      // keyClick sends both press and release, unlike the raw press used in pressKey.
      QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key(key));
    });
    TMessageBox box = CreateMessageBox(u"?", mtConfirmation, set, 0);
    // Moving the default to mbNo makes Return and Enter answer No; Escape still presses No.
    MessageBox_SetDefaultButton(box, fallback);
    return presenter.Show(box);
  };
  EXPECT_EQ(pressKeyWithDefault(mbsYesNo, mbNo, Qt::Key_Return), mrNo);
  EXPECT_EQ(pressKeyWithDefault(mbsYesNo, mbNo, Qt::Key_Enter), mrNo);
  EXPECT_EQ(pressKeyWithDefault(mbsYesNo, mbNo, Qt::Key_Escape), mrNo);
  // mbNo is not in OK/Cancel, so OK stays the default and Return answers mrOk.
  EXPECT_EQ(pressKeyWithDefault(mbsOKCancel, mbNo, Qt::Key_Return), mrOk);
  // The underlined letter alone presses its button; a letter no button underlines does nothing
  // (the box is then closed, which answers Cancel).
  auto pressLetter = [&](TMsgDlgButtons set, int key) {
    OnModalBox([key](TMessageBoxDialog& dialog) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(dialog.focusWidget(), &press);
      // A letter that pressed nothing leaves the box open, so it is closed here to end Show with
      // mrCancel.
      if (dialog.isVisible()) dialog.close();
    });
    return presenter.Show(CreateMessageBox(u"?", mtConfirmation, set, 0));
  };
  EXPECT_EQ(pressLetter(mbsYesNo, Qt::Key_N), mrNo);
  EXPECT_EQ(pressLetter(mbsYesNoCancel, Qt::Key_Y), mrYes);
  // No button underlines Q.
  EXPECT_EQ(pressLetter(mbsYesNo, Qt::Key_Q), mrCancel);
}

// The label that shows AText; a failure, and nullptr, when the box shows no such label.
QLabel* TextLabel(TMessageBoxDialog& ADialog, const String& AText) {
  for (QLabel* label : ADialog.findChildren<QLabel*>())
    if (label->text() == ToQ(AText)) return label;
  ADD_FAILURE() << "the box does not show its text";
  return nullptr;
}

TEST(QtMessageBox, IsAsWideAsItsTextAndTitleNeedUpToAShareOfTheScreen) {
  const String sentence =
      u"The project file \"work.hvp\" could not be saved because the disk is full; free some room and "
      u"try again.";
  String longText = sentence;
  // Eleven more copies give twelve sentences, enough to fill the widest allowed line many times
  // over.
  for (int i = 0; i < 11; ++i) longText += u" " + sentence;
  const struct {
    const char* Label;
    String Caption;
    String Text;
    int ScreenWidth;
    int MaxLines;
  } cases[] = {
      {"one sentence", u"Error", sentence, 1920, 2},
      {"a long text", u"Error", longText, 1920, 30},
      {"a long text on a narrow screen", u"Error", longText, 600, 60},
      {"a long title", u"Save the changes made to the project before closing it", u"Save?", 1920, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    auto screens = std::make_unique<TFakeScreens>();
    // One fake screen of the case's width; the swap installs it only for this iteration.
    screens->Rects = {QRect(0, 0, c.ScreenWidth, 1080)};
    test::ServiceSwap<IScreens, SetScreens> screenSwap(std::move(screens));
    TMessageBox box = CreateMessageBox(c.Text, mtError, mbsOK, 0);
    box.Caption = c.Caption;
    OnModalBox([&](TMessageBoxDialog& dialog) {
      if (const QLabel* text = TextLabel(dialog, c.Text)) {
        const QFontMetrics fm = text->fontMetrics();
        // All of the text shows, in as few lines as the width allows.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // Needed height over line spacing is the line count; for example, 30 lines of a long text
        // on a full-width screen.
        EXPECT_LE(text->heightForWidth(text->width()) / fm.lineSpacing(), c.MaxLines);
        // A line is never longer than a reader can follow nor wider than two thirds of the screen,
        // and a long text takes nearly all of that.
        const int widest = std::min(fm.averageCharWidth() * 90, c.ScreenWidth * 2 / 3);
        EXPECT_LE(text->width(), widest);
        if (c.Text == longText) {
          // A long text must use at least nine tenths of the widest allowed line, not wrap early.
          EXPECT_GE(text->width(), widest * 9 / 10);
        }
      }
      // The title shows whole beside the title bar's icon and buttons.
      QFont title = QApplication::font("QMdiSubWindowTitleBar");
      title.setBold(true);
      EXPECT_GE(dialog.width(),
                QFontMetrics(title).horizontalAdvance(ToQ(c.Caption)) +
                    4 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog));
      dialog.close();
    });
    // Show blocks until the timer callback closes the dialog; its answer is not needed here.
    TQtMessageBoxPresenter().Show(box);
  }
}

// A line shorter than the readable width shows on one line: the box is not a fraction of a pixel
// narrower than that line, which would push its last word onto a line alone.
TEST(QtMessageBox, EveryShortLineOfTheTextShowsWhole) {
  // The newline puts the lead on its own line, so a box wide enough for the second line shows
  // exactly two.
  const String lead = u"Could not open \"https://www.vantrel.com/\":\n";
  const String words[] = {u"No",  u"program", u"on",  u"this", u"computer", u"is",
                          u"set", u"up",      u"to",  u"open", u"it.",      u"Check",
                          u"the", u"address", u"and", u"try",  u"again."};
  // Lines of many lengths, so that their widths end anywhere between two pixels.
  String last;
  for (int i = 0; i < 60; ++i) {
    const String& word = words[i % std::size(words)];
    // The line grows by one word per round until it would reach 80 characters, then starts again
    // from that word.
    last = last.empty() || last.size() + word.size() >= 80 ? word : last + u" " + word;
    const String text = lead + last;
    // Capturing by reference is sound because Show runs and finishes the callback before it
    // returns.
    OnModalBox([&](TMessageBoxDialog& dialog) {
      if (const QLabel* label = TextLabel(dialog, text)) {
        // Two line spacings means the second line did not wrap.
        EXPECT_EQ(label->heightForWidth(label->width()), 2 * label->fontMetrics().lineSpacing())
            << ToQ(last).toStdString();
      }
      dialog.close();
    });
    TQtMessageBoxPresenter().Show(CreateMessageBox(text, mtError, mbsOK, 0));
  }
}

}  // namespace
}  // namespace hv
