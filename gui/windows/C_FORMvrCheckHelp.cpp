#include "gui/windows/C_FORMvrCheckHelp.h"

#include "base/UvrSysComputer.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace hv {

namespace {
constexpr StringView kGuiSection = u"__CheckHelp";
}  // namespace

String CheckHelp_StartPage(const String& AAppPath) { return AAppPath + u"help/index.html"; }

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
  QPointer<TvrFormCheckHelp> self(this);
  ViewAndWait(TvrPathDataAccessType::pdaDisk, page);
  if (self) Host().SetIdentifyViewerAs(GetUserAgent_IE());
}

void TvrFormCheckHelp::SaveClick() {
  TvrDataModuleGenericStruct* module = Module();
  if (!module) return;
  module->TrySaveFormStates(this);
  module->TrySaveMiscGUI(this);
  module->SaveProgramOptions();
}

void TvrFormCheckHelp::LanguageCulture_SetNativeOnce_GUI() {
  StandardWindow_TransGUI(*this, String(kGuiSection), {}, {btnClose()}, true);
}

void TvrFormCheckHelp::LanguageCulture_LoadCurrent_GUI() {
  StandardWindow_TransGUI(*this, String(kGuiSection), {}, {btnClose()}, false);
}

}  // namespace hv
