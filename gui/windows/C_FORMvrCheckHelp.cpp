/*
 * Backs the help viewer. The start page is the program folder's help/index.html. Each activation
 * runs CheckForHelp, which leaves the view alone while the active viewer's path lies in the help
 * folder; otherwise it puts the start page into the address bar and views it from disk through the
 * frame's bounded wait. A hidden Save button writes form states and program options through the
 * data module, and a refused address gets a translated notice.
 */
#include "gui/windows/C_FORMvrCheckHelp.h"

#include "base/UvrSysComputer.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace hv {

namespace {
constexpr StringView kGuiSection = u"__CheckHelp";
constexpr StringView kMixedSection = u"__MixedText__CheckHelp";
constexpr StringView kOwnPagesOnlyKey = u"ShowsOnlyOwnPages";
constexpr StringView kOwnPagesOnly = u"The help viewer shows only the program's own pages.";
}  // namespace

// Plain concatenation, so AAppPath must end with a slash: "/opt/app/" gives
// "/opt/app/help/index.html".
String CheckHelp_StartPage(const String& AAppPath) { return AAppPath + u"help/index.html"; }

// A substring test that keeps letter case; an empty folder never matches, so the start page is
// then viewed again.
bool CheckHelp_IsShowingHelp(const String& AViewerPath, const String& AHelpFolder) {
  return !AHelpFolder.empty() && AViewerPath.find(AHelpFolder) != String::npos;
}

TvrFormCheckHelp::TvrFormCheckHelp()
    : TvrFormCheckBrowserBase(QStringLiteral("vrFormCheckHelp"),
                              {TvrBrowserKind::IE, TvrBrowserKind::FireFox, TvrBrowserKind::Opera}, 500) {}

void TvrFormCheckHelp::BuildUserInterface() {
  TvrFormCheckBrowserBase::BuildUserInterface();
  HostContainer()->setObjectName(QStringLiteral("pnlHelp"));
  setWindowTitle(QStringLiteral("Help viewer"));
  setMinimumSize(400, 300);
  resize(820, 600);
}

void TvrFormCheckHelp::BuildFooter(QHBoxLayout& ALayout) {
  FBtnSave = new QPushButton(QStringLiteral("Save"), ALayout.parentWidget());
  FBtnSave->setObjectName(QStringLiteral("btnSave"));
  FBtnSave->hide();
  connect(FBtnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  ALayout.addWidget(FBtnSave);
}

void TvrFormCheckHelp::CheckForHelp() {
  const String folder = AppPath + u"help/";
  const String page = CheckHelp_StartPage(AppPath);
  if (TvrdvViewer* viewer = Host().ActiveViewer())
    if (CheckHelp_IsShowingHelp(viewer->Path(), folder)) return;
  cbWebsiteSavedOutput_Nav_Addr()->SetText(page);
  // The window may be gone when the wait returns, and the guard keeps the user agent call off it.
  // The system browser's agent is set only after the help page was requested.
  QPointer<TvrFormCheckHelp> self(this);
  ViewAndWait(TvrPathDataAccessType::pdaDisk, page);
  if (self) Host().SetIdentifyViewerAs(GetUserAgent_IE());
}

// Does nothing without a data module; otherwise stores the window's states and GUI settings before
// writing the program options.
void TvrFormCheckHelp::SaveClick() {
  TvrDataModuleGenericStruct* module = Module();
  if (!module) return;
  module->TrySaveFormStates(this);
  module->TrySaveMiscGUI(this);
  module->SaveProgramOptions();
}

void TvrFormCheckHelp::AddressRefused(const String& AAddress) {
  // Without a data module the text is looked up with a null controller; the notice and the refused
  // address are separated by an empty line.
  TvrlgLanguageController* controller = DataModule() ? DataModule()->LanguageController() : nullptr;
  const String text = TransResText(controller, kTransID_Shared, String(kMixedSection),
                                   String(kOwnPagesOnlyKey), String(kOwnPagesOnly));
  MessageDlgTrans(text + u"\r\n\r\n" + AAddress, mtInformation, mbsOK, 0);
}

// Registers the English notice as a native text after the base's own registrations, in the same
// mixed section the lookup uses.
void TvrFormCheckHelp::LanguageCulture_SetNativeOnce() {
  TvrFormCheckBrowserBase::LanguageCulture_SetNativeOnce();
  if (TvrlgLanguageController* controller = DataModule() ? DataModule()->LanguageController() : nullptr)
    controller->Set_TransResStr_Native(kTransID_Shared, String(kMixedSection), String(kOwnPagesOnlyKey),
                                       String(kOwnPagesOnly), String());
}

void TvrFormCheckHelp::LanguageCulture_SetNativeOnce_GUI() {
  // Only the Close button is registered; this window adds no labels of its own.
  StandardWindow_TransGUI(*this, String(kGuiSection), {}, {btnClose()}, true);
}

void TvrFormCheckHelp::LanguageCulture_LoadCurrent_GUI() {
  StandardWindow_TransGUI(*this, String(kGuiSection), {}, {btnClose()}, false);
}

}  // namespace hv
