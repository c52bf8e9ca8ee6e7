/*
 * Tests the browser viewer TvrdvViewerIE, first on a fake engine that records navigations, calls
 * and sleep pauses, then on the QTextBrowser engine against scratch files and loopback HTTP
 * servers. The shared fixture registers the viewer as the catch-all for web and disk addresses in
 * a 400 by 300 container and installs a navigation veto that records every address and refuses any
 * containing "blocked". The fake fixture swaps in the engine factory and sleep pump for its
 * lifetime, while the real fixture pumps Qt events until a load completes or the engine is idle.
 * Page-load failure texts and printing to images and PDF are checked too.
 */
#include "gui/windows/UvrDocViewerBrowser.h"

#include "gui/windows/UvrDocViewerBrowserEngine.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackServer.h"
#include "support/PdfPrinter.h"
#include "support/ScratchDir.h"
#include "support/ServiceSwap.h"
#include "support/SpinUntil.h"

#include "platform/rtl/Utf.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtText.h"
#include "platform/ui/SleepPump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <set>

namespace hv {
namespace {

using P = TvrPathDataAccessType;

class BrowserViewerTest : public ::testing::Test {
 protected:
  BrowserViewerTest() {
    FContainer.resize(400, 300);
    FHost.SetHostContainer(&FContainer);
    FHost.RegisterNewViewer(P::pdaHttp, TvrdvHost::kPatternAll, TvrdvViewerClassOf<TvrdvViewerIE>());
    FHost.RegisterNewViewer(P::pdaDisk, TvrdvHost::kPatternAll, TvrdvViewerClassOf<TvrdvViewerIE>());
    // Asked therefore shows every address offered before loading, including redirect targets and
    // history moves on the real engine.
    FHost.OnNavigate = [this](TvrdvHost*, const String& AURL, bool& AAllow) {
      Asked.push_back(AURL);
      AAllow = AURL.find(u"blocked") == String::npos;
    };
  }
  // Closes the viewer in the destructor body, while the container and host members still exist.
  ~BrowserViewerTest() override { FHost.CloseActiveViewer(true); }
  TvrdvViewerIE* Viewer() { return dynamic_cast<TvrdvViewerIE*>(FHost.ActiveViewer()); }

  QWidget FContainer;
  TvrdvHost FHost;
  std::vector<String> Asked;  // every address the veto was asked about
};

// The viewer on the fake engine, with waits that only record their pauses.
class BrowserViewerFake : public BrowserViewerTest {
 protected:
  // The raw pointers stay usable because the swaps own these objects until the fixture ends.
  BrowserViewerFake()
      : FFactory(new TvrdvFakeBrowserEngineFactory),
        FPump(new TFakeSleepPump),
        FFactorySwap(std::unique_ptr<IvrdvBrowserEngineFactory>(FFactory)),
        FPumpSwap(std::unique_ptr<ISleepPump>(FPump)) {}
  // Closed while the fakes are still in place.
  ~BrowserViewerFake() override { FHost.CloseActiveViewer(true); }
  // Last is the engine the factory made most recently.
  TvrdvFakeBrowserEngine& Engine() { return *FFactory->Last; }

  TvrdvFakeBrowserEngineFactory* FFactory;
  TFakeSleepPump* FPump;
  test::ServiceSwap<IvrdvBrowserEngineFactory, SetBrowserEngineFactory> FFactorySwap;
  test::ServiceSwap<ISleepPump, SetSleepPump> FPumpSwap;
};

TEST_F(BrowserViewerFake, NavigationCarriesHeaderLinesOnlyForWhatIsSet) {
  // With nothing set, a navigation carries no extra header lines and no post data.
  FHost.ViewDocument(P::pdaHttp, u"https://host/a.php");
  ASSERT_EQ(Engine().Navigations.size(), 1u);
  EXPECT_EQ(Engine().Navigations[0].URL, u"https://host/a.php");
  EXPECT_EQ(Engine().Navigations[0].Headers, u"") << "no user agent, no referrer, no body: no lines";
  EXPECT_EQ(Engine().Navigations[0].PostData, "");
  // The engine's control is shown inside the host container.
  EXPECT_TRUE(Viewer()->GetViewerControl()->isVisibleTo(&FContainer));

  FHost.SetIdentifyViewerAs(u"Agent::2.3.3::");
  FHost.SetIdentifyReferrerAs(u"https://ref.example/");
  const Char form[] = u"q=caf\u00E9&x=1";
  // The form is posted: the content-type line appears because there is data, followed by the user
  // agent and the referrer.
  FHost.ViewDocument(P::pdaHttp, u"https://host/a.php", form);
  ASSERT_EQ(Engine().Navigations.size(), 2u);
  EXPECT_EQ(Engine().Navigations[1].Headers,
            u"Content-Type: application/x-www-form-urlencoded\r\nUser-Agent: Agent::2.3.3::\r\n"
            u"Referer: https://ref.example/\r\n");
  EXPECT_EQ(Engine().Navigations[1].PostData, "q=caf\xC3\xA9&x=1") << "form data goes out as UTF-8";
  // The first load was still running, so Stop is the only engine call before the new navigation.
  EXPECT_EQ(Engine().Calls, std::vector<String>{u"Stop"}) << "the load still running was stopped first";
}

TEST_F(BrowserViewerFake, TopDocumentCounterAndAddressReports) {
  std::vector<TvrdvStateChanges> changes;
  FHost.OnStateChanged = [&](TvrdvHost*, TvrdvStateChanges c) { changes.push_back(c); };
  FHost.ViewDocument(P::pdaHttp, u"https://host/");
  TvrdvViewerIE* v = Viewer();
  // Frame completions before the top document count down from 0 into the negatives; the top
  // document's completion makes the count positive, and later frames leave it.
  Engine().CompleteDocument(false, u"https://host/frame1", 3);
  EXPECT_EQ(v->DocumentCompleteCount(), -1);
  Engine().CompleteDocument(false, u"https://host/frame2", 3);
  EXPECT_EQ(v->DocumentCompleteCount(), -2);
  Engine().CompleteDocument(true, u"https://host/moved", 4);
  EXPECT_EQ(v->DocumentCompleteCount(), 3);
  Engine().CompleteDocument(false, u"https://host/frame3", 4);
  EXPECT_EQ(v->DocumentCompleteCount(), 3) << "a positive count stays";
  // Path follows the top document's address, and only that completion reports a path change.
  EXPECT_EQ(v->Path(), u"https://host/moved");
  EXPECT_EQ(changes, (std::vector{TvrdvStateChanges::scHostViewer, TvrdvStateChanges::scViewerPath}));
  FHost.OnStateChanged = nullptr;  // `changes` goes before the host closes its viewer
}

TEST_F(BrowserViewerFake, WaitIsTrueOnlyAfterThePauseOnceTheEngineIsIdle) {
  FHost.ViewDocument(P::pdaHttp, u"https://host/");
  int pumps = 0;
  // Pump 2 completes a frame, pump 3 the top document while the engine stays busy, and pump 5
  // clears busy.
  FPump->OnPump = [&] {
    ++pumps;
    if (pumps == 2) Engine().CompleteDocument(false, u"https://host/frame", 3);
    if (pumps == 3) Engine().CompleteDocument(true, u"https://host/", 4);  // still busy
    if (pumps == 5) Engine().FBusy = false;
  };
  // The pauses are 250, 250, then 5000 after the top document completed, then 250 once idle, 5750
  // ms in all and below the 7500 limit, so the wait gives true.
  EXPECT_TRUE(Viewer()->Bonus__WaitUntilReady(7500));
  EXPECT_EQ(FPump->Sleeps, (std::vector<Integer>{250, 250, 5000, 250}));
  EXPECT_FALSE(Viewer()->WaitIsRunning());
}

TEST_F(BrowserViewerFake, WaitOnAPageThatNeverCompletesStopsAfterItsCountedPasses) {
  FHost.ViewDocument(P::pdaHttp, u"https://host/");
  // The page never completes: 30 passes of 250 ms use up the 7500 ms limit, then the load is
  // stopped and the wait gives false.
  EXPECT_FALSE(Viewer()->Bonus__WaitUntilReady(7500));
  EXPECT_EQ(FPump->Sleeps, std::vector<Integer>(30, 250));
  EXPECT_EQ(Engine().Calls, std::vector<String>{u"Stop"});
  EXPECT_FALSE(Engine().Busy());

  // An engine slow to stop gets four passes of 125 ms, the last two pumping events.
  Engine().FBusy = true;
  Engine().StopEndsBusy = false;
  FPump->Sleeps.clear();
  FPump->Pumps = 0;
  // With a 0 ms limit the wait goes straight to stopping, and because the engine stays busy all
  // four stop passes run.
  EXPECT_FALSE(Viewer()->Bonus__WaitUntilReady(0));
  EXPECT_EQ(FPump->Sleeps, (std::vector<Integer>{125, 125, 125, 125}));
  EXPECT_EQ(FPump->Pumps, 3);
}

TEST_F(BrowserViewerFake, ClosingTheViewerDuringAWaitEndsTheWait) {
  FHost.ViewDocument(P::pdaHttp, u"https://host/");
  // Closing from inside a pump ends an unlimited (-1) wait with false and leaves the host with no
  // viewer.
  FPump->OnPump = [&] { FHost.CloseActiveViewer(true); };
  EXPECT_FALSE(Viewer()->Bonus__WaitUntilReady(-1)) << "no limit: only the closing ends it";
  EXPECT_EQ(FHost.ActiveViewer(), nullptr);

  // Cleaned without being freed: the wait stops the loading and ends.
  FHost.CloseActiveViewer(false);
  FHost.ViewDocument(P::pdaHttp, u"https://host/");
  TvrdvViewerIE* v = Viewer();
  // Clean during the wait stops the engine and ends the wait with false.
  FPump->OnPump = [&] { v->Clean(); };
  EXPECT_FALSE(v->Bonus__WaitUntilReady(-1));
  EXPECT_FALSE(v->WaitIsRunning());
  EXPECT_FALSE(Engine().Busy());
}

TEST_F(BrowserViewerFake, VetoRefusesProgrammaticAndClickedNavigation) {
  // The veto refuses the first navigation, so the engine records it as vetoed and never navigates;
  // clicks go to the veto as well, and Click reports whether the move went through.
  FHost.ViewDocument(P::pdaHttp, u"https://host/blocked.php");
  EXPECT_TRUE(Engine().Navigations.empty());
  EXPECT_EQ(Engine().Vetoed, std::vector<String>{u"https://host/blocked.php"});
  EXPECT_FALSE(Engine().Click(u"https://host/blocked/page.html"));
  EXPECT_TRUE(Engine().Click(u"https://host/fine.html"));
  EXPECT_EQ(Asked, (std::vector<String>{u"https://host/blocked.php", u"https://host/blocked/page.html",
                                        u"https://host/fine.html"}));
}

TEST_F(BrowserViewerFake, HistoryAndScrollingFollowTheEngine) {
  FHost.ViewDocument(P::pdaHttp, u"https://host/");
  TvrdvViewerIE* v = Viewer();
  // Before anything has loaded, Prior and PageDown make no engine call.
  v->Prior();
  v->PageDown();  // nothing loaded yet
  EXPECT_EQ(Engine().Calls, std::vector<String>{});
  // The engine's command-state event enables Back, while Forward stays off.
  Engine().Events.OnCommandStateChange(kBrowserCommandBack, true);
  EXPECT_TRUE(TvrdvHost::GetActiveHostViewerCanDoPrior({&FHost}));
  EXPECT_FALSE(v->CanDoNext());
  Engine().FSource = u"<p>x</p>";
  // Next sends nothing as Forward is off, and the page moves scroll by 200 pixels each way.
  v->Prior();
  v->Next();
  v->PageDown();
  v->PageUp();
  EXPECT_EQ(Engine().Calls, (std::vector<String>{u"GoBack", u"ScrollBy 0,200", u"ScrollBy 0,-200"}));
  // The document source comes from the engine, both as text and as the bytes of the stream.
  EXPECT_EQ(v->GetDocumentAsStr(), u"<p>x</p>");
  TvrMemoryStream* s = v->GetDocumentAsStream();
  EXPECT_EQ(std::string(static_cast<const char*>(s->Memory()), size_t(s->Size())), "<p>x</p>");
}

// The keyboard goes to a page only once it is complete; disabling takes the page's input away;
// the sound switch changes nothing on this engine. Without a control none of them does anything.
TEST_F(BrowserViewerFake, FocusDisableAndSoundSwitchesOfThePage) {
  // A viewer with no control: none of the switches does anything or fails.
  TvrdvViewerIE bare;
  bare.Bonus__SetBrowserFocused();
  bare.Bonus__SetBrowserDisabled();
  bare.Bonus__SetBrowserNoSound();
  EXPECT_EQ(bare.GetViewerControl(), nullptr);

  FHost.ViewDocument(P::pdaHttp, u"https://host/");
  QWidget* control = Viewer()->GetViewerControl();
  ASSERT_NE(control, nullptr);
  // Focus moves to the control only at kReadyStateComplete; the other states listed, 3 included,
  // leave focus on the container.
  const struct {
    Integer ReadyState;
    bool Focused;
  } cases[] = {{kReadyStateUninitialized, false},
               {kReadyStateLoading, false},
               {3, false},
               {kReadyStateComplete, true}};
  for (const auto& c : cases) {
    FContainer.setFocus();
    Engine().FReadyState = c.ReadyState;
    Viewer()->Bonus__SetBrowserFocused();
    EXPECT_EQ(FContainer.focusWidget() == control, c.Focused) << c.ReadyState;
  }
  const std::vector<String> calls = Engine().Calls;
  // NoSound leaves the control enabled and makes no engine call; Disabled then turns the control
  // off.
  Viewer()->Bonus__SetBrowserNoSound();
  EXPECT_TRUE(control->isEnabled());
  EXPECT_EQ(Engine().Calls, calls);
  Viewer()->Bonus__SetBrowserDisabled();
  EXPECT_FALSE(control->isEnabled());
}

// ---- the QTextBrowser engine against a loopback server ----

std::string Page(const std::string& contentType, const std::string& body) {
  // A 200 response with the given type and a Content-Length equal to the body's byte count.
  return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class BrowserViewerReal : public BrowserViewerTest {
 protected:
  // Pumps events until the shown document completed (or the engine gave up).
  bool LoadAndWait(P AKind, const String& AURL) {
    FHost.ViewDocument(AKind, AURL);
    return test::SpinUntil([&] {
      QApplication::processEvents();
      // Complete means the count turned positive, so the top document finished, and the engine is
      // no longer busy.
      return Viewer() && Viewer()->DocumentCompleteCount() > 0 && !Viewer()->Engine()->Busy();
    });
  }
  QTextBrowser* Browser() { return qobject_cast<QTextBrowser*>(Viewer()->GetViewerControl()); }
  // A mouse click on the link with text AText; false when the page shows no such text.
  bool ClickLink(const String& AText) {
    // The cursor is put one character into the found text so the point lies inside the link; press
    // and release go to the viewport at its centre with the matching global point.
    QTextCursor link = Browser()->document()->find(ToQ(AText));
    if (link.isNull()) return false;
    link.setPosition(link.selectionStart() + 1);
    const QPointF at = Browser()->cursorRect(link).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, at, Browser()->viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(Browser()->viewport(), &click);
    }
    return true;
  }
  // Pumps events until the engine is idle again.
  bool Settle() {
    return test::SpinUntil([&] {
      QApplication::processEvents();
      return !Viewer()->Engine()->Busy();
    });
  }
};

TEST_F(BrowserViewerReal, ClickedLinksBuildAHistoryToMoveIn) {
  test::ScratchDir dir;
  // A relative link into a subfolder.
  test::ScratchDir::Write(dir / u"one.htm",
                          "<html><body><p>One <a href=\"sub/two.htm\">forward</a></p></body></html>");
  test::ScratchDir::Write(dir / u"sub/two.htm", "<html><body><p>Two</p></body></html>");
  ASSERT_TRUE(LoadAndWait(P::pdaDisk, dir / u"one.htm"));
  FContainer.show();
  QApplication::processEvents();
  EXPECT_FALSE(Viewer()->CanDoPrior());
  ASSERT_TRUE(ClickLink(u"forward"));
  ASSERT_TRUE(Settle());
  // The click resolved the relative link against the page's folder.
  EXPECT_EQ(Viewer()->Path(), dir / u"sub/two.htm");
  EXPECT_NE(FromQ(Browser()->toPlainText()).find(u"Two"), String::npos);
  EXPECT_TRUE(Viewer()->CanDoPrior());
  EXPECT_FALSE(Viewer()->CanDoNext());

  // Prior and Next move through the two-page history and switch the can-do flags.
  Viewer()->Prior();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Viewer()->Path(), dir / u"one.htm");
  EXPECT_FALSE(Viewer()->CanDoPrior());
  EXPECT_TRUE(Viewer()->CanDoNext());
  Viewer()->Next();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Viewer()->Path(), dir / u"sub/two.htm");
  EXPECT_EQ(Asked, (std::vector<String>{dir / u"one.htm", dir / u"sub/two.htm", dir / u"one.htm",
                                        dir / u"sub/two.htm"}))
      << "the veto is asked before moves in the history too";
}

TEST_F(BrowserViewerReal, AWindowThatClosesTheViewerWhenALinkIsClickedIsSurvived) {
  test::ScratchDir dir;
  test::ScratchDir::Write(dir / u"one.htm", "<html><body><p><a href=\"two.htm\">away</a></p></body></html>");
  ASSERT_TRUE(LoadAndWait(P::pdaDisk, dir / u"one.htm"));
  FContainer.show();
  QApplication::processEvents();
  // This veto closes the whole viewer from inside a click and refuses the move; the host must end
  // with no viewer and nothing may fail.
  FHost.OnNavigate = [this](TvrdvHost*, const String&, bool& AAllow) {
    FHost.CloseActiveViewer(true);
    AAllow = false;
  };
  ASSERT_TRUE(ClickLink(u"away"));
  QApplication::processEvents();
  EXPECT_EQ(FHost.ActiveViewer(), nullptr);
}

TEST_F(BrowserViewerReal, LoadsAPageAfterARedirectAndAsksBeforeEveryStep) {
  // The first answer redirects /a.html to /b.html, and the second serves a page with a link the
  // veto refuses.
  test::TestHttpServer server({"HTTP/1.1 302 Found\r\nLocation: /b.html\r\nContent-Length: 0\r\n\r\n",
                               Page("text/html; charset=utf-8",
                                    "<html><body><h2>Page B</h2><p>Caf\xC3\xA9. <a "
                                    "href=\"blocked.html\">Next</a></p></body></html>")});
  FHost.SetIdentifyViewerAs(u"Agent::2.3.3::");
  const String a = Utf8ToUtf16(server.Url("/a.html")), b = Utf8ToUtf16(server.Url("/b.html"));
  ASSERT_TRUE(LoadAndWait(P::pdaHttp, a));
  // Both addresses went through the veto, and Path ends as the redirect target.
  EXPECT_EQ(Asked, (std::vector<String>{a, b})) << "the redirect target passed the veto too";
  EXPECT_EQ(Viewer()->Path(), b);
  EXPECT_NE(Viewer()->GetDocumentAsStr().find(u"<h2>Page B</h2>"), String::npos) << "the decoded source";
  EXPECT_NE(FromQ(Browser()->toPlainText()).find(u"Caf\u00E9."), String::npos);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The user agent set on the host is sent with the redirected request too.
  for (const auto& r : requests) EXPECT_NE(r.find("\r\nUser-Agent: Agent::2.3.3::\r\n"), std::string::npos);

  FContainer.show();
  // A screenshot of the container is saved into the build folder.
  EXPECT_TRUE(FContainer.grab().save(QStringLiteral(HV_BUILD_DIR "/doc-viewer-browser.png")));

  // A click on a link the veto refuses loads nothing.
  ASSERT_TRUE(ClickLink(u"Next"));
  QApplication::processEvents();
  EXPECT_EQ(Asked.back(), Utf8ToUtf16(server.Url("/blocked.html")));
  EXPECT_FALSE(Viewer()->Engine()->Busy());
  // No third request reached the server.
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(BrowserViewerReal, FormDataIsPostedAsUtf8AndASeeOtherContinuesWithAGet) {
  // The POST is answered with 303, after which the target is fetched with GET.
  test::TestHttpServer server({"HTTP/1.1 303 See Other\r\nLocation: /done.html\r\nContent-Length: 0\r\n\r\n",
                               Page("text/html", "<p>Thanks</p>")});
  const Char form[] = u"name=J\u00FCrgen";
  FHost.ViewDocument(P::pdaHttp, Utf8ToUtf16(server.Url("/form.php")), form);
  ASSERT_TRUE(test::SpinUntil([&] {
    QApplication::processEvents();
    return Viewer()->DocumentCompleteCount() > 0;
  }));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].substr(0, 15), "POST /form.php ");
  EXPECT_NE(requests[0].find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  // The field goes out as UTF-8: "name=J" is 6 bytes, ü takes 2 and "rgen" 4, so the body's last
  // 12 bytes are the whole field.
  EXPECT_EQ(requests[0].substr(requests[0].size() - 12), "name=J\xC3\xBCrgen");
  EXPECT_EQ(requests[1].substr(0, 15), "GET /done.html ");
  EXPECT_EQ(Viewer()->GetDocumentAsStr(), u"<p>Thanks</p>");
}

TEST_F(BrowserViewerReal, RedirectsEndAfterTheirHopLimit) {
  // Every answer redirects again; loading gives up after ten redirects and shows failure text
  // naming the last target.
  test::TestHttpServer server({"HTTP/1.1 302 Found\r\nLocation: /again.html\r\nContent-Length: 0\r\n\r\n"});
  ASSERT_TRUE(LoadAndWait(P::pdaHttp, Utf8ToUtf16(server.Url("/loop.html"))));
  EXPECT_EQ(server.Requests().size(), 11u) << "the first request and ten redirects";
  EXPECT_NE(FromQ(Browser()->toPlainText())
                .find(u"The page could not be loaded.\n" + Utf8ToUtf16(server.Url("/again.html")) +
                      u"\nIt sends the browser on to other addresses too many times."),
            String::npos);
}

// Every reason a request can fail for has words of its own; an answer with an error status and no
// page of its own is told by its status.
TEST(PageLoadFailure, EveryReasonHasItsOwnWords) {
  // Every failure after None up to Other must give a reason no other failure gives.
  std::set<String> reasons;
  for (int f = int(TvrInetFailure::None) + 1; f <= int(TvrInetFailure::Other); ++f) {
    const String reason = PageLoadFailure_Reason(TvrInetFailure(f), TvrHttpResponseCode::rcCommError);
    EXPECT_TRUE(reasons.insert(reason).second) << Utf16ToUtf8(reason);
  }
  // With no failure the reason names the status code and its text.
  EXPECT_EQ(PageLoadFailure_Reason(TvrInetFailure::None, TvrHttpResponseCode::rc404),
            u"The server answered with an error: 404 Not Found.");
  // An unknown result with no failure is worded like the Other failure.
  EXPECT_EQ(PageLoadFailure_Reason(TvrInetFailure::None, TvrHttpResponseCode::rcUnknownResult),
            PageLoadFailure_Reason(TvrInetFailure::Other, TvrHttpResponseCode::rc200));
}

TEST_F(BrowserViewerReal, PageInWindows1252DeclaredByMetaShowsItsAccents) {
  // The header gives no charset, so the meta decides, and 0x80 shows as the euro sign in both the
  // source and the shown text.
  test::TestHttpServer server({Page("text/html",
                                    "<html><head><meta charset=\"windows-1252\"></head>"
                                    "<body><p>Caf\xE9 cr\xE8me \x80</p></body></html>")});
  ASSERT_TRUE(LoadAndWait(P::pdaHttp, Utf8ToUtf16(server.Url("/latin.html"))));
  EXPECT_NE(Viewer()->GetDocumentAsStr().find(u"Caf\u00E9 cr\u00E8me \u20AC"), String::npos);
  EXPECT_NE(FromQ(Browser()->toPlainText()).find(u"Caf\u00E9 cr\u00E8me \u20AC"), String::npos);
}

TEST_F(BrowserViewerReal, LocalPageReadsLocalPicturesAndReachesNoServer) {
  // A server that would serve a picture; the local page must never fetch it.
  test::TestHttpServer server({Page("image/png", "")});
  test::ScratchDir dir;
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(ToQ(dir / u"pic.png")));
  // The page holds one local picture and one remote one.
  test::ScratchDir::Write(dir / u"page.htm", "<html><body><p>Local</p><img src=\"pic.png\"><img src=\"" +
                                                 server.Url("/remote.png") + "\"></body></html>");
  ASSERT_TRUE(LoadAndWait(P::pdaDisk, dir / u"page.htm"));
  // Only the page itself was offered to the veto, not its pictures.
  EXPECT_EQ(Asked, std::vector<String>{dir / u"page.htm"});
  FContainer.show();
  QApplication::processEvents();
  QTextDocument* doc = Browser()->document();
  // The local picture was loaded as a resource and the remote one was not.
  EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png"))).isNull());
  EXPECT_TRUE(doc->resource(QTextDocument::ImageResource, QUrl(ToQ(Utf8ToUtf16(server.Url("/remote.png")))))
                  .isNull());
  EXPECT_TRUE(server.Requests().empty()) << "a local page never reaches out on its own";

  const QImage shot = Viewer()->GetDocumentAsBmp();
  ASSERT_FALSE(shot.isNull());
  // The bitmap covers the whole document height, rounded up.
  EXPECT_EQ(shot.height(), int(std::ceil(doc->size().height())));
  // Owned by the swap after the next line; the raw pointer is used to read the printed pages.
  auto* printer = new TImagePrinter(QSize(850, 1100), 100);
  test::ServiceSwap<TPrinter, SetPrinter> swap{std::unique_ptr<TPrinter>(printer)};
  Viewer()->Print();
  ASSERT_EQ(printer->Pages().size(), 1u);
  bool red = false;
  // Searches the top-left 200 by 200 pixels for the picture's red.
  for (int y = 0; y < 200 && !red; ++y)
    for (int x = 0; x < 200 && !red; ++x) red = printer->Pages()[0].pixelColor(x, y) == QColor(Qt::red);
  EXPECT_TRUE(red) << "the page's picture is printed";
}

// A printout to a file that cannot be written whole (the disk fills up while it is written) is
// told, naming the page, and the file keeps the earlier printout.
TEST_F(BrowserViewerReal, APrintoutThatCannotBeWrittenWholeIsToldAndTheEarlierFileStays) {
  test::ScratchDir dir;
  std::string body;
  // 200 lines make the printout large enough that half its size cuts it off.
  for (int i = 0; i < 200; ++i) body += "<p>Line " + std::to_string(i) + " of the help page.</p>";
  test::ScratchDir::Write(dir / u"page.htm", "<html><head><title>Clock</title></head><body>" + body + "</body></html>");
  ASSERT_TRUE(LoadAndWait(P::pdaDisk, dir / u"page.htm"));
  // Message boxes are faked and recorded.
  TFakeMessageBoxScope boxes;
  test::PdfPrinter pdf;
  Viewer()->Print();
  ASSERT_TRUE(boxes.Fake().Shown().empty());
  const std::string earlier = test::ScratchDir::Read(FromQ(pdf.File()));
  ASSERT_TRUE(pdf.Text().contains(QStringLiteral("Line 199")));

  {
    // A file size limit of half the earlier printout makes the second write fail; the limit ends
    // when the block closes.
    const test::FileSizeLimit full(earlier.size() / 2);
    ASSERT_TRUE(full.Set());
    Viewer()->Print();
  }
  ASSERT_EQ(boxes.Fake().Shown().size(), 1u);
  // The message names the page by its title, then the file and the system's error text.
  EXPECT_EQ(boxes.Fake().Shown()[0].Text, u"These pages could not be printed:\r\nClock\r\n\r\n"
                                               u"The printout could not be finished: " + FromQ(pdf.File()) +
                                               u": File too large");
  // The earlier file is unchanged byte for byte.
  EXPECT_EQ(test::ScratchDir::Read(FromQ(pdf.File())), earlier);
}

TEST_F(BrowserViewerReal, StopEndsATransferThatNeverFinishes) {
  std::atomic<bool> requested{false}, ended{false}, closedByClient{false};
  test::LoopbackServer server([&](test::TestConn& c) {
    if (c.ReadUntil("\r\n\r\n").empty()) return;
    // Promises 100000 bytes but sends only a few, so the load never ends on its own.
    c.Write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n<html><body>part");
    requested = true;
    char byte;
    // The client hanging up (an orderly close, or a reset when it left bytes unread) ends this
    // read at once; a client that stays ends it after the connection's 5 s receive limit.
    const ssize_t n = ::recv(c.Fd(), &byte, 1, 0);
    // A zero-byte read or any error other than the time-out codes counts as the client closing.
    closedByClient = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    ended = true;
  });
  FHost.ViewDocument(P::pdaHttp,
                     u"http://127.0.0.1:" + Utf8ToUtf16(std::to_string(server.Port())) + u"/slow.html");
  ASSERT_TRUE(test::SpinUntil([&] { return requested.load(); }));
  EXPECT_TRUE(Viewer()->Engine()->Busy());
  // Stop ends Busy at once, before the server sees the connection close.
  Viewer()->Engine()->Stop();
  EXPECT_FALSE(Viewer()->Engine()->Busy());
  ASSERT_TRUE(test::SpinUntil([&] {
    QApplication::processEvents();
    return ended.load();
  }));
  EXPECT_TRUE(closedByClient);
  EXPECT_EQ(Viewer()->DocumentCompleteCount(), 0) << "nothing of the stopped page is shown";
}

}  // namespace
}  // namespace hv
