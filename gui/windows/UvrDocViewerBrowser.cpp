/*
 * Runs the browser viewer on an engine object made on the first ViewerInit. ViewerInit wires the
 * engine's events to the viewer's state and to the host. ViewerOpen stops any loading and starts a
 * navigation with the host's headers, and Clean stops loading and releases the control.
 * DocumentComplete keeps a counter that turns positive at the first top-level completion, and the
 * wait reads it. StopLoading and the wait pump events, so after each pump they check the FAlive
 * weak reference and return false, touching no member, once the viewer is freed.
 */
#include "gui/windows/UvrDocViewerBrowser.h"

#include "platform/rtl/Utf.h"
#include "platform/ui/SleepPump.h"

#include <QWidget>

#include <cstdlib>

namespace hv {

namespace {
// Sleep of one wait pass, and also the amount added to the counted time per pass, however long the
// pass really took.
constexpr Integer kWaitPassMs = 250;
// A single pause after the top document completed; it is not counted against the wait limit.
constexpr Integer kWaitPauseMs = 5000;
// Sleep per waiting pass of StopLoading; there are at most four such passes, 500 ms of sleep in
// all.
constexpr Integer kStopPassMs = 125;
}  // namespace

// The viewer has an address before its first navigation. The set announces refresh, print and the
// history steps.
TvrdvViewerIE::TvrdvViewerIE() {
  FPath = u"about:blank";
  FNavSupports = {TvrdvNavSupports::nsRefresh, TvrdvNavSupports::nsPrint, TvrdvNavSupports::nsNextPage,
                  TvrdvNavSupports::nsPriorPage};
}

TvrdvViewerIE::~TvrdvViewerIE() = default;

void TvrdvViewerIE::ViewerInit() {
  TvrdvViewer::ViewerInit();
  // The engine is made only once; a re-used viewer keeps it and only re-assigns the handlers
  // below.
  if (!FWebBrowser) FWebBrowser = BrowserEngineFactory().Create(FParent);
  // The control is gone when its container was destroyed first; the viewer then shows nothing.
  if (QWidget* control = FWebBrowser->Control()) PlaceControlInParent(control);

  TvrdvBrowserEngineEvents& e = FWebBrowser->Events;
  e.OnCommandStateChange = [this](Integer ACommand, bool AEnable) {
    if (ACommand == kBrowserCommandForward) FCanDoNext = AEnable;
    if (ACommand == kBrowserCommandBack) FCanDoPrior = AEnable;
  };
  // The host's OnNavigate may veto the navigation. The failure flag is reset only for navigations
  // that go ahead.
  e.OnBeforeNavigate = [this](const String& AURL, bool& ACancel) {
    bool allow = true;
    if (FHost) FHost->DoNavigate(AURL, allow);
    ACancel = !allow;
    if (allow) FLastLoadFailed = false;
  };
  // Not cancelling lets the engine show its own error page, which LastLoadFailed then reports.
  e.OnNavigateError = [this](const String&, bool& ACancel) {
    FLastLoadFailed = true;
    ACancel = false;
  };
  // Frames complete too, but only the top document changes the viewer's address.
  e.OnNavigateComplete = [this](bool ATopLevel, const String& AURL) {
    if (!ATopLevel) return;
    FPath = AURL;
    SignalStateChange(TvrdvStateChanges::scViewerPath);
  };
  e.OnDocumentComplete = [this](bool ATopLevel, const String&) { DocumentComplete(ATopLevel); };
  e.OnProgressChange = [this](Integer AProgress, Integer AProgressMax) {
    FProgressCur = AProgress;
    FProgressMax = AProgressMax;
    SignalStateChange(TvrdvStateChanges::scViewerProgress);
  };
  e.OnStatusTextChange = [this](const String& AText) {
    FStatusText = AText;
    SignalStateChange(TvrdvStateChanges::scViewerStatusText);
  };
  e.OnQueryUserAgent = [this] { return FHost ? FHost->IdentifyViewerAs() : String(); };
}

// For example, with post data, agent "A" and no referrer, the result is the Content-Type line
// followed by "User-Agent: A" and CR LF.
String TvrdvViewerIE::NavigationHeaders(const TvrdvHost* AHost, bool AWithPostData) {
  String headers;
  if (AWithPostData) headers += u"Content-Type: application/x-www-form-urlencoded\r\n";
  if (AHost && !AHost->IdentifyViewerAs().empty())
    headers += u"User-Agent: " + AHost->IdentifyViewerAs() + u"\r\n";
  if (AHost && !AHost->IdentifyReferrerAs().empty())
    headers += u"Referer: " + AHost->IdentifyReferrerAs() + u"\r\n";
  return headers;
}

void TvrdvViewerIE::ViewerOpen() {
  TvrdvViewer::ViewerOpen();
  // StopLoading returns false when the viewer was freed while events were pumped, so nothing more
  // may be touched.
  if (!FWebBrowser || !StopLoading()) return;
  // Reset so that the wait counts only completions of this navigation.
  FWebBrowserDocumentComplete_Count = 0;
  TvrdvNavigation nav;
  nav.URL = FPath;
  // The form data goes out as UTF-8, the encoding its content type is read with.
  if (FRequestDataPtr) nav.PostData = Utf16ToUtf8(String(FRequestDataPtr));
  nav.Headers = NavigationHeaders(FHost, !nav.PostData.empty());
  if (QWidget* control = FWebBrowser->Control()) control->show();
  try {
    FWebBrowser->Navigate(nav);
  } catch (...) {
    // A navigation the engine refuses leaves the view as it was.
  }
}

// Trace: starting from 0, two frame completions give -1 and -2, and the top completion makes it -3
// and then 3. Once positive it stays, so it holds the number of completions up to and including
// the first top-level one.
void TvrdvViewerIE::DocumentComplete(bool ATopLevel) {
  Integer& count = FWebBrowserDocumentComplete_Count;
  if (count <= 0) --count;
  if (ATopLevel) count = std::abs(count);
}

bool TvrdvViewerIE::StopLoading() {
  if (!FWebBrowser) return true;
  std::weak_ptr<char> alive = FAlive;
  try {
    // Pass 0 asks the engine to stop, passes 1 and 2 only sleep, and passes 3 and 4 also pump
    // events. Pass 5 gives up while the engine is still busy. The loop ends at once when the
    // engine is idle.
    for (int pass = 0; FWebBrowser->Busy(); ++pass) {
      if (pass == 0) {
        FWebBrowser->Stop();
      } else if (pass <= 2) {
        SleepPump().SleepMs(kStopPassMs);
      } else if (pass <= 4) {
        SleepPump().SleepMs(kStopPassMs);
        SleepPump().ProcessMessages();
      } else {
        break;
      }
      if (alive.expired()) return false;
    }
  } catch (...) {
    // A failing engine ends the attempt; the document stays as it is.
  }
  return !alive.expired();
}

// Trace with AWaitMaxMS 1000: counted is 0, 250, 500 and 750 at the checks and 1000 on the fifth,
// which stops loading and returns false after four 250 ms sleeps plus pumping time. Returns taken
// after the viewer was freed skip leave, because its flags are gone.
bool TvrdvViewerIE::Bonus__WaitUntilReady(Integer AWaitMaxMS) {
  std::weak_ptr<char> alive = FAlive;
  FBonus__WaitUntilReady_IsRunning = true;
  auto leave = [this](bool AResult) {
    FBonus__WaitUntilReady_IsRunning = false;
    FBonus__WaitUntilReady_NeedBreak = false;
    return AResult;
  };
  bool seen = false;
  Int64 counted = 0;
  for (;;) {
    if (FBonus__WaitUntilReady_NeedBreak || !FWebBrowser) {
      if (!StopLoading()) return false;
      return leave(false);
    }
    SleepPump().ProcessMessages();
    if (alive.expired()) return false;
    // A break requested during the pump is handled at the top of the loop.
    if (FBonus__WaitUntilReady_NeedBreak) continue;
    // The pause happens only once; the next pass then returns true as soon as the engine is idle.
    if (FWebBrowserDocumentComplete_Count > 0 && FWebBrowser->ReadyState() >= kReadyStateComplete && !seen) {
      seen = true;
      SleepPump().SleepMs(kWaitPauseMs);
      if (alive.expired()) return false;
      continue;
    }
    if (seen && !FWebBrowser->Busy()) return leave(true);
    if (AWaitMaxMS >= 0) {
      if (counted >= AWaitMaxMS) {
        if (!StopLoading()) return false;
        return leave(false);
      }
      counted += kWaitPassMs;
    }
    SleepPump().SleepMs(kWaitPassMs);
    if (alive.expired()) return false;
  }
}

void TvrdvViewerIE::Bonus__SetBrowserFocused() {
  // Focus is not moved before the page is complete.
  if (!FWebBrowser || FWebBrowser->ReadyState() < kReadyStateComplete) return;
  if (QWidget* control = FWebBrowser->Control()) control->setFocus(Qt::OtherFocusReason);
}

void TvrdvViewerIE::Bonus__SetBrowserDisabled() {
  if (!FWebBrowser) return;
  if (QWidget* control = FWebBrowser->Control()) control->setEnabled(false);
}

// While a wait is running, loading is not stopped here; the wait stops it itself when it sees the
// break flag. The control is released in both cases.
void TvrdvViewerIE::Clean() {
  TvrdvViewer::Clean();
  if (FBonus__WaitUntilReady_IsRunning) {
    // The wait is further down this thread's stack and cannot finish while Clean waits for it:
    // it is told to end and sees for itself when the viewer is gone.
    FBonus__WaitUntilReady_NeedBreak = true;
  } else if (!StopLoading()) {
    return;
  }
  if (FWebBrowser && FWebBrowser->Control()) ReleaseControlFromParent(FWebBrowser->Control());
}

void TvrdvViewerIE::Print() {
  if (FWebBrowser) FWebBrowser->Print();
}

void TvrdvViewerIE::Refresh() {
  if (FWebBrowser) FWebBrowser->Reload();
}

void TvrdvViewerIE::Next() {
  if (FWebBrowser && CanDoNext()) FWebBrowser->GoForward();
}

void TvrdvViewerIE::Prior() {
  if (FWebBrowser && CanDoPrior()) FWebBrowser->GoBack();
}

// Scrolls vertically by a fixed 200; negative is up.
void TvrdvViewerIE::PageUp() {
  if (FWebBrowser && FWebBrowser->HasDocument()) FWebBrowser->ScrollBy(0, -200);
}

void TvrdvViewerIE::PageDown() {
  if (FWebBrowser && FWebBrowser->HasDocument()) FWebBrowser->ScrollBy(0, 200);
}

// The base buffer is emptied first and the source is written as UTF-8 bytes. Without a document
// the buffer stays empty.
TvrMemoryStream* TvrdvViewerIE::GetDocumentAsStream() {
  TvrMemoryStream* stream = TvrdvViewer::GetDocumentAsStream();
  if (!FWebBrowser || !FWebBrowser->HasDocument()) return stream;
  const std::string bytes = Utf16ToUtf8(FWebBrowser->DocumentSource());
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), Int64(bytes.size()));
  return stream;
}

String TvrdvViewerIE::GetDocumentAsStr() { return FWebBrowser ? FWebBrowser->DocumentSource() : String(); }

void TvrdvViewerIE::SetDocumentAsStr(const String& AStr) {
  if (FWebBrowser) FWebBrowser->SetDocumentSource(AStr);
}

QImage TvrdvViewerIE::GetDocumentAsBmp() { return FWebBrowser ? FWebBrowser->RenderDocument() : QImage(); }

QWidget* TvrdvViewerIE::GetViewerControl() { return FWebBrowser ? FWebBrowser->Control() : nullptr; }

}  // namespace hv
