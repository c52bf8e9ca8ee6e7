#pragma once
// The web-browser viewer: HTML pages, local or on the web, in the browser engine
// (UvrDocViewerBrowserEngine). It adds what the windows rely on: the host's user agent and
// referrer on each request, a veto by the window before every navigation, progress, status and
// address reports to the host, history state, and a bounded wait until a page is ready. The
// engine runs no scripts.
//
// Waiting happens on the GUI thread and pumps events (through the sleep-and-pump service), so a
// handler may close the viewer in the middle of a wait: the wait then ends with false and touches
// nothing of the viewer any more.

#include "gui/windows/UvrDocViewer.h"
#include "gui/windows/UvrDocViewerBrowserEngine.h"

#include <memory>

namespace hv {

class TvrdvViewerIE : public TvrdvViewer {
 public:
  TvrdvViewerIE();
  ~TvrdvViewerIE() override;
  static const char16_t* ClassName() { return u"TvrdvViewerIE"; }

  void ViewerInit() override;
  void ViewerOpen() override;
  void Clean() override;
  void Print() override;
  void Refresh() override;
  void Next() override;
  void Prior() override;
  void PageUp() override;
  void PageDown() override;
  // The document's source text, as the engine received it and decoded it.
  TvrMemoryStream* GetDocumentAsStream() override;
  String GetDocumentAsStr() override;
  void SetDocumentAsStr(const String& AStr) override;
  QImage GetDocumentAsBmp() override;
  QWidget* GetViewerControl() override;

  // Waits until the top document completed, then pauses once for 5000 ms, then until the engine
  // is no longer busy: true. False when AWaitMaxMS (counted as 250 per pass; negative: no limit)
  // ran out, with the loading stopped, or when the viewer was cleaned or freed meanwhile.
  bool Bonus__WaitUntilReady(Integer AWaitMaxMS);
  // Once the page is complete, the keyboard goes to the document (scrolling keys work at once).
  void Bonus__SetBrowserFocused();
  // The document takes no clicks or keys any more.
  void Bonus__SetBrowserDisabled();
  // Nothing to do: this engine plays no sounds when it navigates.
  void Bonus__SetBrowserNoSound() {}

  // The extra header lines a navigation sends for this host (each ended by CR LF; "" for none).
  static String NavigationHeaders(const TvrdvHost* AHost, bool AWithPostData);

  IvrdvBrowserEngine* Engine() const { return FWebBrowser.get(); }
  // The last navigation ended in the engine's error page instead of the page asked for.
  bool LastLoadFailed() const { return FLastLoadFailed; }
  Integer DocumentCompleteCount() const { return FWebBrowserDocumentComplete_Count; }
  bool WaitIsRunning() const { return FBonus__WaitUntilReady_IsRunning; }

 private:
  // Stops the engine and waits up to four short passes for it to be idle; false when the viewer
  // was freed while events were pumped.
  bool StopLoading();
  void DocumentComplete(bool ATopLevel);

  bool FBonus__WaitUntilReady_IsRunning = false;
  bool FBonus__WaitUntilReady_NeedBreak = false;
  bool FLastLoadFailed = false;
  std::unique_ptr<IvrdvBrowserEngine> FWebBrowser;
  Integer FWebBrowserDocumentComplete_Count = 0;
  // Expires when the viewer is freed; waits hold a weak reference and look at it after pumping.
  std::shared_ptr<char> FAlive = std::make_shared<char>();
};

}  // namespace hv
