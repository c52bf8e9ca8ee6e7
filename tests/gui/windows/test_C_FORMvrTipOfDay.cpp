/*
 * Tests the tip-of-the-day window and its helpers. The helpers load a tips file in several
 * encodings, pick the file for a language with English fallback, fill placeholders and build the
 * HTML page. The TipOfDayWindow fixture opens the window through the module and pumps events until
 * the viewer has a finished document, or until no tips were loaded. Tests then read the plain text
 * shown, the page file written to the user's temp folder, the button states, and the options
 * written back on close.
 */
#include "gui/windows/C_FORMvrTipOfDay.h"

#include "StandardWindowsFixture.h"
#include "support/SpinUntil.h"
#include "support/TestSupport.h"

#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/windows/UvrDocViewerBrowser.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace hv {
namespace {

using test::ScratchDir;

// The expected page opening for the user language "de-de". PageHtml appends the tip body, then
// closes the div, body and html.
const String kPageHead =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
    u"\"http://www.w3.org/TR/html4/loose.dtd\">"
    u"<html lang=\"de-de\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
    u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css\"><meta name=\"viewport\" "
    u"content=\"width=device-width\"><title>Tip of the Day</title></head>"
    u"<body style=\"font-family: Verdana, Tahoma, Helvetica, Arial;\">"
    u"<div style=\"font-size: 0.825em; line-height: 130%;\">";

// Lines that are empty or only whitespace are dropped in every encoding, and an empty file gives
// no tips.
TEST(TipOfDayRules, TipsFileIsReadWithItsMarkOrAsAnsiWithoutBlankLines) {
  ScratchDir dir;
  const struct {
    const char* Label;
    std::string Bytes;
    std::vector<String> Tips;
  } cases[] = {
      {"ANSI, blank lines dropped",
       "One\r\n\r\n   \r\nTwo \xE9t\xE9\r\n\t\r\nThree",
       {u"One", u"Two \u00E9t\u00E9", u"Three"}},
      {"UTF-8 with mark",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9\nZwei\n",
       {u"Caf\u00E9", u"Zwei"}},
      {"UTF-16LE with mark", std::string("\xFF\xFEO\0n\0e\0\r\0\n\0\r\0\n\0T\0w\0o\0", 22), {u"One", u"Two"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    // The same file name is rewritten for each case, so each load reads only that case's bytes.
    ScratchDir::Write(dir / u"tips.txt", c.Bytes);
    TStringList tips;
    TipOfDay_LoadTips(dir / u"tips.txt", tips);
    EXPECT_EQ(test::StringsOf(tips), c.Tips) << c.Label;
  }
  TStringList none;
  none.Add(u"stale");
  // A missing file clears the list instead of leaving the stale entry in place.
  TipOfDay_LoadTips(dir / u"missing.txt", none);
  EXPECT_EQ(none.Count(), 0);

  ScratchDir::Write(dir / u"en-us.txt", "x");
  // With only the English file present, the German request falls back to it; once a de-de file
  // exists, that file is chosen.
  EXPECT_EQ(TipOfDay_TipsFileName(dir.Slashed(), u"de-de"), dir / u"en-us.txt") << "falls back to English";
  ScratchDir::Write(dir / u"de-de.txt", "x");
  EXPECT_EQ(TipOfDay_TipsFileName(dir.Slashed(), u"de-de"), dir / u"de-de.txt");
}

// Placeholders match only in lower case, so %APPACRO% is left untouched. Filled values are
// HTML-escaped, so quotes, ampersands and angle brackets in a folder path become entities.
TEST(TipOfDayRules, PlaceholdersAreFilledEscapedInTheirOwnLetterCaseOnly) {
  const TvrTipPlaceholders values =
      TipOfDay_Placeholders(u"https://root.example/", u"/opt/a \"b\" & <c>/tips/");
  EXPECT_EQ(values.WebProdFull, u"https://root.example/products/timesheets/");
  EXPECT_EQ(values.AppAcro, u"HV");
  EXPECT_EQ(TipOfDay_FillPlaceholders(
                u"<a href=\"%webprodfull%history.php\">%appacro%</a> %APPACRO% %webroot%", values),
            u"<a href=\"https://root.example/products/timesheets/history.php\">HV</a> %APPACRO% "
            u"https://root.example/");
  EXPECT_EQ(TipOfDay_FillPlaceholders(u"<a href=\"%apptipsdir%\">x</a>", values),
            u"<a href=\"/opt/a &quot;b&quot; &amp; &lt;c&gt;/tips/\">x</a>")
      << "a quote in a folder name cannot end the attribute";
  // Only the start is checked: the forums address begins with the 21 characters of the root.
  EXPECT_EQ(TipOfDay_FillPlaceholders(u"%webprodforums%", values).substr(0, 21), u"https://root.example/");
  EXPECT_EQ(TipOfDay_PageHtml(u"de-de", u"<b>Tip</b>"), kPageHead + u"<b>Tip</b></div></body></html>");
  EXPECT_EQ(TipOfDay_PageFileName(u"/tmp/x/"), u"/tmp/x/HV-tip.html");
}

class TipOfDayWindow : public test::StandardWindowsTest {
 protected:
  TvrFormTipOfDay* Open() {
    Module->CreateFormTipOfDay_AfterAppRun();
    auto* form = dynamic_cast<TvrFormTipOfDay*>(Module->Tips());
    if (form) WaitShown(*form);
    return form;
  }
  // Pumps events until the view shows a completed page (or there is nothing to show).
  static void WaitShown(TvrFormTipOfDay& AForm) {
    // Zero tips means nothing will load, so the wait stops at once. Otherwise it needs one
    // completed document and an idle engine, so a page is never read while it is still loading.
    EXPECT_TRUE(test::SpinUntil([&] {
      QApplication::processEvents();
      auto* viewer = dynamic_cast<TvrdvViewerIE*>(AForm.Host().ActiveViewer());
      return AForm.Tips().Count() == 0 ||
             (viewer && viewer->DocumentCompleteCount() > 0 && !viewer->Engine()->Busy());
    }));
  }
  static String Shown(TvrFormTipOfDay& AForm) {
    auto* browser = qobject_cast<QTextBrowser*>(AForm.Host().ActiveViewerControl());
    return browser ? FromQ(browser->toPlainText()) : String();
  }
};

TEST_F(TipOfDayWindow, StepsThroughTheEnglishTipsOfAGermanUserAndClosingKeepsTheChoice) {
  // Blank and whitespace-only lines drop out, leaving three tips. The user's language is German,
  // but only the English file exists.
  ScratchDir::Write(AppDirTips + u"en-us.txt",
                    "First <b>tip</b> by %appacro%\r\n\r\n  \r\nSecond, see <a "
                    "href=\"%webprodfull%\">x</a>\r\n\r\nThird tip\r\n");
  Module->Options.SetLanguageCulture(u"de-de");
  Module->Options.SetStartupShowTips(true);
  TvrFormTipOfDay* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Tip of the day"));
  ASSERT_EQ(form->Tips().Count(), 3);
  EXPECT_TRUE(form->chkTipsShow()->isChecked());
  EXPECT_FALSE(form->btnPrior()->isEnabled());
  EXPECT_TRUE(form->btnNext()->isEnabled());
  EXPECT_EQ(Shown(*form), u"First tip by HV");
  // Written as UTF-8 without a mark; the lang attribute follows the user's language even though
  // the tip text is English.
  const std::string page = ScratchDir::Read(UserDirTemp + u"HV-tip.html");
  EXPECT_EQ(page, Utf16ToUtf8(kPageHead + u"First <b>tip</b> by HV</div></body></html>"))
      << "UTF-8 without a mark, lang of the user's language";
  Screenshot(*form, "tip-of-the-day.png");

  test::Click(form->btnNext());
  WaitShown(*form);
  // %webprodfull% in the second tip is expanded against the module's root address.
  EXPECT_NE(ScratchDir::Read(UserDirTemp + u"HV-tip.html")
                .find("href=\"https://www.vantrel.com/products/timesheets/\""),
            std::string::npos);
  test::Click(form->btnNext());
  WaitShown(*form);
  EXPECT_EQ(form->TipsIdx(), 2);
  EXPECT_EQ(Shown(*form), u"Third tip");
  // At the last index, 2, Next is disabled and Prior enabled; stepping back to 1 enables Next
  // again.
  EXPECT_TRUE(form->btnPrior()->isEnabled());
  EXPECT_FALSE(form->btnNext()->isEnabled());
  test::Click(form->btnPrior());
  WaitShown(*form);
  EXPECT_EQ(form->TipsIdx(), 1);
  EXPECT_TRUE(form->btnNext()->isEnabled());

  // Unchecking the box clears StartupShowTips only once the window is closed.
  test::Click(form->chkTipsShow());
  EXPECT_FALSE(form->chkTipsShow()->isChecked());
  test::Click(form->btnClose());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Module->Tips(), nullptr) << "freed when closed";
  EXPECT_FALSE(Module->Options.StartupShowTips());
}

// Escape closes the window as its Close button does, with the choice made in it kept.
TEST_F(TipOfDayWindow, EscapeClosesTheWindowAsItsCloseButtonDoes) {
  ScratchDir::Write(AppDirTips + u"en-us.txt", "First tip\r\nSecond tip\r\n");
  Module->Options.SetStartupShowTips(true);
  TvrFormTipOfDay* form = Open();
  ASSERT_NE(form, nullptr);
  test::Click(form->chkTipsShow());
  // Escape on the check box closes the window as Close does and keeps the unchecked choice.
  QTest::keyClick(form->chkTipsShow(), Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Module->Tips(), nullptr) << "closed and freed";
  EXPECT_FALSE(Module->Options.StartupShowTips());
}

TEST_F(TipOfDayWindow, WithoutATipsFileNothingIsShownAndBothButtonsAreDisabled) {
  TvrFormTipOfDay* form = Open();
  ASSERT_NE(form, nullptr);
  // Index -1 means no tip: no viewer is created and no page file is written.
  EXPECT_EQ(form->TipsIdx(), -1);
  EXPECT_FALSE(form->btnPrior()->isEnabled());
  EXPECT_FALSE(form->btnNext()->isEnabled());
  EXPECT_EQ(form->Host().ActiveViewer(), nullptr);
  EXPECT_FALSE(FileExists(UserDirTemp + u"HV-tip.html"));
}

TEST_F(TipOfDayWindow, LinksLeaveTheWindowOnlyThroughTheNavigationFilter) {
  ScratchDir::Write(AppDirTips + u"en-us.txt", "Tip\r\n");
  TvrFormTipOfDay* form = Open();
  ASSERT_NE(form, nullptr);
  bool allow = true;
  // allow is in and out: a path inside the program's folders leaves it true.
  form->Host().DoNavigate(AppDirTips + u"other.html", allow);
  EXPECT_TRUE(allow) << "the program's own folders stay inside";
  // The queued Cancel answers the question asked before handing the https address to the system
  // browser; the ftp address is refused with no question, so the count stays at 1.
  Boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  form->Host().DoNavigate(u"https://elsewhere.example/page.html", allow);
  EXPECT_FALSE(allow);
  ASSERT_EQ(Boxes.Fake().Shown().size(), 1u) << "offered to the system's browser after a question";
  form->Host().DoNavigate(u"ftp://elsewhere.example/", allow);
  EXPECT_FALSE(allow);
  EXPECT_EQ(Boxes.Fake().Shown().size(), 1u);
}

TEST_F(TipOfDayWindow, ControlsShowTheirTranslationAndTheTranslatorsTextsAreRegistered) {
  ScratchDir::Write(AppDirTrans + u"de/UTF8_shared.ini",
                    "[StrsGui____Controls__TipOfDay]\r\nbtnNext.Caption=Weiter\r\nchkTipsShow.Caption=Tipps "
                    "beim Start\r\n");
  // A German language composite rooted at the scratch translations folder. Captions come from the
  // window's controls section, and keys absent from the file stay English.
  TvrlgLanguageCompositeAllEx composite;
  composite.Core().Config_WorkRoot(AppDirTrans);
  composite.Core().Config_Language_Primary(u"de", false);
  Module->SetLanguageCompositeRef(&composite);
  TvrFormTipOfDay* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->btnNext()->text(), QStringLiteral("Weiter"));
  EXPECT_EQ(form->chkTipsShow()->text(), QStringLiteral("Tipps beim Start"));
  EXPECT_EQ(form->btnPrior()->text(), QStringLiteral("Previous")) << "untranslated texts stay English";
  // Each key must be registered, so the lookup returns text rather than the "-" default.
  for (const Char* key : {u"DistributedBy", u"Copyright"})
    EXPECT_NE(composite.Core().Get_TransResStr(kTransID_Shared, u"__MixedText__TipOfDay", key, u"-", false),
              u"-");
  // The form is freed and the module's reference cleared before the local composite is destroyed,
  // so neither is left pointing at it.
  FreeForm(std::exchange(Module->Tips(), nullptr));
  Module->SetLanguageCompositeRef(nullptr);
}

}  // namespace
}  // namespace hv
