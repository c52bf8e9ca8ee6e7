#include "platform/ui/FindReplaceDialog.h"

#include "platform/ui/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace hv {
namespace {

TEST(FindReplaceDialog, FindNextRaisesOnFindOnlyWithAText) {
  TFindDialog dlg;
  int finds = 0, closes = 0;
  dlg.OnFind = [&](TFindDialog& d) {
    ++finds;
    EXPECT_EQ(d.FindText(), u"needle");
    EXPECT_FALSE(d.Down());
    EXPECT_TRUE(d.MatchCase());
  };
  dlg.OnClose = [&](TFindDialog&) { ++closes; };
  dlg.Execute();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(dlg.isModal());
  EXPECT_TRUE(dlg.Down());
  EXPECT_FALSE(dlg.FindNextButton()->isEnabled());
  dlg.FindNextButton()->click();
  EXPECT_EQ(finds, 0);
  dlg.SetFindText(u"needle");
  dlg.SetDown(false);
  dlg.SetMatchCase(true);
  dlg.FindNextButton()->click();
  EXPECT_EQ(finds, 1);
  dlg.CancelButton()->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(closes, 1);
  dlg.CloseDialog();  // already hidden: no second close
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(dlg.IsReplaceDialog());
}

TEST(FindReplaceDialog, ReplaceAndReplaceAllSetTheFlagAndCaptionsTranslate) {
  TReplaceDialog dlg;
  std::vector<bool> all;
  dlg.OnReplace = [&](TReplaceDialog& d) { all.push_back(d.ReplaceAll()); };
  dlg.SetFindText(u"a");
  dlg.SetReplaceText(u"b");
  EXPECT_TRUE(dlg.Down());
  dlg.ReplaceAllButton()->click();
  dlg.ReplaceButton()->click();
  EXPECT_EQ(all, (std::vector<bool>{true, false}));
  EXPECT_EQ(dlg.ReplaceText(), u"b");

  TFindReplaceTexts texts;
  texts.ReplaceCaption = u"Ersetzen";
  texts.ReplaceAll = u"&Alle ersetzen";
  dlg.SetTexts(texts);
  EXPECT_EQ(FromQ(dlg.windowTitle()), u"Ersetzen");
  EXPECT_EQ(FromQ(dlg.ReplaceAllButton()->text()), u"&Alle ersetzen");
  dlg.SetFindText(u"");
  EXPECT_FALSE(dlg.ReplaceAllButton()->isEnabled());
}

// A control as a person reads it: a button or check box by its caption, an edit by its label, a
// choice by the title of its group (Qt decides which of its buttons takes the focus).
QString Caption(QWidget* AControl) {
  if (auto* group = qobject_cast<QGroupBox*>(AControl->parentWidget())) return group->title();
  if (auto* button = qobject_cast<QAbstractButton*>(AControl)) return button->text();
  for (QLabel* label : AControl->window()->findChildren<QLabel*>())
    if (label->buddy() == AControl) return label->text();
  return QStringLiteral("?");
}

// The controls Tab (or Shift+Tab) visits from the find text until it comes back there.
std::vector<QString> TabRound(TFindDialog& ADialog, Qt::KeyboardModifiers AModifiers) {
  QApplication::setActiveWindow(&ADialog);
  ADialog.Execute();
  QWidget* start = QApplication::focusWidget();
  std::vector<QString> visited;
  for (int i = 0; i < 20; ++i) {
    visited.push_back(Caption(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, AModifiers);
    if (QApplication::focusWidget() == start) break;
  }
  return visited;
}

// Tab follows the layout: the texts, the options, then the buttons from the top.
TEST(FindReplaceDialog, TabVisitsTheControlsInTheOrderTheyAreLaidOut) {
  const TFindReplaceTexts t;
  TFindDialog find;
  find.SetFindText(u"Hello");
  const std::vector<QString> findRound = {ToQ(t.FindWhat),  ToQ(t.WholeWord), ToQ(t.MatchCase),
                                          ToQ(t.Direction), ToQ(t.FindNext),  ToQ(t.Cancel)};
  EXPECT_EQ(TabRound(find, Qt::NoModifier), findRound);

  TReplaceDialog replace;
  replace.SetFindText(u"Hello");
  std::vector<QString> round = {ToQ(t.FindWhat), ToQ(t.ReplaceWith), ToQ(t.WholeWord),  ToQ(t.MatchCase),
                                ToQ(t.FindNext), ToQ(t.Replace),     ToQ(t.ReplaceAll), ToQ(t.Cancel)};
  EXPECT_EQ(TabRound(replace, Qt::NoModifier), round);
  std::reverse(round.begin() + 1, round.end());
  EXPECT_EQ(TabRound(replace, Qt::ShiftModifier), round);
}

}  // namespace
}  // namespace hv
