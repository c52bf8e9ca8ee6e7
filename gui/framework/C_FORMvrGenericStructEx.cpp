/*
 * Binds a window to the application module and decides which links its embedded views may follow,
 * with helpers that report save and print failures through the module's log and an error box.
 * OwnCreatePre must run first: it copies ModuleGlobal into FDataModuleGenericStruct, which the
 * state-change, destroy and navigation code then read. RunDestroyHooks saves the window's states
 * and tells the module that the window is going, and it sets FModuleTold so the destructor does
 * not tell it a second time. FilterViewerNavigation gets its decision from ViewerLink_Classify and
 * asks the user only for External links. Module_PrintTold gathers each failure's reason with
 * Failure_AddReason and shows them through Failure_Text.
 */
#include "gui/framework/C_FORMvrGenericStructEx.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrComponents.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/UvrOpenExternal.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"
#include "platform/ui/Printer.h"

#include <QDir>
#include <QEvent>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <array>

namespace hv {

namespace {

// Sites the embedded views may show in place (searches and sharing from the tip and update
// pages); their sub-domains too.
constexpr std::array<StringView, 6> kViewerSites = {u"google.com",  u"bing.com",    u"yahoo.com",
                                                    u"facebook.com", u"twitter.com", u"linkedin.com"};

bool HostIsOrBelow(const QString& AHost, StringView ADomain) {
  const QString domain = QString::fromUtf16(ADomain.data(), qsizetype(ADomain.size()));
  return AHost == domain || AHost.endsWith(QLatin1Char('.') + domain);
}

QString Slashed(const QString& APath) {
  return APath.endsWith(QLatin1Char('/')) ? APath : APath + QLatin1Char('/');
}

// Each folder gets a trailing slash before the prefix test, so for folder "/opt/hv" the path
// "/opt/hv2/x" fails while "/opt/hv/x" passes.
bool IsBelowFolder(const QString& APath, const std::vector<String>& AFolders) {
  const QString path = QDir::cleanPath(APath);
  for (const String& folder : AFolders) {
    // An empty entry would clean to "" and then become "/", which every absolute path starts with.
    if (folder.empty()) continue;
    const QString base = Slashed(QDir::cleanPath(QString::fromStdU16String(folder)));
    if (path.startsWith(base)) return true;
  }
  return false;
}

bool IsBelowWebRoot(const QUrl& AUrl, const String& ARootURL_Slashed, const String& ASubPath) {
  if (ASubPath.empty() || ARootURL_Slashed.empty()) return false;
  const QUrl root(QString::fromStdU16String(ARootURL_Slashed));
  // Scheme and host are compared case-blind, but the ports must be equal as QUrl reports them, so
  // an explicit ":443" does not match a root that gives no port (-1).
  if (!root.isValid() || root.scheme().toLower() != AUrl.scheme().toLower() ||
      root.host().toLower() != AUrl.host().toLower() || root.port() != AUrl.port())
    return false;
  // With root path "/hv/" and sub path "tips", the prefix is "/hv/tips": "/hv/tips" and
  // "/hv/tips/a.html" pass, "/hv/tipsx" fails.
  const QString prefix = QDir::cleanPath(Slashed(root.path()) + QString::fromStdU16String(ASubPath));
  const QString path = QDir::cleanPath(AUrl.path());
  return path == prefix || path.startsWith(Slashed(prefix));
}

}  // namespace

String Module_SharedMixedText(IvrDataModuleGenericStruct* AModule, const String& AKey, const String& ANative) {
  TvrlgLanguageController* controller = AModule ? AModule->LanguageController() : nullptr;
  if (!controller) return ANative;
  const String text = controller->Get_TransResStr(kTransID_Shared, u"__MixedText__Module", AKey, ANative, true);
  // An empty translation counts as missing, so the box never shows blank text.
  return text.empty() ? ANative : text;
}

namespace {

// Only the concrete data module has a program log; any other implementation, or null, gives no
// logging.
TvrLogging* ModuleLog(IvrDataModuleGenericStruct* AModule) {
  auto* module = dynamic_cast<TvrDataModuleGenericStruct*>(AModule);
  return module ? module->vrLoggingProgram() : nullptr;
}

}  // namespace

String Failure_Text(const String& AText, const String& AReason) {
  return AReason.empty() ? AText : AText + u"\r\n\r\n" + AReason;
}

void Failure_AddReason(String& AReasons, const String& AReason) {
  // Wrapping both sides in line breaks makes only whole lines match: with reasons "Disk full", the
  // reason "full" is still added as a new line.
  if (AReason.empty() || (u"\r\n" + AReasons + u"\r\n").find(u"\r\n" + AReason + u"\r\n") != String::npos) return;
  AReasons += (AReasons.empty() ? u"" : u"\r\n") + AReason;
}

void Module_TellFailure(IvrDataModuleGenericStruct* AModule, const String& AText, const String& AReason) {
  const String text = Failure_Text(AText, AReason);
  if (TvrLogging* log = ModuleLog(AModule)) log->Log(nullptr, nullptr, {}, text);
  MessageDlgTrans(text, mtError, mbsOK, 0);
}

bool Module_PrintTold(IvrDataModuleGenericStruct* AModule, const String& ATitle, const std::function<void()>& APrint) {
  TvrLogging* log = ModuleLog(AModule);
  // What the log hears of each failure is also what the box says.
  String reasons;
  const auto logged = [log, &reasons](const Exception& E) {
    if (log) log->Log(nullptr, &E, {}, {});
    Failure_AddReason(reasons, E.Message());
  };
  const auto printerFailed = [&logged](const String& AText) {
    const String& why = Printer().LastError();
    // The printer's own last error, when it has one, follows the fixed text after a colon.
    logged(EvrOperationNotPossible(why.empty() ? AText : AText + u": " + why));
  };
  bool whole = false;
  {
    TPrintJob job;
    if (!job.Started()) {
      printerFailed(u"The printer could not start a print job");
    } else {
      // Set only once the job has started, so a job that never began always counts as failed.
      whole = true;
      try {
        APrint();
      } catch (const Exception& E) {
        logged(E);
        whole = false;
      }
      // End runs even after APrint raised, so the started job is always closed.
      if (!job.End()) {
        printerFailed(u"The printout could not be finished");
        whole = false;
      }
    }
  }
  if (!whole) {
    const String failed = Module_SharedMixedText(AModule, u"PrintPagesFailed", u"These pages could not be printed:");
    MessageDlgTrans(Failure_Text(failed + u"\r\n" + ATitle, reasons), mtError, mbsOK, 0);
  }
  return whole;
}

TvrViewerLinkKind ViewerLink_Classify(const String& AURL, const std::vector<String>& AProgramFolders,
                                      const String& ARootURL_Slashed, const String& ASubPath) {
  // The blank-page addresses are accepted before the empty check, case-blind and after trimming.
  const String trimmed = TrimStr(AURL);
  const String lower = LowerCaseStr(trimmed);
  if (lower == u"about:blank" || lower == u"javascript:false") return TvrViewerLinkKind::Inside;
  if (trimmed.empty()) return TvrViewerLinkKind::Refused;
  // A plain path is read as the views read it: percent escapes ("%20") stand for their characters.
  if (trimmed[0] == u'/')
    return IsBelowFolder(QUrl::fromPercentEncoding(QString::fromStdU16String(trimmed).toUtf8()), AProgramFolders)
               ? TvrViewerLinkKind::Inside
               : TvrViewerLinkKind::Refused;
  // Parsed as the views parse it, so an address written with blanks, as the toolkit writes a
  // local file's address, is read too.
  const QUrl url(QString::fromStdU16String(trimmed), QUrl::TolerantMode);
  if (!url.isValid()) return TvrViewerLinkKind::Refused;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("file")) {
    const QString host = url.host().toLower();
    // A file address naming any host other than localhost is refused even when its path lies
    // inside a program folder.
    if (!host.isEmpty() && host != QLatin1String("localhost")) return TvrViewerLinkKind::Refused;
    return IsBelowFolder(url.path(QUrl::FullyDecoded), AProgramFolders) ? TvrViewerLinkKind::Inside
                                                                       : TvrViewerLinkKind::Refused;
  }
  // Any scheme other than http or https (mailto, ftp and so on) is refused outright rather than
  // offered to the browser.
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return TvrViewerLinkKind::Refused;
  const QString host = url.host().toLower();
  if (host.isEmpty()) return TvrViewerLinkKind::Refused;
  for (StringView site : kViewerSites)
    if (HostIsOrBelow(host, site)) return TvrViewerLinkKind::Inside;
  if (IsBelowWebRoot(url, ARootURL_Slashed, ASubPath)) return TvrViewerLinkKind::Inside;
  // Only an http or https address with a host, not matched above, reaches External.
  return TvrViewerLinkKind::External;
}

TvrFormGenericStructEx::TvrFormGenericStructEx(const QString& AName) : TvrFormGenericStruct(AName) {}

// FModuleTold is set by RunDestroyHooks, so the module hears of the window at most once, and only
// while it is still ModuleGlobal.
TvrFormGenericStructEx::~TvrFormGenericStructEx() {
  // A window deleted without its destruction hooks still must not stay in a window variable.
  if (FDataModuleGenericStruct && IsInitDone() && !FModuleTold && ModuleGlobal == FDataModuleGenericStruct)
    FDataModuleGenericStruct->FormBeingFreed(this);
}

void TvrFormGenericStructEx::OwnCreatePre() {
  // The base class runs first; then binding fails with EvrPointerRefNotAssigned before any
  // creation data is taken when no module exists.
  TvrFormGenericStruct::OwnCreatePre();
  FDataModuleGenericStruct = ModuleGlobal;
  if (!FDataModuleGenericStruct) throw EvrPointerRefNotAssigned();
  SetGenericInitData(FDataModuleGenericStruct->FormCreateInitData());
  LanguageCulture_SetNativeOnce();
}

void TvrFormGenericStructEx::OwnCreatePost() {
  TvrFormGenericStruct::OwnCreatePost();
  LanguageCulture_SetNativeOnce_GUI();
  LanguageCulture_LoadCurrent_GUI();
}

void TvrFormGenericStructEx::RunDestroyHooks() {
  if (FDataModuleGenericStruct && ModuleGlobal == FDataModuleGenericStruct) {
    // States are saved before FormBeingFreed, while the module still knows this window.
    SaveWindowStates(*FDataModuleGenericStruct);
    FModuleTold = true;
    FDataModuleGenericStruct->FormBeingFreed(this);
  }
  TvrFormGenericStruct::RunDestroyHooks();
}

void TvrFormGenericStructEx::SaveWindowStates(IvrDataModuleGenericStruct& AModule) {
  AModule.TrySaveFormStates(this);
  AModule.TrySaveMiscGUI(this);
}

void TvrFormGenericStructEx::changeEvent(QEvent* AEvent) {
  TvrFormGenericStruct::changeEvent(AEvent);
  if (AEvent->type() != QEvent::WindowStateChange || !IsMainForm() || !FDataModuleGenericStruct) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(AEvent);
  // windowState() is the new state: minimized to maximized calls the restore handler, while normal
  // to maximized calls neither.
  if (windowState() & Qt::WindowMinimized)
    FDataModuleGenericStruct->ApplicationEventsMinimize();
  else if (change->oldState() & Qt::WindowMinimized)
    FDataModuleGenericStruct->ApplicationEventsRestore();
}

TvrViewerLinkKind TvrFormGenericStructEx::FilterViewerNavigation(const String& AURL, bool& AAllow,
                                                                  const String& ASubPath) {
  // Cleared first, so every Refused or External answer leaves the view blocked.
  AAllow = false;
  // Falls back to ModuleGlobal for a window not yet bound by OwnCreatePre.
  IvrDataModuleGenericStruct* module = FDataModuleGenericStruct ? FDataModuleGenericStruct : ModuleGlobal;
  const String root = module ? module->GetRootURL_Slashed() : String();
  const TvrViewerLinkKind kind = ViewerLink_Classify(AURL, {AppPath, UserDirData}, root, ASubPath);
  switch (kind) {
    case TvrViewerLinkKind::Inside:
      AAllow = true;
      return kind;
    case TvrViewerLinkKind::Refused:
      return kind;
    case TvrViewerLinkKind::External:
      break;
  }
  const String question =
      Module_SharedMixedText(module, u"OpenExternalBrowserWindow", u"This will open an external browser window.");
  // External is answered whether or not the user confirms; the address opens only in the system
  // browser and AAllow stays false.
  if (MessageDlgTrans(question, mtConfirmation, mbsOKCancel, 0) == mrOk) OpenExternalURL_Told(TrimStr(AURL));
  return kind;
}

}  // namespace hv
