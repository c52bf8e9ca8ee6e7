/*
 * Runs the update check inside the browser frame, once per window. The first activation builds the
 * history page address from the module's web root. When the window is visible it views that page
 * with the identity text as user agent; when hidden it fetches the page as text within one second.
 * The outcome is kept in FCheckState, which drives the translated title, and the check's time goes
 * into the shared options. The footer's day interval and upgrade highlight are read from the
 * options at creation and written back when a close is accepted.
 */
#include "gui/windows/C_FORMvrCheckUpdates.h"

#include "base/UvrSysComputer.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/language/UvrSysLanControls.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/windows/MvrWebSiteUtilities.h"
#include "gui/windows/UvrDocViewerBrowser.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hv {

namespace {
// Bounds the hidden fetch in ms; a page that gives no text within it counts as failed.
constexpr Integer kHiddenFetchTimeOutMs = 1000;
constexpr StringView kMixedSection = u"__MixedText__CheckUpdates";

// The window's title once the check ended, by how it ended.
struct TCheckTitle {
  StringView Key;
  StringView English;
};
// Key and English text of each end title; both are registered as native texts and looked up again
// whenever the title is shown.
constexpr TCheckTitle kTitleDone = {u"CheckUpdatesDoneTitle", u"Checked for updates"};
constexpr TCheckTitle kTitleFailed = {u"CheckUpdatesFailedTitle", u"Checking for updates failed"};
}  // namespace

// Product title and version joined by "::", followed by the check's name and a trailing "::".
String CheckUpdates_Identity() {
  return String(ProgramTitleConst) + u"::" + String(ProgramVersionConst) + u"::CheckForUpdates::";
}

// ARootURL_Slashed must end with "/": a root R/ gives R/products/timesheets/history.php.
String CheckUpdates_HistoryURL(const String& ARootURL_Slashed) {
  return ARootURL_Slashed + String(kCheckUpdates_SubPath);
}

TvrFormCheckUpdates::TvrFormCheckUpdates()
    : TvrFormCheckBrowserBase(QStringLiteral("vrFormCheckUpdates"),
                              {TvrBrowserKind::IE, TvrBrowserKind::FireFox, TvrBrowserKind::Opera,
                               TvrBrowserKind::Chrome, TvrBrowserKind::Safari},
                              583) {}

void TvrFormCheckUpdates::BuildUserInterface() {
  TvrFormCheckBrowserBase::BuildUserInterface();
  HostContainer()->setObjectName(QStringLiteral("pnlUpdates"));
  setWindowTitle(QStringLiteral("Checking for updates..."));
  setMinimumSize(240, 210);
  resize(760, 520);
}

void TvrFormCheckUpdates::BuildFooter(QHBoxLayout& ALayout) {
  QWidget* footer = ALayout.parentWidget();
  FDaysLabel = new QLabel(QStringLiteral("Days between checking for updates "), footer);
  FDaysLabel->setObjectName(QStringLiteral("lblOutputColumnsMaxColsInRow"));
  FDays = new QSpinBox(footer);
  FDays->setObjectName(QStringLiteral("seCheckUpdatesDays"));
  // -1 is the stored "never"; it must survive a round trip through the box.
  FDays->setRange(-1, 9999);
  FDaysLabel->setBuddy(FDays);
  FHighlight = new QCheckBox(QStringLiteral("Highlight if a major version *upgrade* is available"), footer);
  FHighlight->setObjectName(QStringLiteral("chbHighlightIfMajorUpgrade"));
  Control_SetHint(*FHighlight,
                  u"Updates are always free. For upgrades it can vary. (Compared to version 1.0.0 then "
                  u"1.9.9 = update and 2.0.0 = upgrade.)");
  FHighlight->setChecked(true);
  // The days above the check box: side by side the two long texts would make the window wide.
  auto* days = new QHBoxLayout;
  days->addWidget(FDaysLabel);
  days->addWidget(FDays);
  days->addStretch(1);
  auto* rows = new QVBoxLayout;
  rows->addLayout(days);
  rows->addWidget(FHighlight);
  ALayout.addLayout(rows);
}

// The controls take the stored interval and highlight choice before the base's FormCreate runs;
// without options they keep their built values (0 days, highlight on).
void TvrFormCheckUpdates::FormCreate() {
  FCheckedForUpdates = false;
  if (const TvrSharedProgramOptions* options = Options()) {
    FDays->setValue(options->CheckUpdatesInterval());
    FHighlight->setChecked(options->CheckUpdatesHighlightUpgrades());
  }
  TvrFormCheckBrowserBase::FormCreate();
}

void TvrFormCheckUpdates::CheckForUpdates() {
  // The flag is set before anything can wait, so an activation arriving during the page load
  // returns here instead of starting a second check. Without a module the check ends with the
  // title still on Checking.
  if (FCheckedForUpdates) return;
  FCheckedForUpdates = true;
  const String identity = CheckUpdates_Identity();
  const TvrDataModuleGenericStruct* module = Module();
  if (!module) return;
  const String address = CheckUpdates_HistoryURL(module->GetRootURL_Slashed());
  cbWebsiteSavedOutput_Nav_Addr()->SetText(address);
  bool loaded = false;
  if (isVisible()) {
    Host().SetIdentifyViewerAs(identity);
    // The window may be deleted while the page loads; then nothing more of it is touched.
    QPointer<TvrFormCheckUpdates> self(this);
    loaded = ViewAndWait(TvrPathDataAccessType::pdaHttp, address);
    if (!self) return;
    // Later navigations go out with the system browser's agent, not the identity; the view's
    // document text becomes the check's content.
    Host().SetIdentifyViewerAs(GetUserAgent_IE());
    if (TvrdvViewer* viewer = Host().ActiveViewer()) FContent = viewer->GetDocumentAsStr();
  } else {
    // A hidden window shows no page: the text is fetched directly, and any non-empty reply counts
    // as loaded.
    GetWebPageContentStr(address, nullptr, identity, FContent, kHiddenFetchTimeOutMs);
    loaded = !FContent.empty();
  }
  FCheckState = loaded ? TvrCheckUpdatesState::Done : TvrCheckUpdatesState::Failed;
  ShowCheckStateTitle();
  if (TvrSharedProgramOptions* options = Options()) options->SetCheckUpdatesLast(Now());
}

void TvrFormCheckUpdates::ShowCheckStateTitle() {
  // While the check is still Checking, the caption set at build time (or its translation) stays.
  if (FCheckState == TvrCheckUpdatesState::Checking) return;
  const TCheckTitle& title = FCheckState == TvrCheckUpdatesState::Done ? kTitleDone : kTitleFailed;
  TvrlgLanguageController* controller = DataModule() ? DataModule()->LanguageController() : nullptr;
  setWindowTitle(ToQ(TransResText(controller, kTransID_Shared, String(kMixedSection), String(title.Key),
                                  String(title.English))));
}

void TvrFormCheckUpdates::ViewerStateChanged(TvrdvStateChanges) {
  // The page says it could not be loaded while the check still waits out its pause: the title
  // says so from then on, not "Checking" over a failed page.
  const auto* viewer = dynamic_cast<const TvrdvViewerIE*>(Host().ActiveViewer());
  // Acts only on an IE-type viewer that reports a failed load while the window still waits and the
  // check has not ended; the wait's own result later sets the final state anyway.
  if (FCheckState != TvrCheckUpdatesState::Checking || !WaitingOnBrowser() || !viewer ||
      !viewer->LastLoadFailed())
    return;
  FCheckState = TvrCheckUpdatesState::Failed;
  ShowCheckStateTitle();
}

void TvrFormCheckUpdates::FormCloseAccepted() {
  TvrSharedProgramOptions* options = Options();
  if (!options) return;
  // The interval is written back only while CheckUpdatesCritErrRes() is false; the highlight
  // choice is always written.
  if (!options->CheckUpdatesCritErrRes()) options->SetCheckUpdatesInterval(FDays->value());
  options->SetCheckUpdatesHighlightUpgrades(FHighlight->isChecked());
}

void TvrFormCheckUpdates::FormDestroy() {
  TvrFormCheckBrowserBase::FormDestroy();
  // Kept at once, so the check's time survives a program that ends abnormally later.
  if (TvrDataModuleGenericStruct* module = Module()) module->SaveProgramOptions();
}

void TvrFormCheckUpdates::LanguageCulture_SetNativeOnce() {
  // Registers the distributor lines and both end titles in the mixed section, so a later language
  // load can translate the title.
  StandardWindow_SetNativeDistributorTexts(DataModule(), String(kMixedSection));
  if (TvrlgLanguageController* controller = DataModule() ? DataModule()->LanguageController() : nullptr) {
    for (const TCheckTitle* title : {&kTitleDone, &kTitleFailed})
      controller->Set_TransResStr_Native(kTransID_Shared, String(kMixedSection), String(title->Key),
                                         String(title->English), String());
  }
}

namespace {
constexpr StringView kGuiSection = u"__CheckUpdates";
}  // namespace

void TvrFormCheckUpdates::LanguageCulture_SetNativeOnce_GUI() {
  StandardWindow_TransGUI(*this, String(kGuiSection), {FDaysLabel}, {btnClose(), FHighlight}, true);
}

void TvrFormCheckUpdates::LanguageCulture_LoadCurrent_GUI() {
  StandardWindow_TransGUI(*this, String(kGuiSection), {FDaysLabel}, {btnClose(), FHighlight}, false);
  // The caption registered is the one the check runs under; an ended check keeps telling how it ended.
  ShowCheckStateTitle();
}

}  // namespace hv
