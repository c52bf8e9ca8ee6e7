/*
 * Tests the error reporting helpers: cleaning a message for the support page, building the error
 * box text and the support page address, and the handlers that log an exception, show a box and
 * open the support page when Yes is chosen. The fixture swaps the launcher and the message box
 * service for fakes that record what was opened or shown and answer from a queue. It also
 * registers texts under their own key names, so each box reveals which text it used. Further cases
 * check that other threads only log, that one calendar read error of the picker skips the box, and
 * that No is the default answer.
 */
#include "gui/framework/UvrErrorHandling.h"

#include "base/UvrSysExceptions.h"
#include "gui/controls/UvrComponents.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/MessageBox.h"

#include <QObject>

#include <gtest/gtest.h>

#include <thread>

namespace hv {

// Stands for the date-time picker control whose calendar read errors are not worth a box.
class TvrDateTimePicker : public QObject {
  Q_OBJECT
};

namespace {

// Cleaning replaces & and ? with bracketed words and turns each CR LF into a blank. It then
// replaces double blanks with single ones, scanning once from left to right.
TEST(ErrorReport, MessageIsCleanedForTheSupportPage) {
  const struct {
    String message, cleaned;
  } cases[] = {
      {u"", u""},
      {u"Is it\r\nR&D?", u"Is it R[And]D[Question]"},
      {u"a   b", u"a  b"},       // one pass: three blanks leave two
      {u"a    b", u"a  b"},      // four become two
      {u"a\r\n b", u"a b"},      // the blank from the line break joins its neighbour
      {u"a\nb\rc", u"a\nb\rc"},  // only CR LF pairs are line breaks here
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorMessage_CleanForSupport(c.message), c.cleaned);
}

// With an empty message the colon and quotes are left out. Otherwise the message is quoted
// exactly, line breaks and & included.
TEST(ErrorReport, BoxQuotesTheMessageUnchanged) {
  EXPECT_EQ(ErrorBox_Text(u"Error occurred", u"", u"Open browser to view more information?"),
            u"Error occurred\r\n\r\nOpen browser to view more information?");
  EXPECT_EQ(ErrorBox_Text(u"Error occurred", u"Why?\r\nR&D", u"Open?"),
            u"Error occurred: \"Why?\r\nR&D\"\r\n\r\nOpen?");
}

// Each of the four values is percent-encoded. The '=' left after cleaning therefore cannot start a
// new parameter, and an empty message still gives an empty em.
TEST(ErrorReport, SupportAddressEncodesEveryValue) {
  EXPECT_EQ(SupportPageURL(u"https://example.org/",
                           {u"Hourvane Timesheets", u"2.3.3", u"EvrParamWrong",
                            ErrorMessage_CleanForSupport(u"Bad value  \"x\" & more?\r\n&pn=evil")}),
            u"https://example.org/home/support.php?pn=Hourvane%20Timesheets&pv=2.3.3&ec=EvrParamWrong"
            u"&em=Bad%20value%20%22x%22%20%5BAnd%5D%20more%5BQuestion%5D%20%5BAnd%5Dpn%3Devil");
  EXPECT_EQ(SupportPageURL(u"https://example.org/", {u"P", u"1", u"E", u""}),
            u"https://example.org/home/support.php?pn=P&pv=1&ec=E&em=");
}

// The box service and the launcher replaced by fakes, and a site whose texts show their keys.
class ErrorHandlerTest : public ::testing::Test {
 protected:
  // SetLauncher takes ownership of the fake launcher. FLauncher remains a raw view of it until
  // TearDown restores the previous launcher.
  void SetUp() override {
    FLauncher = new TFakeLauncher;
    FPreviousLauncher = SetLauncher(std::unique_ptr<ILauncher>(FLauncher));
    Site.Log = &Log;
    Site.RootURL_Slashed = u"https://www.example.com/";
    Site.LegacyRootURL_Slashed = u"HTTP://old.example.com/";  // upgraded
    // Texts registered under their keys' names, so the box shows which it took.
    Texts.Config_ControllerAsGlobalDefault();
    // Each key's text is its own name in angle brackets.
    for (const String key : {u"ErrorOccuredDetails", u"OpenBrowserMoreInfo", u"ProblemViewDetails"})
      Texts.Set_TransResStr_Native(u"UTF8_shared.ini", u"__MessageText__Module", key, u"<" + key + u">", u"");
  }
  void TearDown() override { SetLauncher(std::move(FPreviousLauncher)); }

  const std::vector<TMessageBox>& Boxes() { return BoxScope.Fake().Shown(); }
  const std::vector<String>& Opened() const { return FLauncher->Opened; }

  TFakeMessageBoxScope BoxScope;
  TvrlgLanguageController Texts;
  TvrLogging Log;
  TvrErrorReportSite Site;

 private:
  TFakeLauncher* FLauncher = nullptr;
  std::unique_ptr<ILauncher> FPreviousLauncher;
};

// The queue answers the two boxes Yes and then No, so only the first error reaches the launcher.
TEST_F(ErrorHandlerTest, ExceptionIsLoggedShownAndLeadsToItsSupportPage) {
  BoxScope.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
  BoxScope.Fake().Queue(TMessageBoxAnswer::PressButton(mbNo));
  QObject sender;
  // An empty message gives box text without quotes, and the address gets an empty em.
  HandleErrorException(Site, &sender, EvrParamWrong(u""));
  HandleErrorException(Site, nullptr, EConvertError(u"Why?\r\nR&D  ok"));

  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].Kind, mtError);
  EXPECT_EQ(Boxes()[0].Buttons.size(), 2u);
  EXPECT_EQ(Boxes()[0].Buttons[0].Kind, mbYes);
  EXPECT_EQ(Boxes()[0].Text, u"<ErrorOccuredDetails>\r\n\r\n<OpenBrowserMoreInfo>");
  EXPECT_EQ(Boxes()[1].Text, u"<ErrorOccuredDetails>: \"Why?\r\nR&D  ok\"\r\n\r\n<OpenBrowserMoreInfo>");
  // Only the first was answered Yes.
  EXPECT_EQ(Opened(), std::vector<String>{u"https://www.example.com/home/support.php?pn=Hourvane%20Timesheets"
                                          u"&pv=2.3.3&ec=EvrParamWrong&em="});

  // The log holds a block for each exception. It opens with a marker line and later names the
  // sender's class and the exception's class.
  const TStrings& lines = Log.LogStrings();
  ASSERT_GT(lines.Count(), 20);
  EXPECT_EQ(lines[0], u"--Exception--");
  EXPECT_EQ(lines[3], u"Sender Class Name: QObject");
  EXPECT_GT(lines.IndexOf(u"Exception Class Name: EConvertError"), 0);
}

// Off the main thread, the handler logs the exception but shows no box.
TEST_F(ErrorHandlerTest, OtherThreadsOnlyLog) {
  std::thread([this] { HandleErrorException(Site, nullptr, EvrOperationNotPossible(u"busy")); }).join();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Log.LogStrings()[0], u"--Exception--");
}

// Only an EReadError from a TvrDateTimePicker whose message contains the calendar text skips the
// box. A different message, a different exception class, a different sender or no sender each
// still get one.
TEST_F(ErrorHandlerTest, OnlyThePickersCalendarReadErrorGoesWithoutABox) {
  TvrDateTimePicker picker;
  QObject other;
  const String calendar = u"Failed to set calendar date or time";
  const struct {
    const QObject* sender;
    bool readError;
    String message;
    bool boxShown;
  } cases[] = {
      {&picker, true, u"x: " + calendar + u".", false},
      {&picker, true, u"Stream read error", true},
      {&picker, false, calendar, true},
      {&other, true, calendar, true},
      {nullptr, true, calendar, true},
  };
  size_t boxes = 0;
  for (const auto& c : cases) {
    if (c.readError)
      HandleErrorException(Site, c.sender, EReadError(c.message));
    else
      HandleErrorException(Site, c.sender, EConvertError(c.message));
    boxes += c.boxShown ? 1 : 0;
    EXPECT_EQ(Boxes().size(), boxes) << Utf16ToUtf8(c.message);
  }
  EXPECT_GT(Log.LogStrings().IndexOf(u"Sender Class Name: TvrDateTimePicker"), 0);  // logged all the same
}

// HandleErrorGeneral uses the legacy root switched to https and passes the problem text as the
// error code. It writes nothing to the log, and Escape counts as not Yes.
TEST_F(ErrorHandlerTest, NamedProblemLeadsToTheOlderRootOverHttps) {
  BoxScope.Fake().Queue(TMessageBoxAnswer::PressButton(mbYes));
  BoxScope.Fake().Queue(TMessageBoxAnswer::PressEscape());
  HandleErrorGeneral(Site, u"Update check&failed");
  HandleErrorGeneral(Site, u"again");
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].Text, u"<ProblemViewDetails>");
  EXPECT_EQ(Boxes()[0].Kind, mtError);
  EXPECT_EQ(Opened(), std::vector<String>{u"https://old.example.com/home/support.php?pn=Hourvane%20Timesheets"
                                          u"&pv=2.3.3&ec=Update%20check%26failed&em="});
  EXPECT_EQ(Log.LogStrings().Count(), 0);
}

// A Return that follows a failure out of habit starts no browser: No is the default of both boxes
// that offer it, the error's and the named problem's.
TEST_F(ErrorHandlerTest, ReturnAtABoxThatOffersTheBrowserAnswersNo) {
  // Enter picks each box's default button.
  BoxScope.Fake().Queue(TMessageBoxAnswer::PressEnter());
  BoxScope.Fake().Queue(TMessageBoxAnswer::PressEnter());
  HandleErrorException(Site, nullptr, EvrParamWrong(u"save failed"));
  HandleErrorGeneral(Site, u"Update check");
  ASSERT_EQ(Boxes().size(), 2u);
  for (const TMessageBox& box : Boxes()) EXPECT_EQ(box.DefaultResult(), mrNo);
  EXPECT_TRUE(Opened().empty());
}

// A site left at its defaults, with no texts registered, still gives English texts, and the
// general problem box is captioned Error.
TEST(ErrorReport, EnglishTextsWithoutATranslation) {
  TFakeMessageBoxScope boxScope;
  const TvrErrorReportSite site;
  HandleErrorException(site, nullptr, EvrParamWrong(u"x"));
  HandleErrorGeneral(site, u"y");
  const auto& boxes = boxScope.Fake().Shown();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Text, u"Error occurred: \"x\"\r\n\r\nOpen browser to view more information?");
  EXPECT_EQ(boxes[1].Text, u"Problem occurred. View details?");
  EXPECT_EQ(boxes[1].Caption, u"Error");
}

}  // namespace
}  // namespace hv

#include "test_UvrErrorHandling.moc"
