#include "platform/ui/FindReplaceDialog.h"

#include "platform/ui/QtText.h"

#include <QPushButton>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hv
