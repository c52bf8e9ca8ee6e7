/*
 * Tests the update-check window and its browser-frame helper rules. The window runs against a
 * local HTTP server that answers from queued canned responses and records each request it
 * receives. The UpdateWindow fixture installs a fake sleep pump whose sleeps settle the viewer, so
 * the window's waits end as soon as the transfer does. Open creates the window and spins the event
 * loop until the check has run and no browser wait is pending. Tests then read the recorded
 * request lines, the shown text, the window title and the options written back on close.
 */
#include "gui/windows/C_FORMvrCheckUpdates.h"

#include "StandardWindowsFixture.h"
#include "support/LoopbackServer.h"
#include "support/ServiceSwap.h"
#include "support/SpinUntil.h"

#include "gui/controls/CvrComboBox.h"
#include "gui/windows/UvrDocViewerBrowser.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/QtText.h"
#include "platform/ui/SleepPump.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>

#include <sys/stat.h>

namespace hv {
namespace {

using test::ScratchDir;

// Tests search requests for this header line to tell a check, which sends it, from later browsing,
// which does not. The leading CRLF makes it match only a whole header line, never the tail of
// another header.
const std::string kIdentityLine = "\r\nUser-Agent: Hourvane Timesheets::2.3.3::CheckForUpdates::\r\n";

// Builds a complete 200 reply whose Content-Length is the body's byte count, so a 15-byte body
// gives "Content-Length: 15" and the client knows where the body ends.
std::string Page(const std::string& ABody) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(ABody.size()) + "\r\n\r\n" + ABody;
}

// Each step feeds one path and checks the index and the added flag it returns. b goes in at 0; a
// is inserted before it at 0; the upper-case spelling of b matches the entry already at 1, so
// nothing is added. about:blank and the empty path give -1 and are not listed; c goes after both,
// at 2.
TEST(BrowserFrameRules, AddressListKeepsEachAddressOnceInSortedOrder) {
  std::vector<String> list;
  Integer index = 0;
  bool added = false;
  const struct {
    const char16_t* Path;
    Integer Index;
    bool Added;
  } steps[] = {
      {u"http://b.example/history.php", 0, true},
      {u"http://a.example/", 0, true},
      {u"HTTP://B.example/History.php", 1, false},
      {u"about:blank", -1, false},
      {u"", -1, false},
      {u"http://c.example/", 2, true},
  };
  for (const auto& s : steps) {
    // index and added are outputs, overwritten on every call.
    BrowserFrame_AddressListUpdate(list, s.Path, index, added);
    EXPECT_EQ(index, s.Index) << Utf16ToUtf8(s.Path);
    EXPECT_EQ(added, s.Added) << Utf16ToUtf8(s.Path);
  }
  // The list keeps the spelling of b from its first insertion, not the later upper-case one.
  EXPECT_EQ(list, (std::vector<String>{u"http://a.example/", u"http://b.example/history.php",
                                       u"http://c.example/"}));

  EXPECT_EQ(BrowserFrame_NavTarget(u""), u"about:blank");
  EXPECT_EQ(BrowserFrame_NavTarget(u"http://x/"), u"http://x/");
  // Across these cases the bar shows only while the position is above 0 and below the maximum; the
  // first argument changes none of the outcomes shown.
  EXPECT_TRUE(BrowserFrame_ProgressVisible(false, 5, 100));
  EXPECT_FALSE(BrowserFrame_ProgressVisible(true, 0, 100));
  EXPECT_TRUE(BrowserFrame_ProgressVisible(true, 5, 100));
  EXPECT_FALSE(BrowserFrame_ProgressVisible(false, 0, 100));
  EXPECT_FALSE(BrowserFrame_ProgressVisible(true, 100, 100)) << "a finished load";

  String program;
  std::vector<String> args;
  // The quotes and the option-like word inside the address must not split it: the launched program
  // gets exactly one argument. An empty program path makes the request fail.
  EXPECT_TRUE(BrowserFrame_BrowserRequest(u"/usr/bin/fx", u"http://x/a\" --evil \"b", program, args));
  EXPECT_EQ(args, std::vector<String>{u"http://x/a\" --evil \"b"}) << "one argument, as typed";
  EXPECT_FALSE(BrowserFrame_BrowserRequest(u"", u"http://x/", program, args));
  // The identity is the header value without its "User-Agent: " name, and the history address is
  // the fixed history path appended to a root that ends in a slash.
  EXPECT_EQ(CheckUpdates_Identity(), u"Hourvane Timesheets::2.3.3::CheckForUpdates::");
  EXPECT_EQ(CheckUpdates_HistoryURL(u"https://r.example/"),
            u"https://r.example/products/timesheets/history.php");
}

// The update window against a loopback server; the viewer's waits take no time but let the
// engine finish its transfer.
class UpdateWindow : public test::StandardWindowsTest {
 protected:
  void SetUp() override {
    StandardWindowsTest::SetUp();
    // Every sleep settles the viewer instead of waiting, so the window's waits take no wall-clock
    // time.
    Pump->OnSleep = [this](Integer) { Settle(); };
    // Zeroed so a test can see the check stamp the time with the fixture's fixed clock value.
    Module->Options.SetCheckUpdatesLast(0);
  }
  // Null once the module holds no update window, for example after CloseForm.
  TvrFormCheckUpdates* Form() { return dynamic_cast<TvrFormCheckUpdates*>(Module->Updates()); }
  TvrdvViewerIE* Viewer() { return BrowserViewer<TvrFormCheckUpdates>(Module->Updates()); }
  void Settle() {
    SettleViewer([this] { return Viewer(); });
  }
  // EXPECT_TRUE records a failure if SpinUntil reports that the check never ended or the browser
  // wait never cleared.
  TvrFormCheckUpdates* Open() {
    Module->CreateFormCheckUpdates_AfterAppRun();
    TvrFormCheckUpdates* form = Form();
    if (form) {
      EXPECT_TRUE(test::SpinUntil([&] {
        QApplication::processEvents();
        return form->CheckedForUpdates() && !form->WaitingOnBrowser();
      }));
    }
    return form;
  }
  void CloseForm() {
    Form()->close();
    // close() only schedules deletion; flushing DeferredDelete events runs it now, so
    // Module->Updates() is null afterwards.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // What the window shows in its page, as plain text.
  String Shown() {
    auto* browser = qobject_cast<QTextBrowser*>(Form()->Host().ActiveViewerControl());
    // Empty when the active viewer control is no QTextBrowser, including when there is no viewer
    // at all.
    return browser ? FromQ(browser->toPlainText()) : String();
  }

  // PumpSwap owns the pump through the unique_ptr; the raw pointer is kept only to set OnSleep.
  // Pump must be declared before PumpSwap, because members are initialised in declaration order.
  TFakeSleepPump* Pump = new TFakeSleepPump;
  test::ServiceSwap<ISleepPump, SetSleepPump> PumpSwap{std::unique_ptr<ISleepPump>(Pump)};
};

TEST_F(UpdateWindow, FirstActivationChecksOnceWithTheIdentityThenBrowsesAsTheSystemBrowser) {
  // Three responses are queued, one for each request the test expects before the window is closed.
  test::TestHttpServer server({Page("<html><body><h2>History</h2><p>2.3.3: fixes</p></body></html>"),
                               Page("<p>Next page</p>"), Page("<p>Typed</p>")});
  Module->SetRootURL(Utf8ToUtf16(server.Url("/")));
  const String history = Utf8ToUtf16(server.Url("/products/timesheets/history.php"));
  TvrFormCheckUpdates* form = Open();
  ASSERT_NE(form, nullptr);
  // The title the window was made with is the one the check runs under; the check ended, it says so.
  EXPECT_EQ(form->CheckState(), TvrCheckUpdatesState::Done);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Checked for updates"));
  form->LanguageCulture_LoadCurrent_GUI();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Checked for updates")) << "with the language loaded again";
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // 41 characters is exactly the request line up to the protocol name, so any query string or
  // other path fails the match.
  EXPECT_EQ(requests[0].substr(0, 41), "GET /products/timesheets/history.php HTTP");
  EXPECT_NE(requests[0].find(kIdentityLine), std::string::npos);
  EXPECT_NE(form->Content().find(u"<h2>History</h2>"), String::npos);
  EXPECT_DOUBLE_EQ(Module->Options.CheckUpdatesLast(), test::kStandardWindowsNow);
  EXPECT_EQ(form->cbWebsiteSavedOutput_Nav_Addr()->Text(), history);
  // After the check, only the shown address is in the address list.
  EXPECT_EQ(form->cbWebsiteSavedOutput_Nav_Addr()->count(), 1) << "the shown address is listed";
  EXPECT_FALSE(form->pbInfo()->isVisible());

  // A later activation checks no more.
  QEvent activate(QEvent::WindowActivate);
  // A second WindowActivate sent straight to the window; the unchanged request count shows the
  // check runs only on the first activation.
  QApplication::sendEvent(form, &activate);
  Settle();
  EXPECT_EQ(server.Requests().size(), 1u);

  // What follows identifies as the system browser, not as the check.
  form->Host().ViewDocument(TvrPathDataAccessType::pdaHttp,
                            Utf8ToUtf16(server.Url("/products/timesheets/history.php?page=2")));
  Settle();
  requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The browsing request lacks the identity line, so it went out under the system browser's
  // identity.
  EXPECT_EQ(requests[1].find(kIdentityLine), std::string::npos);
  EXPECT_EQ(form->cbWebsiteSavedOutput_Nav_Addr()->count(), 2);

  // Enter on an empty address bar shows a blank page; a typed address is viewed.
  QLineEdit* edit = form->cbWebsiteSavedOutput_Nav_Addr()->lineEdit();
  // With the bar emptied, Enter navigates to about:blank and makes no request.
  edit->clear();
  test::PressKey(edit, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Viewer()->Path(), u"about:blank");
  EXPECT_EQ(server.Requests().size(), 2u);
  edit->setText(ToQ(Utf8ToUtf16(server.Url("/elsewhere.html"))));
  // The queued Cancel answers the question asked for an address outside the history pages, so
  // nothing is fetched and the count stays at 2.
  Boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  test::PressKey(edit, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Boxes.Fake().Shown().size(), 1u) << "an address outside the history pages is offered outside";
  EXPECT_EQ(server.Requests().size(), 2u);
  edit->setText(ToQ(Utf8ToUtf16(server.Url("/products/timesheets/history.php?typed=1"))));
  test::PressKey(edit, Qt::Key_Return);
  Settle();
  ASSERT_EQ(server.Requests().size(), 3u);
  // 49 is the 41 of the plain request line plus the 8 characters of "?typed=1".
  EXPECT_EQ(server.Requests()[2].substr(0, 49), "GET /products/timesheets/history.php?typed=1 HTTP");

  // Closing takes the choices over and writes the settings file at once.
  form->seCheckUpdatesDays()->setValue(30);
  form->chbHighlightIfMajorUpgrade()->setChecked(false);
  CloseForm();
  EXPECT_EQ(Module->Updates(), nullptr);
  EXPECT_EQ(Module->Options.CheckUpdatesInterval(), 30);
  EXPECT_FALSE(Module->Options.CheckUpdatesHighlightUpgrades());
  const std::string ini = ScratchDir::Read(OptionsIniPath);
  EXPECT_NE(ini.find("CheckUpdatesInterval=30\r\n"), std::string::npos) << ini;
  // The check time is stored as readable date-and-time text, not as a number.
  EXPECT_NE(ini.find("CheckUpdatesLast=2025-12-09 12:00:00\r\n"), std::string::npos) << ini;

  // A window opened again checks again.
  Open();
  EXPECT_EQ(server.Requests().size(), 4u);
}

TEST_F(UpdateWindow, AServerThatIsDownLeavesTheWindowUsableAndTheCheckRecorded) {
  // A listener opened and destroyed at once leaves a port with nothing listening, so connections
  // to it are refused.
  uint16_t port = 0;
  {
    test::TestListener gone;
    port = gone.Port();
  }
  Module->SetRootURL(u"http://127.0.0.1:" + AsciiToString(std::to_string(port)));
  // With this option set, the failed check makes close keep the stored interval of 7, even though
  // the spin box is set to 40 below.
  Module->Options.SetCheckUpdatesCritErrRes(true);
  Module->Options.SetCheckUpdatesInterval(7);
  TvrFormCheckUpdates* form = Open();
  ASSERT_NE(form, nullptr);
  // The failed connection must not leave the window stuck waiting, or Close would be refused.
  EXPECT_FALSE(form->WaitingOnBrowser());
  EXPECT_DOUBLE_EQ(Module->Options.CheckUpdatesLast(), test::kStandardWindowsNow);
  EXPECT_TRUE(form->btnClose()->isEnabled());
  form->seCheckUpdatesDays()->setValue(40);
  test::Click(form->btnClose());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Module->Updates(), nullptr) << "closed";
  EXPECT_EQ(Module->Options.CheckUpdatesInterval(), 7) << "a critical update error keeps the interval";
}

// A check that finds no page says in words why, with the address it tried; never the name of an
// internal code, and from the moment the page says so, the title says the check failed too, not
// only once the wait for the page has run out. The server's name that cannot be found is longer
// than a name may be (255), which the resolver refuses without asking the network.
TEST_F(UpdateWindow, AFailedCheckSaysWhatFailedInWords) {
  QString titleWhileWaiting;
  // The title is captured only while the window still waits and the page already shows the failure
  // text. If the title lagged behind the page, it is captured with the wrong text, or never, and
  // the later comparison fails.
  Pump->OnSleep = [&](Integer) {
    Settle();
    if (Form() && Form()->WaitingOnBrowser() && Shown().starts_with(u"The page could not be loaded."))
      titleWhileWaiting = Form()->windowTitle();
  };
  uint16_t closedPort = 0;
  {
    test::TestListener gone;
    closedPort = gone.Port();
  }
  // This server's only reply is a 500 status with an empty body.
  test::TestHttpServer failing({"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"});
  const struct {
    const char* What;
    String Root;
    String Reason;
  } cases[] = {
      {"nothing at the address", u"http://127.0.0.1:" + AsciiToString(std::to_string(closedPort)) + u"/",
       u"No connection to the server could be made: it takes none at this address, or cannot be reached."},
      {"unknown server", u"http://" + test::NameTooLongToResolve() + u"/",
       u"The server was not found: its name is not known. Check the address and the connection to the network."},
      {"error status", Utf8ToUtf16(failing.Url("/")),
       u"The server answered with an error: 500 Internal Server Error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Module->SetRootURL(c.Root);
    ASSERT_NE(Open(), nullptr);
    // The shown text has three lines: the fixed heading, the full address tried (root plus history
    // path), and the reason in words.
    EXPECT_EQ(Shown(), u"The page could not be loaded.\n" + c.Root + u"products/timesheets/history.php\n" + c.Reason);
    EXPECT_EQ(Form()->windowTitle(), QStringLiteral("Checking for updates failed"));
    EXPECT_EQ(titleWhileWaiting, QStringLiteral("Checking for updates failed"));
    EXPECT_DOUBLE_EQ(Module->Options.CheckUpdatesLast(), test::kStandardWindowsNow);
    CloseForm();
    // Cleared so that one case's capture cannot satisfy the next case.
    titleWhileWaiting.clear();
  }
}

// Escape closes the window as its Close button does, from the footer too, and the choices made
// in it are taken over.
TEST_F(UpdateWindow, EscapeClosesTheWindowAsItsCloseButtonDoes) {
  test::TestHttpServer server({Page("<p>History</p>")});
  Module->SetRootURL(Utf8ToUtf16(server.Url("/")));
  TvrFormCheckUpdates* form = Open();
  ASSERT_NE(form, nullptr);
  // The window is made active so the Escape key reaches the focused spin box as it would in real
  // use; Escape from a child control closes the whole window.
  QApplication::setActiveWindow(form);
  form->seCheckUpdatesDays()->setFocus();
  // This value must survive Escape, because Escape takes the choices over just as Close does.
  form->seCheckUpdatesDays()->setValue(30);
  QTest::keyClick(form->seCheckUpdatesDays(), Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Module->Updates(), nullptr) << "closed";
  EXPECT_EQ(Module->Options.CheckUpdatesInterval(), 30);
}

// A window waiting for its page refuses to close; the close asked for meanwhile (its frame's
// button, or Escape typed into the address bar during the wait's pause) follows once the check
// has ended, and the check's time and the typed days are kept.
TEST_F(UpdateWindow, AWindowWaitingForThePageClosesOnlyOnceTheCheckEnded) {
  // Runs once for each close path, each time with a fresh server and a zeroed check time.
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape in the address bar" : "the frame's close button");
    test::TestHttpServer server({Page("<p>History</p>")});
    Module->SetRootURL(Utf8ToUtf16(server.Url("/")));
    Module->Options.SetCheckUpdatesLast(0);
    // Starts true and is overwritten by the first close attempt made during the wait; once it is
    // false, the hook tries no more. It ends false only if the window refused to close while
    // waiting.
    bool closedWhileWaiting = true;
    Pump->OnSleep = [&](Integer) {
      TvrFormCheckUpdates* form = Form();
      if (form && form->WaitingOnBrowser() && closedWhileWaiting) {
        if (escape) {
          QApplication::setActiveWindow(form);
          form->seCheckUpdatesDays()->setValue(12);
          form->cbWebsiteSavedOutput_Nav_Addr()->setFocus();
          // Typing a letter first puts text into the bar, so the Escape lands on an edited address
          // bar.
          QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("h"));
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          closedWhileWaiting = !form->isVisible();
        } else {
          closedWhileWaiting = form->close();
        }
      }
      Settle();
    };
    // Created directly rather than through Open, since this test waits for the window to
    // disappear, not for a finished check.
    Module->CreateFormCheckUpdates_AfterAppRun();
    ASSERT_NE(Form(), nullptr);
    // The deferred close must happen after the check ended, and only then does the module drop its
    // window.
    ASSERT_TRUE(test::SpinUntil([&] {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return Module->Updates() == nullptr;
    })) << "closed after the wait";
    EXPECT_FALSE(closedWhileWaiting);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_DOUBLE_EQ(Module->Options.CheckUpdatesLast(), test::kStandardWindowsNow);
    if (escape) {
      EXPECT_EQ(Module->Options.CheckUpdatesInterval(), 12);
    }
  }
}

// A hidden window made its request by the time CheckForUpdates returns. It keeps the body verbatim
// as Content and creates no viewer.
TEST_F(UpdateWindow, AHiddenWindowFetchesThePageAsTextWithTheIdentity) {
  test::TestHttpServer server({Page("<p>History text</p>")});
  Module->SetRootURL(Utf8ToUtf16(server.Url("/")));
  Module->CreateFormCheckUpdates_Hidden();
  TvrFormCheckUpdates* form = Form();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isVisible());
  form->CheckForUpdates();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find(kIdentityLine), std::string::npos);
  EXPECT_EQ(form->Content(), u"<p>History text</p>");
  EXPECT_EQ(form->Host().ActiveViewer(), nullptr);
  EXPECT_DOUBLE_EQ(Module->Options.CheckUpdatesLast(), test::kStandardWindowsNow);
}

TEST_F(UpdateWindow, BrowserButtonsShowForKnownBrowsersAndPassTheAddressAsOneArgument) {
  test::TestHttpServer server({Page("<p>History</p>")});
  Module->SetRootURL(Utf8ToUtf16(server.Url("/")));
  TvrFormCheckUpdates* form = Open();
  ASSERT_NE(form, nullptr);
  // With no browser paths configured, no browser button shows and neither does their separator.
  for (TvrBrowserKind kind : {TvrBrowserKind::IE, TvrBrowserKind::FireFox, TvrBrowserKind::Opera,
                              TvrBrowserKind::Chrome, TvrBrowserKind::Safari})
    EXPECT_FALSE(form->BrowserButton(kind)->isVisible());
  EXPECT_FALSE(form->tbBrowserSep()->isVisible());
  CloseForm();

  const String browser = Dir / u"bin/browser";
  ScratchDir::Write(browser, "#!/bin/sh\nexit 0\n");
  ::chmod(Utf16ToUtf8(browser).c_str(), 0755);
  Module->Options.FireFox_Path = browser;
  auto* launcher = new TFakeLauncher;
  // The fake launcher records each run instead of starting a program; the swap restores the
  // previous launcher when it leaves scope.
  test::ServiceSwap<ILauncher, SetLauncher> launcherSwap{std::unique_ptr<ILauncher>(launcher)};
  form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->BrowserButton(TvrBrowserKind::FireFox)->isVisible());
  EXPECT_FALSE(form->BrowserButton(TvrBrowserKind::Chrome)->isVisible());
  EXPECT_TRUE(form->tbBrowserSep()->isVisible());
  const String typed = u"http://127.0.0.1/a\" --new-window \"file:///etc/passwd";
  form->cbWebsiteSavedOutput_Nav_Addr()->lineEdit()->setText(ToQ(typed));
  form->BrowserButton(TvrBrowserKind::FireFox)->trigger();
  ASSERT_EQ(launcher->Runs.size(), 1u);
  EXPECT_EQ(launcher->Runs[0].Program, browser);
  // The typed text, quotes and option-like words included, arrives as one argument. Wait is false,
  // so the window does not block on the browser.
  EXPECT_EQ(launcher->Runs[0].Args, std::vector<String>{typed});
  EXPECT_FALSE(launcher->Runs[0].Wait);
  EXPECT_TRUE(Boxes.Fake().Shown().empty());

  // A browser that does not start is told, by its name, with the address.
  launcher->RunResult = false;
  form->BrowserButton(TvrBrowserKind::FireFox)->trigger();
  ASSERT_EQ(Boxes.Fake().Shown().size(), 1u);
  EXPECT_EQ(Boxes.Fake().Shown()[0].Kind, mtError);
  EXPECT_EQ(Boxes.Fake().Shown()[0].Text, u"Could not start the browser \"" + browser + u"\" to show \"" +
                                              typed + u"\":\r\nThe program could not be started.");
}

}  // namespace
}  // namespace hv
