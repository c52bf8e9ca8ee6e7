/*
 * Checks the multi-line string editor dialog from its constructor arguments to its result. The
 * constructor takes the parent, a position, the title, both button captions, the start text and a
 * font. Escape or a loss of activation must reject the dialog, hide it and restore the start text,
 * while OK accepts it with the edited text. A placement of -1 in either coordinate centres the
 * dialog on its parent, and any other pair is used as given.
 */
#include "gui/controls/CvrStrEditorDialog.h"

#include "platform/ui/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace hv {
namespace {

// Sends only the press, synchronously, with no release and no text, so the receiver handles
// exactly one key event.
void Press(QWidget* AWidget, int AKey) {
  QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
  QApplication::sendEvent(AWidget, &press);
}

TEST(StrEditorDialog, EscapeAnywhereRestoresTheStartTextAndCancels) {
  QWidget main;
  TvrStrEditorDialog dlg(&main, -1, -1, u"Comment", u"&OK", u"&Cancel", u"line 1\nline 2", QFont());
  EXPECT_EQ(FromQ(dlg.windowTitle()), u"Comment");
  EXPECT_EQ(FromQ(dlg.btnOK()->text()), u"&OK");
  EXPECT_EQ(FromQ(dlg.btnCancel()->text()), u"&Cancel");
  // The start text was given with a bare "\n" and comes back with "\r\n", so later text
  // comparisons must use the "\r\n" form.
  EXPECT_EQ(dlg.StartStr(), u"line 1\r\nline 2");
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
  dlg.show();
  dlg.memEditor()->SetText(u"changed");
  // Escape goes to the editor, not to the dialog; the checks below expect it to cancel the whole
  // dialog and put the start text back.
  Press(dlg.memEditor(), Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());  // hidden, not freed
  EXPECT_EQ(dlg.EditorText(), u"line 1\r\nline 2");

  // The same object is shown again after the reject, which works only because the reject hid the
  // dialog instead of freeing it.
  dlg.show();
  dlg.memEditor()->SetText(u"new\r\ntext");
  dlg.btnOK()->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.EditorText(), u"new\r\ntext");
}

TEST(StrEditorDialog, LosingActivationClosesAndTabsStayInTheText) {
  TvrStrEditorDialog dlg(nullptr, 10, 20, u"", u"OK", u"Cancel", u"", QFont());
  dlg.show();
  // The event carries "\t" as its text; the check after it expects the editor to insert the tab
  // rather than move the focus.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QApplication::sendEvent(dlg.memEditor(), &tab);
  EXPECT_EQ(dlg.EditorText(), u"\t");
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&dlg, &deactivate);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(StrEditorDialog, OkStaysTheAnswerWhenTheClosingWindowLosesActivation) {
  QWidget main;
  main.show();
  TvrStrEditorDialog dlg(&main, -1, -1, u"Edit Cell", u"&OK", u"&Cancel", u"", QFont());
  // Under X11 the activation leaves the window while it is being unmapped, before Qt counts it
  // as hidden: its window handle is already invisible, the widget not yet.
  bool deactivated = false;
  // A zero-delay timer runs inside exec's event loop, once the dialog is shown and its window
  // handle exists.
  QTimer::singleShot(0, &dlg, [&] {
    // On the first hide of the platform window, a deactivation is sent while the widget still
    // counts as visible; the flag keeps it to a single event.
    QObject::connect(dlg.windowHandle(), &QWindow::visibleChanged, &dlg, [&](bool AVisible) {
      if (AVisible || deactivated) return;
      deactivated = true;
      QEvent deactivate(QEvent::WindowDeactivate);
      QApplication::sendEvent(&dlg, &deactivate);
    });
    QTest::keyClicks(dlg.memEditor(), QStringLiteral("typed"));
    // Space on the OK button clicks it and ends exec; the deactivation that arrives during the
    // hide must not turn the Accepted result into Rejected.
    QTest::keyClick(dlg.btnOK(), Qt::Key_Space);
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_TRUE(deactivated);
  EXPECT_EQ(dlg.EditorText(), u"typed");
}

TEST(StrEditorDialog, PlacedWhereAskedOrCentredOnTheMainWindow) {
  QWidget main;
  main.setGeometry(100, 100, 800, 600);
  main.show();
  TvrStrEditorDialog centred(&main, -1, -1, u"", u"OK", u"Cancel", u"", QFont());
  centred.show();
  // Two pixels of Manhattan distance allow for rounding between the two frame centres.
  EXPECT_LE((centred.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
  TvrStrEditorDialog placed(&main, 30, 40, u"", u"OK", u"Cancel", u"", QFont());
  placed.show();
  EXPECT_EQ(placed.pos(), QPoint(30, 40));
  TvrStrEditorDialog oneOff(&main, -1, 40, u"", u"OK", u"Cancel", u"", QFont());  // -1 in either: centred
  oneOff.show();
  EXPECT_LE((oneOff.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace hv
