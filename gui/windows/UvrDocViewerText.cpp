/*
 * Shows a document as plain text in a QPlainTextEdit, and picks the viewers for the standard
 * windows. ViewerOpen reads a disk path with encoding detection or fetches an address with a
 * bounded wait, trims the text, gives it CR LF breaks and shows the control; Clean hides and
 * empties it. DocViewer_RegisterStandardViewers registers this viewer when the system facts
 * contain Wine, and otherwise the web-browser viewer.
 */
#include "gui/windows/UvrDocViewerText.h"

#include "base/UvrSysFiles.h"
#include "base/UvrSysNet.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "base/UvrSysStrXPALTables.h"
#include "gui/windows/MvrWebSiteUtilities.h"
#include "gui/windows/UvrDocViewerBrowser.h"
#include "platform/ui/PlainTextAccess.h"
#include "platform/ui/QtText.h"

#include <QPlainTextEdit>
#include <QUrl>

namespace hv {

namespace {
// Bounds a fetch on the window thread: connecting, and each wait for data.
constexpr Integer kFetchTimeOutMs = 30000;

// A local path or "file://" address as a file name.
String LocalFileName(const String& APath) {
  const String path = TrimStr(APath);
  if (IsStrBeginningWith(u"file://", LowerCaseAsciiStr(path))) return FromQ(QUrl(ToQ(path)).toLocalFile());
  return path;
}
}  // namespace

TvrdvViewerText::TvrdvViewerText() : FMemo(new QPlainTextEdit()) {
  // The control stays hidden until a document is opened.
  FMemo->hide();
  FNavSupports = {TvrdvNavSupports::nsNextPage, TvrdvNavSupports::nsPriorPage, TvrdvNavSupports::nsTop,
                  TvrdvNavSupports::nsBottom,   TvrdvNavSupports::nsNextLine,  TvrdvNavSupports::nsPriorLine};
}

TvrdvViewerText::~TvrdvViewerText() { delete FMemo.data(); }

void TvrdvViewerText::ViewerInit() {
  TvrdvViewer::ViewerInit();
  if (FMemo) PlaceControlInParent(FMemo);
}

void TvrdvViewerText::ViewerOpen() {
  TvrdvViewer::ViewerOpen();
  String text;
  try {
    if (UrlIsDiskPath(FPath))
      text = LoadTextFile_AutoDetect(LocalFileName(FPath));
    else
      GetWebPageContentStr(FPath, nullptr, u"", text, kFetchTimeOutMs);
  } catch (const std::exception&) {
    text.clear();  // an unreadable document shows as an empty text
  }
  // E.g. "\n a\nb \n" becomes "a\r\nb".
  text = AdjustLineBreaksInStr(TrimStr(text), u"\r\n");
  if (!FMemo) return;
  FMemo->show();
  PlainText_Set(*FMemo, text);
}

void TvrdvViewerText::Clean() {
  TvrdvViewer::Clean();
  // An already-hidden control is left alone.
  if (!FMemo || FMemo->isHidden()) return;
  FMemo->hide();
  FMemo->clear();
}

String TvrdvViewerText::GetDocumentAsStr() { return FMemo ? PlainText_Get(*FMemo) : String(); }

void TvrdvViewerText::SetDocumentAsStr(const String& AStr) {
  if (FMemo) PlainText_Set(*FMemo, AStr);
}

QWidget* TvrdvViewerText::GetViewerControl() { return FMemo; }

void DocViewer_RegisterStandardViewers(TvrdvHost& AHost, const TvrOS_Version& AOS) {
  using P = TvrPathDataAccessType;
  // Under Wine only *.htm, *.html and web addresses are covered; other local files get no viewer
  // here.
  if (AOS.Version_Set.Contains(VosWine)) {
    const TvrdvViewer_Class text = TvrdvViewerClassOf<TvrdvViewerText>();
    AHost.RegisterNewViewer(P::pdaDisk, u"*.htm", text);
    AHost.RegisterNewViewer(P::pdaDisk, u"*.html", text);
    AHost.RegisterNewViewer(P::pdaHttp, TvrdvHost::kPatternAll, text);
    return;
  }
  const TvrdvViewer_Class browser = TvrdvViewerClassOf<TvrdvViewerIE>();
  AHost.RegisterNewViewer(P::pdaDisk, u"*.htm", browser);
  AHost.RegisterNewViewer(P::pdaDisk, u"*.html", browser);
  AHost.RegisterNewViewer(P::pdaDisk, TvrdvHost::kPatternAll, browser);
  AHost.RegisterNewViewer(P::pdaHttp, TvrdvHost::kPatternAll, browser);
}

}  // namespace hv
