/*
 * Provides the viewer's HTML engine, which shows pages in a QTextBrowser. Each navigation first
 * passes the OnBeforeNavigate veto in Start. It then runs as a TLoadJob on its own std::thread
 * through the content fetcher. When the fetch ends, a queued call on FContext brings the job back
 * to Done on the GUI thread. Done follows redirects up to kMaxRedirects, turns failures into
 * OnNavigateError and an optional error page, and otherwise shows the text, updates the history
 * and raises the completion events. Every handler call is followed by a check on a weak copy of
 * FAlive, so nothing of the engine is touched once a handler has freed it.
 */
#include "gui/windows/UvrDocViewerBrowserEngine.h"

#include "base/UvrSysNet.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/windows/MvrWebSiteUtilities.h"
#include "platform/rtl/ServiceSlot.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtText.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <iterator>
#include <span>
#include <thread>
#include <utility>

namespace hv {

namespace {

// Redirects followed for one navigation before it is given up.
constexpr int kMaxRedirects = 10;
// Bounds for one request of the engine: connecting, and each wait for data.
constexpr Integer kRequestTimeOutMs = 30000;

// The section under which every page-load text is kept, and the variable that kErrorStatus fills
// in with the status number and its text.
constexpr StringView kTextSection = u"__MessageText__PageLoad";
constexpr StringView kStatusVar = u"dynHttpStatus";

// A translation key together with its English text, which is used when no translation exists and
// which SetNativeTexts_PageLoadFailure registers as the native text.
struct TPageText {
  StringView Key;
  StringView English;
};

constexpr TPageText kNotLoaded = {u"PageNotLoaded", u"The page could not be loaded."};
constexpr TPageText kTooManyRedirects = {u"LoadFailedRedirects",
                                         u"It sends the browser on to other addresses too many times."};
constexpr TPageText kErrorStatus = {u"LoadFailedStatus", u"The server answered with an error: {dynHttpStatus}."};
// One reason per transport failure, indexed by TvrInetFailure; the slot of None holds the reason of
// Other, the one that says nothing is known.
constexpr TPageText kFailures[] = {
    {u"LoadFailedOther", u"The reason is not known."},
    {u"LoadFailedBadAddress", u"The address names no server."},
    {u"LoadFailedHostNotFound",
     u"The server was not found: its name is not known. Check the address and the connection to the network."},
    {u"LoadFailedConnect",
     u"No connection to the server could be made: it takes none at this address, or cannot be reached."},
    {u"LoadFailedTimedOut", u"The server did not answer in time."},
    {u"LoadFailedBroken", u"The connection to the server broke off."},
    {u"LoadFailedSecure",
     u"No secure connection to the server could be made: its certificate is not trusted or does not match "
     u"its name, or the encryption failed."},
    {u"LoadFailedDecompress", u"The page came packed in a form that could not be unpacked."},
    {u"LoadFailedStopped", u"The loading was stopped."},
    {u"LoadFailedNoAnswer", u"The server closed the connection without an answer."},
    {u"LoadFailedFileMissing", u"This file does not exist on this computer."},
};
// Each failure value below Other has its own slot, so kFailures[size_t(AFailure)] is in range for
// each of them; slot 0 is reached for None and stands for Other.
static_assert(std::size(kFailures) == size_t(TvrInetFailure::Other));

// Looks AText up in kTextSection of the shared texts, falls back to its English form, and fills
// placeholders such as {dynHttpStatus} from AVars.
String PageText(const TPageText& AText, std::span<const TvrlgTextVar> AVars = {}) {
  return TransResText(GetLanguageControllerDefault(), kTransID_Shared, String(kTextSection), String(AText.Key),
                      String(AText.English), AVars);
}

// Trimmed and lowered first, so " About:Blank " counts as well.
bool IsAboutBlank(const String& AURL) { return LowerCaseStr(TrimStr(AURL)) == u"about:blank"; }

// An address or local path as a QUrl, and back: local documents keep their plain path form, which
// is what the navigation veto and the fetcher expect.
QUrl ToUrl(const String& AURL) {
  if (UrlIsDiskPath(AURL) && !IsStrBeginningWith(u"file://", LowerCaseAsciiStr(AURL)))
    return QUrl::fromLocalFile(ToQ(AURL));
  return QUrl(ToQ(AURL));
}

String FromUrl(const QUrl& AUrl) {
  if (AUrl.isLocalFile()) return FromQ(AUrl.toLocalFile());
  return FromQ(AUrl.toString());
}

// The value of header line AName ("User-Agent") in CR LF separated lines; "" when absent.
String HeaderValue(const String& AHeaders, const String& AName) {
  // The match ignores case and takes the first matching line, e.g. "user-agent:  X" gives "X" for
  // "User-Agent".
  const String prefix = LowerCaseAsciiStr(AName) + u":";
  for (const String& line : SplitStrToDynStrArr(AHeaders, u"\r\n", false))
    if (IsStrBeginningWith(prefix, LowerCaseAsciiStr(line)))
      return TrimStr(StringView(line).substr(prefix.size()));
  return {};
}

bool IsRedirect(TvrHttpResponseCode ACode) {
  // Only these statuses are followed as redirects; others such as 304 are treated as a normal
  // answer.
  switch (GetNumberOfHttpResponseCode(ACode)) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
      return true;
    default:
      return false;
  }
}

// Documents of these types are shown as plain text; all others are set as HTML.
bool IsPlainTextType(TvrxMimeType AMime) {
  return AMime == TvrxMimeType::mtText_Plain || AMime == TvrxMimeType::mtText_Css ||
         AMime == TvrxMimeType::mtText_Javascript;
}

// One request of a navigation; the worker fills the result, the GUI thread reads it afterwards.
struct TLoadJob {
  // in
  String URL;
  bool Post = false;
  std::string PostData;
  String UserAgent;
  String Referer;
  int Hops = 0;
  int HistoryIndex = -1;  // >= 0: a move inside the history, which stays as it is
  // out
  String Text;
  TvrHttpResponseCode Code = TvrHttpResponseCode::rcNoRequest;
  String RedirectURI;
  TvrxMimeType Mime = TvrxMimeType::mt__Unknown;
  TvrInetFailure Failure = TvrInetFailure::None;
  bool Failed = false;

  // Set on the GUI thread by Stop, Start or the destructor, and read on the worker through the
  // fetcher's abort predicate.
  std::atomic<bool> Abort{false};
};

void RunLoadJob(TLoadJob& AJob) {
  try {
    TvrWebSiteLinksFetcher_Options options;
    options.TimeOut_Connect = kRequestTimeOutMs;
    options.TimeOut_ContentRead = kRequestTimeOutMs;
    options.AllowFollowRedirects = true;
    options.UserAgent_Primary_NC = AJob.UserAgent;
    auto fetcher = TvrWebPageContentFetcherHelper::Do__CreateObject_WithOptions(
        AJob.URL, TvrWebPageContentFetcher_HttpPaths__Root::StaticClass(), &options);
    fetcher->Request_Begin();
    fetcher->SetAdjust_DynModeEnabledPerRequest_Referer(AJob.Referer);
    // Capturing the job by reference is sound because the worker lambda holds a shared_ptr to it
    // for the whole run.
    fetcher->SetAbortPredicate([&AJob] { return AJob.Abort.load(); });
    AJob.Text = AJob.Post ? fetcher->FullRequestPostStr(AJob.URL, Utf8ToUtf16(AJob.PostData), false)
                          : fetcher->FullRequestGetStr(AJob.URL);
    AJob.Code = fetcher->ResponseCode();
    AJob.RedirectURI = fetcher->CurrentRedirectURI();
    AJob.Mime = fetcher->MimeTypeOrg();
    AJob.Failure = fetcher->Failure();
    // No answer at all, or an error status without a page of its own to show.
    const Integer number = GetNumberOfHttpResponseCode(AJob.Code);
    // E.g. a 404 with its own body is shown as that page, a 404 with an empty body counts as
    // failed, and a code below 100 means no answer came.
    AJob.Failed = number < 100 || (number >= 400 && AJob.Text.empty());
  } catch (...) {
    // Any exception counts as a failure with an unknown reason.
    AJob.Failed = true;
    AJob.Failure = TvrInetFailure::Other;
  }
}

// The view: links are handed to the engine, and resources (pictures, style sheets) are read only
// from the local disk, and only for a local document, so that no page reaches out on its own.
class TTextBrowser : public QTextBrowser {
 public:
  explicit TTextBrowser(QWidget* AParent) : QTextBrowser(AParent) {
    // Links only emit anchorClicked, which the engine turns into its own navigation.
    setOpenLinks(false);
    setOpenExternalLinks(false);
  }
  // The current document's address; clicked links are resolved against it, and loadResource reads
  // only when it is a local file.
  QUrl Base;

 protected:
  QVariant loadResource(int AType, const QUrl& AName) override {
    if (!Base.isLocalFile()) return {};
    const QUrl url = Base.resolved(AName);
    if (!url.isLocalFile()) return {};
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }
};

class TTextBrowserEngine : public IvrdvBrowserEngine {
 public:
  explicit TTextBrowserEngine(QWidget* AParent) : FView(new TTextBrowser(AParent)) {
    // FContext is the connection's context, so the handler goes away together with the engine's
    // member.
    QObject::connect(FView, &QTextBrowser::anchorClicked, &FContext,
                     [this](const QUrl& ALink) { Clicked(ALink); });
  }

  ~TTextBrowserEngine() override {
    // Every transfer is told to end (within one progress tick) before the results' receiver goes.
    for (auto& [job, thread] : FThreads) job->Abort = true;
    // All jobs are aborted first, so the threads end in parallel before each one is joined.
    for (auto& [job, thread] : FThreads) thread.join();
    // A handler of the view's own click may be what frees the engine: the view goes once that
    // event is over (its container takes it along earlier if it goes first).
    if (FView) {
      FView->hide();
      // deleteLater rather than delete, because the engine may be freed from inside the view's own
      // anchorClicked handler.
      FView->deleteLater();
    }
  }

  QWidget* Control() override { return FView; }

  void Navigate(const TvrdvNavigation& ANavigation) override {
    auto job = std::make_shared<TLoadJob>();
    job->URL = ANavigation.URL;
    // A non-empty body makes this a POST.
    job->Post = !ANavigation.PostData.empty();
    job->PostData = ANavigation.PostData;
    job->UserAgent = HeaderValue(ANavigation.Headers, u"User-Agent");
    // Without a User-Agent header line, the one from OnQueryUserAgent is used, or "" when there is
    // no handler.
    if (job->UserAgent.empty()) job->UserAgent = QueryUserAgent();
    job->Referer = HeaderValue(ANavigation.Headers, u"Referer");
    Start(job);
  }

  void Stop() override {
    // The worker may still run until it sees Abort; its Done is then ignored because FJob no
    // longer points at it.
    if (!FJob) return;
    FJob->Abort = true;
    FJob.reset();
    // The ready state falls back to complete when a document is shown, else to uninitialized.
    FReadyState = FSourceShown ? kReadyStateComplete : kReadyStateUninitialized;
  }

  bool Busy() override { return FJob != nullptr; }
  Integer ReadyState() override { return FReadyState; }

  void GoBack() override { MoveInHistory(FHistoryIndex - 1); }
  void GoForward() override { MoveInHistory(FHistoryIndex + 1); }

  void Reload() override {
    // Reloads the current history entry with HistoryIndex set, so the history stays as it is; no
    // Referer is sent.
    if (FHistoryIndex < 0) return;
    auto job = HistoryJob(FHistoryIndex);
    Start(job);
  }

  void Print() override {
    if (!FView) return;
    TPrinter& printer = Printer();
    // A copy laid out on the page; with the view as its parent it finds the pictures the same way.
    std::unique_ptr<QTextDocument> doc(FView->document()->clone(FView.data()));
    // Layout units are screen pixels, scaled to printer dots. E.g. a 600 dpi printer and a 96 dpi
    // view give 6.25, so a 4960-dot page is 793.6 units wide.
    const double scale =
        double(printer.Dpi().y()) / double(FView->logicalDpiY() > 0 ? FView->logicalDpiY() : 96);
    const QSizeF page(printer.PageWidth() / scale, printer.PageHeight() / scale);
    // A printer reporting no page size prints nothing.
    if (page.width() <= 0 || page.height() <= 0) return;
    doc->setPageSize(page);
    // A page is named by its title, else by its address.
    const QString title = FView->documentTitle();
    const String name = !title.isEmpty() || FHistoryIndex < 0 ? FromQ(title) : FHistory[size_t(FHistoryIndex)].URL;
    Module_PrintTold(ModuleGlobal, name, [&] {
      const int pages = doc->pageCount();
      for (int i = 0; i < pages; ++i) {
        if (i > 0) printer.NewPage();
        QPainter& painter = printer.Canvas().Painter();
        painter.save();
        painter.scale(scale, scale);
        // Moves page i to the top of the sheet, and the clip rectangle limits drawing to that
        // page's band.
        painter.translate(0, -i * page.height());
        doc->drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
      }
    });
  }

  bool HasDocument() override { return FSourceShown; }

  void ScrollBy(int ADx, int ADy) override {
    if (!FView) return;
    FView->horizontalScrollBar()->setValue(FView->horizontalScrollBar()->value() + ADx);
    FView->verticalScrollBar()->setValue(FView->verticalScrollBar()->value() + ADy);
  }

  String DocumentSource() override { return FSource; }

  void SetDocumentSource(const String& AHtml) override {
    FSource = AHtml;
    FSourceShown = true;
    if (FView) FView->setHtml(ToQ(AHtml));
  }

  QImage RenderDocument() override {
    // Draws the document at its layout size with nothing scaled.
    if (!FView || !FSourceShown) return {};
    QTextDocument* doc = FView->document();
    const QSizeF size = doc->documentLayout()->documentSize();
    const int w = int(std::ceil(size.width())), h = int(std::ceil(size.height()));
    if (w <= 0 || h <= 0) return {};
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor(128, 0, 128));
    QPainter painter(&image);
    // The view's base colour covers the image, so the picture's background matches the view.
    painter.fillRect(image.rect(), FView->palette().base());
    doc->drawContents(&painter);
    return image;
  }

 private:
  String QueryUserAgent() { return Events.OnQueryUserAgent ? Events.OnQueryUserAgent() : String(); }

  // Rebuilds the request stored for a history entry; HistoryIndex set makes Show move to that slot
  // instead of adding one.
  std::shared_ptr<TLoadJob> HistoryJob(int AIndex) {
    auto job = std::make_shared<TLoadJob>();
    job->URL = FHistory[size_t(AIndex)].URL;
    job->Post = FHistory[size_t(AIndex)].Post;
    job->PostData = FHistory[size_t(AIndex)].PostData;
    job->UserAgent = QueryUserAgent();
    job->HistoryIndex = AIndex;
    return job;
  }

  void MoveInHistory(int AIndex) {
    // Out-of-range moves do nothing, e.g. GoBack at index 0, or when the history is empty.
    if (AIndex < 0 || AIndex >= int(FHistory.size())) return;
    Start(HistoryJob(AIndex));
  }

  void Clicked(const QUrl& ALink) {
    if (!FView) return;
    // A pure fragment link such as "#part" only scrolls; it raises no veto and fetches nothing.
    if (ALink.isRelative() && ALink.path().isEmpty() && ALink.hasFragment()) {
      FView->scrollToAnchor(ALink.fragment());
      return;
    }
    auto job = std::make_shared<TLoadJob>();
    // Relative links resolve against Base; for a local document FromUrl gives back a plain path.
    job->URL = FromUrl(FView->Base.resolved(ALink));
    job->UserAgent = QueryUserAgent();
    job->Referer = FromUrl(FView->Base);
    Start(job);
  }

  // The veto, then the request on a worker thread.
  void Start(const std::shared_ptr<TLoadJob>& AJob) {
    std::weak_ptr<char> alive = FAlive;
    bool cancel = false;
    if (Events.OnBeforeNavigate) Events.OnBeforeNavigate(AJob->URL, cancel);
    // A veto handler may free the engine, which the expired weak copy reveals before any member is
    // touched.
    if (alive.expired() || cancel) return;
    // The replaced job is only told to abort; its thread stays in FThreads until its own Done
    // joins it.
    if (FJob) FJob->Abort = true;
    FJob = AJob;
    FReadyState = kReadyStateLoading;
    // about:blank never runs the fetcher, so the job keeps an empty Text, rcNoRequest and Failed
    // false; Done therefore shows an empty HTML page.
    if (IsAboutBlank(AJob->URL)) {
      // Nothing to fetch; still completed from the event loop, as every other navigation is.
      QMetaObject::invokeMethod(
          &FContext, [this, AJob] { Done(AJob); }, Qt::QueuedConnection);
    } else {
      // The lambda's shared_ptr keeps the job alive until Done has run; if FContext is gone by
      // then, the queued call is dropped.
      std::thread thread([this, AJob] {
        RunLoadJob(*AJob);
        QMetaObject::invokeMethod(
            &FContext, [this, AJob] { Done(AJob); }, Qt::QueuedConnection);
      });
      FThreads.emplace_back(AJob, std::move(thread));
    }
    if (Events.OnStatusTextChange) Events.OnStatusTextChange(AJob->URL);
    if (alive.expired()) return;
    if (Events.OnProgressChange) Events.OnProgressChange(0, 100);
  }

  void Done(const std::shared_ptr<TLoadJob>& AJob) {
    // The finished worker is joined and removed first, even when its result is ignored.
    for (auto it = FThreads.begin(); it != FThreads.end(); ++it)
      if (it->first == AJob) {
        it->second.join();  // it has posted this call and is ending
        FThreads.erase(it);
        break;
      }
    if (AJob != FJob) return;  // stopped, or another navigation took its place
    std::weak_ptr<char> alive = FAlive;

    // A redirect is followed by the engine as a new job; the job is cleared first so that a vetoed
    // redirect leaves nothing running.
    if (IsRedirect(AJob->Code) && !AJob->RedirectURI.empty()) {
      FJob.reset();
      // Hops starts at 0, so ten redirects are followed and the eleventh answer that redirects
      // again shows the error.
      if (AJob->Hops >= kMaxRedirects) {
        ShowError(AJob, PageText(kTooManyRedirects));
        return;
      }
      auto next = std::make_shared<TLoadJob>();
      next->URL = AJob->RedirectURI;
      next->Hops = AJob->Hops + 1;
      next->UserAgent = AJob->UserAgent;
      next->Referer = AJob->Referer;
      // A history move or reload that redirects still lands on its own history slot.
      next->HistoryIndex = AJob->HistoryIndex;
      // 307 and 308 repeat the request as it was; the others continue with a GET.
      const Integer number = GetNumberOfHttpResponseCode(AJob->Code);
      if (AJob->Post && (number == 307 || number == 308)) {
        next->Post = true;
        next->PostData = AJob->PostData;
      }
      // Set before Start, so that a vetoed redirect leaves the same state as Stop.
      FReadyState = FSourceShown ? kReadyStateComplete : kReadyStateUninitialized;
      Start(next);
      return;
    }
    if (AJob->Failed) {
      FJob.reset();
      ShowError(AJob, PageLoadFailure_Reason(AJob->Failure, AJob->Code));
      return;
    }
    FJob.reset();
    Show(AJob, AJob->Text, IsPlainTextType(AJob->Mime));
  }

  // ACancel starts true, so the error page appears only when a handler sets it to false; otherwise
  // the ready state goes back as in Stop.
  void ShowError(const std::shared_ptr<TLoadJob>& AJob, const String& AReason) {
    std::weak_ptr<char> alive = FAlive;
    bool cancel = true;
    if (Events.OnNavigateError) Events.OnNavigateError(AJob->URL, cancel);
    if (alive.expired()) return;
    if (cancel) {
      FReadyState = FSourceShown ? kReadyStateComplete : kReadyStateUninitialized;
      return;
    }
    // Each part is HTML-escaped, so an address or reason cannot add markup to the page.
    const QString page = QStringLiteral("<html><body><h3>%1</h3><p>%2</p><p>%3</p></body></html>")
                             .arg(ToQ(PageText(kNotLoaded)).toHtmlEscaped(), ToQ(AJob->URL).toHtmlEscaped(),
                                  ToQ(AReason).toHtmlEscaped());
    Show(AJob, FromQ(page), false);
  }

  // Keeps the text as the document source, sets Base to the job's address so links and resources
  // resolve, and updates the history before raising the completion events.
  void Show(const std::shared_ptr<TLoadJob>& AJob, const String& AText, bool APlain) {
    std::weak_ptr<char> alive = FAlive;
    FSource = AText;
    FSourceShown = true;
    if (FView) {
      FView->Base = ToUrl(AJob->URL);
      if (APlain)
        FView->setPlainText(ToQ(AText));
      else
        FView->setHtml(ToQ(AText));
    }
    if (AJob->HistoryIndex >= 0) {
      FHistoryIndex = AJob->HistoryIndex;
    } else {
      // A new page drops every entry after the current one. E.g. three entries at index 1 become
      // two, then the new one is added, giving index 2.
      FHistory.resize(size_t(FHistoryIndex + 1));
      FHistory.push_back({AJob->URL, AJob->Post, AJob->PostData});
      FHistoryIndex = int(FHistory.size()) - 1;
    }
    FReadyState = kReadyStateComplete;
    // Forward is enabled only with an entry after the current one, and Back only with one before
    // it.
    const std::pair<Integer, bool> commands[] = {
        {kBrowserCommandForward, FHistoryIndex + 1 < int(FHistory.size())},
        {kBrowserCommandBack, FHistoryIndex > 0}};
    for (auto [command, enable] : commands) {
      if (Events.OnCommandStateChange) Events.OnCommandStateChange(command, enable);
      if (alive.expired()) return;
    }
    // A local copy of the address for the events that follow, each of which may free the engine.
    const String url = AJob->URL;
    if (Events.OnProgressChange) Events.OnProgressChange(100, 100);
    if (alive.expired()) return;
    if (Events.OnStatusTextChange) Events.OnStatusTextChange(u"");
    if (alive.expired()) return;
    if (Events.OnNavigateComplete) Events.OnNavigateComplete(true, url);
    if (alive.expired()) return;
    if (Events.OnDocumentComplete) Events.OnDocumentComplete(true, url);
  }

  struct THistoryEntry {
    String URL;
    bool Post = false;
    std::string PostData;
  };

  QPointer<TTextBrowser> FView;
  QObject FContext;  // receives the workers' results; queued calls to it die with it
  // Only weak copies of it are taken; they expire when the engine is destroyed, even inside a
  // handler.
  std::shared_ptr<char> FAlive = std::make_shared<char>();
  std::shared_ptr<TLoadJob> FJob;  // the request in progress
  // Each started worker with its job, until Done or the destructor joins it.
  std::vector<std::pair<std::shared_ptr<TLoadJob>, std::thread>> FThreads;
  Integer FReadyState = kReadyStateUninitialized;
  String FSource;
  // True once a fetched, error or set document is in the view; it decides HasDocument and the
  // ready state after a stop.
  bool FSourceShown = false;
  std::vector<THistoryEntry> FHistory;
  // The history index, which is -1 while the history is empty.
  int FHistoryIndex = -1;
};

}  // namespace

// An Other value or an out-of-range failure, and None without a status (below 100), give the
// unknown reason. Another failure gives its own slot. A None with a status gives e.g. "404" plus
// that status's text in kErrorStatus.
String PageLoadFailure_Reason(TvrInetFailure AFailure, TvrHttpResponseCode ACode) {
  if (AFailure == TvrInetFailure::Other || size_t(AFailure) >= std::size(kFailures)) return PageText(kFailures[0]);
  if (AFailure != TvrInetFailure::None) return PageText(kFailures[size_t(AFailure)]);
  const Integer number = GetNumberOfHttpResponseCode(ACode);
  if (number < 100) return PageText(kFailures[0]);
  const TvrlgTextVar vars[] = {{kStatusVar, IntToStr(number) + u" " + GetTextOfHttpNumber(number)}};
  return PageText(kErrorStatus, vars);
}

// Registers the texts with their keys and English forms; kErrorStatus is registered with an extra
// argument, "__curly", that the others do not get.
void SetNativeTexts_PageLoadFailure(TvrlgLanguageController* AController) {
  if (!AController) return;
  const String section(kTextSection);
  for (const TPageText* text : {&kNotLoaded, &kTooManyRedirects})
    AController->Set_TransResStr_Native(kTransID_Shared, section, String(text->Key), String(text->English), {});
  AController->Set_TransResStr_Native(kTransID_Shared, section, String(kErrorStatus.Key),
                                      String(kErrorStatus.English), u"__curly");
  for (const TPageText& text : kFailures)
    AController->Set_TransResStr_Native(kTransID_Shared, section, String(text.Key), String(text.English), {});
}

namespace {

class TTextBrowserEngineFactory : public IvrdvBrowserEngineFactory {
 public:
  // The engine's control is made as a child of AParent.
  std::unique_ptr<IvrdvBrowserEngine> Create(QWidget* AParent) override {
    return std::make_unique<TTextBrowserEngine>(AParent);
  }
};

}  // namespace

IvrdvBrowserEngineFactory& BrowserEngineFactory() {
  // Gives back the installed factory, or a TTextBrowserEngineFactory when none has been set.
  return *ServiceSlot<IvrdvBrowserEngineFactory, TTextBrowserEngineFactory>();
}

std::unique_ptr<IvrdvBrowserEngineFactory> SetBrowserEngineFactory(
    std::unique_ptr<IvrdvBrowserEngineFactory> factory) {
  return ReplaceService<IvrdvBrowserEngineFactory, TTextBrowserEngineFactory>(std::move(factory));
}

// ---- the fake engine ------------------------------------------------------------------------------

TvrdvFakeBrowserEngine::TvrdvFakeBrowserEngine(QWidget* AParent) : FControl(new QWidget(AParent)) {}

// The control is deleted with the engine; the QPointer is null if its parent has already deleted
// it.
TvrdvFakeBrowserEngine::~TvrdvFakeBrowserEngine() { delete FControl.data(); }

// Raises OnBeforeNavigate, records the address in Vetoed when a handler cancels, and answers
// whether to go ahead.
bool TvrdvFakeBrowserEngine::Veto(const String& AURL) {
  bool cancel = false;
  if (Events.OnBeforeNavigate) Events.OnBeforeNavigate(AURL, cancel);
  if (cancel) Vetoed.push_back(AURL);
  return !cancel;
}

void TvrdvFakeBrowserEngine::Navigate(const TvrdvNavigation& ANavigation) {
  if (!Veto(ANavigation.URL)) return;
  Navigations.push_back(ANavigation);
  FBusy = true;
  FReadyState = kReadyStateLoading;
}

void TvrdvFakeBrowserEngine::Stop() {
  Calls.push_back(u"Stop");
  if (StopEndsBusy) FBusy = false;
}

void TvrdvFakeBrowserEngine::ScrollBy(int ADx, int ADy) {
  Calls.push_back(u"ScrollBy " + Utf8ToUtf16(std::to_string(ADx) + "," + std::to_string(ADy)));
}

bool TvrdvFakeBrowserEngine::Click(const String& AURL) {
  if (!Veto(AURL)) return false;
  // A click is recorded as a navigation with only its address: Flags 0, no body, no header lines.
  Navigations.push_back({AURL, 0, {}, {}});
  FBusy = true;
  FReadyState = kReadyStateLoading;
  return true;
}

void TvrdvFakeBrowserEngine::CompleteDocument(bool ATopLevel, const String& AURL, Integer AReadyState) {
  // The ready state is set before the events, so handlers read the new state.
  FReadyState = AReadyState;
  if (ATopLevel && Events.OnNavigateComplete) Events.OnNavigateComplete(true, AURL);
  if (Events.OnDocumentComplete) Events.OnDocumentComplete(ATopLevel, AURL);
}

std::unique_ptr<IvrdvBrowserEngine> TvrdvFakeBrowserEngineFactory::Create(QWidget* AParent) {
  auto engine = std::make_unique<TvrdvFakeBrowserEngine>(AParent);
  // Last is only observed and not owned; it dangles once the caller frees that engine.
  Last = engine.get();
  ++Made;
  return engine;
}

}  // namespace hv
