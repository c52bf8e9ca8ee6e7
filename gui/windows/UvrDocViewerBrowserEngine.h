#pragma once
// The HTML engine behind the web-browser viewer, as the viewer needs it: navigation with a body
// and extra header lines, stop, busy and ready states, history, the document's source text, and
// events for the veto before each navigation, completion, progress and status texts.
//
// The program's engine shows documents in a QTextBrowser: it runs no scripts, fetches pages
// through the content fetcher on a worker thread (results come back on the GUI thread), follows
// redirects itself, and keeps its own history. Tests put a fake engine in its place through the
// engine factory service.

#include "base/UvrSysNetDeclars.h"
#include "gui/windows/UvrSharedInetWrappers.h"
#include "platform/rtl/RtlTypes.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class TvrlgLanguageController;

// Why a page could not be loaded, in words of the current language: the reason the transport gave
// (AFailure), else the error status the server answered with (ACode).
String PageLoadFailure_Reason(TvrInetFailure AFailure, TvrHttpResponseCode ACode);
// The error page's texts as native texts of "UTF8_shared.ini".
void SetNativeTexts_PageLoadFailure(TvrlgLanguageController* AController);

// The engine's command numbers in OnCommandStateChange.
inline constexpr Integer kBrowserCommandForward = 1;
inline constexpr Integer kBrowserCommandBack = 2;

// Ready states: nothing loaded yet, loading, complete.
inline constexpr Integer kReadyStateUninitialized = 0;
inline constexpr Integer kReadyStateLoading = 1;
inline constexpr Integer kReadyStateComplete = 4;

// Raised on the GUI thread. A handler may free the engine's owner; the engine looks at nothing of
// its own after such a call once it is gone.
struct TvrdvBrowserEngineEvents {
  std::function<void(Integer ACommand, bool AEnable)> OnCommandStateChange;
  // Before every navigation (asked for, clicked, from the history, a reload or a redirect).
  std::function<void(const String& AURL, bool& ACancel)> OnBeforeNavigate;
  // ACancel comes in true; false lets the engine show its own error page.
  std::function<void(const String& AURL, bool& ACancel)> OnNavigateError;
  std::function<void(bool ATopLevel, const String& AURL)> OnNavigateComplete;
  std::function<void(bool ATopLevel, const String& AURL)> OnDocumentComplete;
  std::function<void(Integer AProgress, Integer AProgressMax)> OnProgressChange;
  std::function<void(const String& AText)> OnStatusTextChange;
  // The user agent for requests that carry none of their own (clicked links, redirects).
  std::function<String()> OnQueryUserAgent;
};

// One navigation as the viewer asks for it.
struct TvrdvNavigation {
  String URL;
  Integer Flags = 0;
  std::string PostData;  // the request body as it goes out; empty for a GET
  String Headers;        // extra header lines, each ended by CR LF
};

class IvrdvBrowserEngine {
 public:
  virtual ~IvrdvBrowserEngine() = default;
  virtual QWidget* Control() = 0;
  virtual void Navigate(const TvrdvNavigation& ANavigation) = 0;
  virtual void Stop() = 0;
  virtual bool Busy() = 0;
  virtual Integer ReadyState() = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload() = 0;
  // Prints the document on the installed printer.
  virtual void Print() = 0;
  virtual bool HasDocument() = 0;
  virtual void ScrollBy(int ADx, int ADy) = 0;
  // The document as it was received, decoded; "" without one.
  virtual String DocumentSource() = 0;
  virtual void SetDocumentSource(const String& AHtml) = 0;
  // The whole document drawn at its full size; a null image without one.
  virtual QImage RenderDocument() = 0;

  TvrdvBrowserEngineEvents Events;
};

class IvrdvBrowserEngineFactory {
 public:
  virtual ~IvrdvBrowserEngineFactory() = default;
  // An engine whose control is a child of AParent.
  virtual std::unique_ptr<IvrdvBrowserEngine> Create(QWidget* AParent) = 0;
};

IvrdvBrowserEngineFactory& BrowserEngineFactory();
// Installs `factory` (nullptr restores the QTextBrowser engine); answers the previous one.
std::unique_ptr<IvrdvBrowserEngineFactory> SetBrowserEngineFactory(
    std::unique_ptr<IvrdvBrowserEngineFactory> factory);

// An engine that loads nothing: it records what it is asked and raises its events when a test
// says so. Navigate raises OnBeforeNavigate first, like the real engine.
class TvrdvFakeBrowserEngine : public IvrdvBrowserEngine {
 public:
  explicit TvrdvFakeBrowserEngine(QWidget* AParent);
  ~TvrdvFakeBrowserEngine() override;

  QWidget* Control() override { return FControl; }
  void Navigate(const TvrdvNavigation& ANavigation) override;
  void Stop() override;
  bool Busy() override { return FBusy; }
  Integer ReadyState() override { return FReadyState; }
  void GoBack() override { Calls.push_back(u"GoBack"); }
  void GoForward() override { Calls.push_back(u"GoForward"); }
  void Reload() override { Calls.push_back(u"Reload"); }
  void Print() override { Calls.push_back(u"Print"); }
  bool HasDocument() override { return !FSource.empty(); }
  void ScrollBy(int ADx, int ADy) override;
  String DocumentSource() override { return FSource; }
  void SetDocumentSource(const String& AHtml) override { FSource = AHtml; }
  QImage RenderDocument() override { return {}; }

  // A click on a link: the veto first; true when the navigation went ahead.
  bool Click(const String& AURL);
  // A frame's or the top document's completion with the given ready state.
  void CompleteDocument(bool ATopLevel, const String& AURL, Integer AReadyState);

  std::vector<TvrdvNavigation> Navigations;  // the navigations that went ahead
  std::vector<String> Vetoed;                // addresses the veto refused
  std::vector<String> Calls;                 // "GoBack", "Stop", "ScrollBy 0,200", ...
  bool FBusy = false;
  Integer FReadyState = kReadyStateUninitialized;
  bool StopEndsBusy = true;  // false: stays busy after Stop (an engine slow to stop)
  String FSource;

 private:
  bool Veto(const String& AURL);
  QPointer<QWidget> FControl;
};

// Makes fake engines and keeps track of the live one.
class TvrdvFakeBrowserEngineFactory : public IvrdvBrowserEngineFactory {
 public:
  std::unique_ptr<IvrdvBrowserEngine> Create(QWidget* AParent) override;
  // The engine made last; nullptr before the first.
  TvrdvFakeBrowserEngine* Last = nullptr;
  Integer Made = 0;
};

}  // namespace hv
