/*
 * Shows one tip at a time from a language-specific text file in an embedded document view.
 * FormCreate loads the tips, registers the viewers and hooks navigation and status text. Each tip
 * is filled with web addresses and folders, wrapped in an HTML page, written to the user's temp
 * folder and viewed from disk; if building the page throws, a plain-text view is used instead. The
 * tip is shown again on every activation once initialisation is done, and once after the first
 * showing. Closing stores the start-up choice, and a closed window deletes itself.
 */
#include "gui/windows/C_FORMvrTipOfDay.h"

#include "base/CvrDocumentParserSGMLUtils.h"
#include "base/UvrStrLists.h"
#include "base/UvrSysComputer.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStr.h"
#include "gui/controls/UvrControls.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/windows/C_FORMvrCheckBrowserBase.h"
#include "gui/windows/UvrDocViewerText.h"
#include "platform/os/Files.h"
#include "platform/ui/Application.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr StringView kAppAcro = u"HV";
constexpr StringView kGuiSection = u"__TipOfDay";

// True when the bytes begin with one of three encoding marks; only then is the encoding detected
// from the file, otherwise the file is read as ANSI.
bool StartsWithMark(const std::string& ABytes) {
  return ABytes.rfind("\xEF\xBB\xBF", 0) == 0 || ABytes.rfind("\xFF\xFE", 0) == 0 ||
         ABytes.rfind("\xFE\xFF", 0) == 0;
}

// Turns reserved characters into predefined entity names, so inserted values cannot break the
// page's markup.
String Escaped(const String& AText) {
  return TvrSgmlDocUtilities::PatchInText_PreDefinedEntities_FromCharsToNames(AText);
}

}  // namespace

// Example: folder "tips/" and "de-de" give "tips/de-de.txt" when that file exists, else
// "tips/en-us.txt", which is not checked here; a missing file leaves LoadTips with an empty list.
String TipOfDay_TipsFileName(const String& ATipsFolder, const String& ALanguageCulture) {
  const String own = ATipsFolder + ALanguageCulture + u".txt";
  return FileExists(own) ? own : ATipsFolder + u"en-us.txt";
}

// After empty lines are dropped, each line is one tip; an unreadable file yields no tips.
void TipOfDay_LoadTips(const String& AFileName, TStrings& ATips) {
  ATips.Clear();
  std::string bytes;
  if (!ReadFileBytes(AFileName, bytes)) return;
  String text = StartsWithMark(bytes) ? LoadTextFile_AutoDetect(AFileName) : LoadTextFile_Ansi(AFileName);
  // A UTF-16 mark stays in the decoded text; it is no part of the first tip.
  if (!text.empty() && text[0] == u'\uFEFF') text.erase(0, 1);
  ATips.SetText(text);
  RemoveEmptyLinesInStrList(ATips, true);
}

// Product and forum addresses hang below the root; with an empty root (no module) they become bare
// relative paths.
TvrTipPlaceholders TipOfDay_Placeholders(const String& ARootURL_Slashed, const String& ATipsFolder) {
  return {ARootURL_Slashed, ARootURL_Slashed + u"products/timesheets/", ARootURL_Slashed + u"forums/",
          String(kAppAcro), ATipsFolder};
}

// Only the values are escaped; the tip itself goes in unchanged, so markup in a tip reaches the
// page. Each placeholder is replaced everywhere it occurs, in the listed order.
String TipOfDay_FillPlaceholders(const String& ATip, const TvrTipPlaceholders& AValues) {
  const std::pair<StringView, const String*> pairs[] = {
      {u"%webroot%", &AValues.WebRoot},         {u"%webprodfull%", &AValues.WebProdFull},
      {u"%webprodforums%", &AValues.WebForums}, {u"%appacro%", &AValues.AppAcro},
      {u"%apptipsdir%", &AValues.TipsDir},
  };
  String tip = ATip;
  for (const auto& [name, value] : pairs) tip = ReplaceAllInStr(tip, String(name), Escaped(*value), false);
  return tip;
}

// The page declares UTF-8, matching how ShowCurrentTip writes it; only the language code is
// escaped, into the lang attribute.
String TipOfDay_PageHtml(const String& ALanguageCulture, const String& AFilledTip) {
  return u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         u"\"http://www.w3.org/TR/html4/loose.dtd\">"
         u"<html lang=\"" +
         Escaped(ALanguageCulture) +
         u"\"><head>"
         u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
         u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">"
         u"<meta name=\"viewport\" content=\"width=device-width\">"
         u"<title>Tip of the Day</title></head>"
         u"<body style=\"font-family: Verdana, Tahoma, Helvetica, Arial;\">"
         u"<div style=\"font-size: 0.825em; line-height: 130%;\">" +
         AFilledTip + u"</div></body></html>";
}

// One fixed file per temp folder, overwritten by every tip shown.
String TipOfDay_PageFileName(const String& ATempFolder) {
  return ATempFolder + String(kAppAcro) + u"-tip.html";
}

TvrFormTipOfDay::TvrFormTipOfDay() : TvrFormGenericStructEx(QStringLiteral("vrFormTipOfDay")) {
  // A closed window is deleted, not kept hidden.
  setAttribute(Qt::WA_DeleteOnClose);
}

// The callbacks capture this window, so they are cleared first; none can then run into a window
// being destroyed while its viewer closes.
TvrFormTipOfDay::~TvrFormTipOfDay() {
  FHost.OnStateChanged = nullptr;
  FHost.OnNavigate = nullptr;
  FHost.CloseActiveViewer(true);
}

void TvrFormTipOfDay::BuildUserInterface() {
  setWindowTitle(QStringLiteral("Tip of the day"));
  setMinimumSize(240, 210);
  resize(520, 330);
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QWidget(central);
  header->setObjectName(QStringLiteral("pnlTipHeader"));
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(8, 6, 8, 6);
  auto* img = new QLabel(header);
  img->setObjectName(QStringLiteral("imgTip"));
  img->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  FLblTip = new QLabel(QStringLiteral("Did you know..."), header);
  FLblTip->setObjectName(QStringLiteral("lblTip"));
  headerRow->addWidget(img);
  headerRow->addWidget(FLblTip, 1);
  column->addWidget(header);

  FPnlTip = new QWidget(central);
  FPnlTip->setObjectName(QStringLiteral("pnlTip"));
  auto* tipLayout = new QVBoxLayout(FPnlTip);
  tipLayout->setContentsMargins(0, 0, 0, 0);
  FHost.SetHostContainer(FPnlTip);
  column->addWidget(FPnlTip, 1);

  auto* footer = new QWidget(central);
  footer->setObjectName(QStringLiteral("pnlTipFooter"));
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(8, 4, 8, 4);
  FChkTipsShow = new QCheckBox(QStringLiteral("Show tips on startup"), footer);
  FChkTipsShow->setObjectName(QStringLiteral("chkTipsShow"));
  FBtnPrior = new QPushButton(QStringLiteral("Previous"), footer);
  FBtnPrior->setObjectName(QStringLiteral("btnPrior"));
  FBtnNext = new QPushButton(QStringLiteral("Next"), footer);
  FBtnNext->setObjectName(QStringLiteral("btnNext"));
  FBtnClose = new QPushButton(QStringLiteral("Close"), footer);
  SetEscapeButton(FBtnClose);
  FBtnClose->setObjectName(QStringLiteral("btnClose"));
  FBtnClose->setDefault(true);
  row->addWidget(FChkTipsShow);
  row->addStretch(1);
  row->addWidget(FBtnPrior);
  row->addWidget(FBtnNext);
  row->addWidget(FBtnClose);
  column->addWidget(footer);
  connect(FBtnPrior, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(FBtnNext, &QPushButton::clicked, this, [this] { Step(1); });
  connect(FBtnClose, &QPushButton::clicked, this, [this] { close(); });

  // Panel 0 takes the viewer's status text through the auto hint; panel 1 stays narrow.
  FStbInfo = new TvrStatusBar(central);
  FStbInfo->setObjectName(QStringLiteral("stbInfo"));
  FStbInfo->AddPanel(600);
  FStbInfo->AddPanel(50);
  FStbInfo->SetAutoHintPanelIndex(0);
  FStbInfo->Loaded();
  column->addWidget(FStbInfo);
  setCentralWidget(central);
}

void TvrFormTipOfDay::FormCreate() {
  FWaitingOnBrowser = false;
  QFont bold = FLblTip->font();
  bold.setBold(true);
  FLblTip->setFont(bold);
  const TvrSharedProgramOptions* options = StandardWindow_Options(*this);
  FChkTipsShow->setChecked(options && options->StartupShowTips());

  // -1 marks an empty list; ShowCurrentTip then views nothing and leaves both buttons disabled.
  FTipsIdx = -1;
  TipOfDay_LoadTips(TipOfDay_TipsFileName(AppDirTips, options ? options->LanguageCulture() : u"en-us"),
                    FTipsLst);
  if (FTipsLst.Count() > 0) FTipsIdx = 0;

  TvrOS_Version os;
  GetOSVersion(os);
  DocViewer_RegisterStandardViewers(FHost, os);
  // Every navigation the view asks for goes through FilterViewerNavigation with an empty sub path,
  // which sets AAllow.
  FHost.OnNavigate = [this](TvrdvHost*, const String& AURL, bool& AAllow) {
    FilterViewerNavigation(AURL, AAllow, {});
  };
  FHost.OnStateChanged = [this](TvrdvHost*, TvrdvStateChanges AChanged) {
    TvrdvViewer* viewer = FHost.ActiveViewer();
    if (viewer && AChanged == TvrdvStateChanges::scViewerStatusText)
      FStbInfo->SetAutoHintText(viewer->StatusText());
  };
  FBtnPrior->setEnabled(false);
  FBtnNext->setEnabled(FTipsLst.Count() > 1);
}

// No bounds check here: the buttons' enabled states keep the index inside the list, and
// ShowCurrentTip ignores an index outside it.
void TvrFormTipOfDay::Step(Integer ADelta) {
  FTipsIdx += ADelta;
  ShowCurrentTip();
}

void TvrFormTipOfDay::ShowCurrentTip() {
  // The page is rebuilt and rewritten on every call, so it follows the current web root and
  // language.
  const Integer count = FTipsLst.Count();
  if (FTipsIdx >= 0 && FTipsIdx < count) {
    const String tip = FTipsLst[FTipsIdx];
    const TvrSharedProgramOptions* options = StandardWindow_Options(*this);
    try {
      const TvrDataModuleGenericStruct* module = StandardWindow_Module(*this);
      const String root = module ? module->GetRootURL_Slashed() : String();
      const String filled = TipOfDay_FillPlaceholders(tip, TipOfDay_Placeholders(root, AppDirTips));
      const String page = TipOfDay_PageFileName(UserDirTemp);
      // A page that cannot be written is not viewed: the view keeps what it showed.
      if (SaveStrToFile_Utf8(page,
                             TipOfDay_PageHtml(options ? options->LanguageCulture() : u"en-us", filled)) &&
          FileExists(page))
        FHost.ViewDocument(TvrPathDataAccessType::pdaDisk, page);
    } catch (...) {
      // If filling or writing throws, the view is switched with a text path and handed the
      // unfilled tip; processing events lets it paint.
      FHost.ViewDocument(TvrPathDataAccessType::pdaDisk, u"*.txt");
      if (TvrdvViewer* viewer = FHost.ActiveViewer()) viewer->SetDocumentAsStr(tip);
      Application_ProcessMessages();
    }
  }
  // Example with three tips: index 0 disables Previous, index 2 disables Next (2 < 3 - 1 fails),
  // and index 1 enables both.
  FBtnPrior->setEnabled(FTipsIdx > 0);
  FBtnNext->setEnabled(FTipsIdx < count - 1);
}

void TvrFormTipOfDay::FormDestroy() {
  // Closes the viewer while the window still exists; status updates stop here, and navigation
  // filtering stays hooked until the destructor.
  FHost.CloseActiveViewer(true);
  FHost.OnStateChanged = nullptr;
}

bool TvrFormTipOfDay::event(QEvent* AEvent) {
  const bool result = TvrFormGenericStructEx::event(AEvent);
  // Runs after the base handled the event, and only once IsInitDone() holds, so an early
  // activation builds no tip before the list is loaded.
  if (AEvent->type() == QEvent::WindowActivate && IsInitDone()) ShowCurrentTip();
  return result;
}

void TvrFormTipOfDay::showEvent(QShowEvent* AEvent) {
  TvrFormGenericStructEx::showEvent(AEvent);
  if (FFirstShown) return;
  FFirstShown = true;
  // A desktop that does not activate a window opened at start-up still shows the first tip.
  Application_PostGuarded(this, [this] {
    // Skipped when an activation already brought a viewer up, so the tip is not built twice.
    if (isVisible() && !FHost.ActiveViewer()) ShowCurrentTip();
  });
}

void TvrFormTipOfDay::closeEvent(QCloseEvent* AEvent) {
  // A close during a wait is ignored outright; nothing here retries it.
  if (FWaitingOnBrowser) {
    AEvent->ignore();
    return;
  }
  // The viewer closes before the base close handling, and the start-up choice is stored only for a
  // close that goes ahead.
  FHost.CloseActiveViewer(true);
  if (TvrSharedProgramOptions* options = StandardWindow_Options(*this))
    options->SetStartupShowTips(FChkTipsShow->isChecked());
  TvrFormGenericStructEx::closeEvent(AEvent);
}

void TvrFormTipOfDay::LanguageCulture_SetNativeOnce() {
  // Registers the distributor lines in this window's mixed section; no other native texts are
  // registered.
  StandardWindow_SetNativeDistributorTexts(DataModule(), u"__MixedText__TipOfDay");
}

void TvrFormTipOfDay::LanguageCulture_SetNativeOnce_GUI() {
  // Registers the header label, the three buttons and the check box under the GUI section;
  // LoadCurrent reads the same list.
  StandardWindow_TransGUI(*this, String(kGuiSection), {FLblTip},
                          {FBtnPrior, FBtnNext, FBtnClose, FChkTipsShow}, true);
}

void TvrFormTipOfDay::LanguageCulture_LoadCurrent_GUI() {
  StandardWindow_TransGUI(*this, String(kGuiSection), {FLblTip},
                          {FBtnPrior, FBtnNext, FBtnClose, FChkTipsShow}, false);
}

}  // namespace hv
