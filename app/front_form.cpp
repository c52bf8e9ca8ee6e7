#include "app/front_form.h"

#include "app/frame_timesheet.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/controls/UvrControls.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/QtText.h"
#include "platform/ui/TabControl.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr StringView kProjectExt = u"hvp";

// Tab captions show names as they are; Qt would read a single "&" as a mnemonic.
QString TabText(const String& ACaption) {
  QString text = ToQ(ACaption);
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

}  // namespace

TFormFront::TFormFront() : TvrFormFrontBase(QStringLiteral("FormFront")) {}

TFormFront::~TFormFront() {
  Options().SetDependents(nullptr);
  FFlows.reset();
}

TProgramOptions& TFormFront::Options() const { return ModuleShared()->ProgramOptions(); }

TProjectOptions& TFormFront::ProjectOptions() { return Options().CurrentProject(); }

String TFormFront::SheetRecColorSys() const { return Options().SheetRecColorSys(); }

void TFormFront::BuildUserInterface() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 0);
  layout->setSpacing(0);
  FTabControl = new TTabControl(central);
  FTabControl->setObjectName(QStringLiteral("tcMain"));
  FTabControl->setExpanding(false);
  layout->addWidget(FTabControl);
  FPageArea = new QWidget(central);
  FPageLayout = new QVBoxLayout(FPageArea);
  FPageLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageArea, 1);
  FStatusBar = new TvrStatusBar(central);
  FStatusBar->setObjectName(QStringLiteral("stbInfo"));
  layout->addWidget(FStatusBar);
  setCentralWidget(central);
  resize(900, 600);
}

void TFormFront::OwnCreate() {
  TvrFormFrontBase::OwnCreate();
  FFlows = std::make_unique<TFrontFlows>(*this, FPageArea, UserDirConfig);
  FFlows->OnProjectTitleChanged = [this] { UpdateWindowTitle(); };
  FFlows->OnShowProjectOptions = [](Integer APage) { ModuleShared()->ShowProjectOptions(APage); };
  FFlows->Tabs().OnTabsChanged = [this] { SyncTabs(); };
  FFlows->Tabs().OnTabIndexChanged = [this] {
    FSyncingTabs = true;
    FTabControl->SetTabIndex(FFlows->Tabs().TabIndex());
    FSyncingTabs = false;
  };
  FTabControl->OnChange = [this](QObject*) {
    if (!FSyncingTabs) FFlows->SelectTab(FTabControl->TabIndex());
  };
  const String filter = String(ProgramTitleConst) + u" " +
                        ProgramText(kTransSect_MixedFrontMain, u"DialogFileTypeProjectFilesSL", u"project files") +
                        u" (*." + String(kProjectExt) + u")|*." + String(kProjectExt);
  for (TFileDialog* dialog : {&FFlows->odOpenProject(), &FFlows->sdSaveProjectAs()}) {
    dialog->Request().Filter = filter;
    dialog->Request().DefaultExt = String(kProjectExt);
    dialog->Request().InitialDir = UserDirProjects;
  }
  BuildMenus();
  Options().SetDependents(this);
}

void TFormFront::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto command = [this](QMenu* AMenu, const char* AName, const QString& ACaption, auto AFlow) {
    QAction* action = AMenu->addAction(ACaption);
    action->setObjectName(QString::fromLatin1(AName));
    connect(action, &QAction::triggered, this, [AFlow] {
      Application_GuardedCall(nullptr, AFlow);
    });
    return action;
  };
  auto submenu = [this](QMenu* AMenu, const QString& ACaption, TMenuItem& AModel) {
    QMenu* sub = AMenu->addMenu(ACaption);
    sub->setObjectName(QString::fromStdU16String(AModel.Name()));
    FMenuViews.push_back(new TMenuView(AModel, *sub));
    FMenuViews.back()->setParent(this);
    connect(&AModel, &TMenuItem::Changed, sub, [sub, &AModel] { sub->setEnabled(AModel.Enabled()); });
  };
  TFrontFlows& f = *FFlows;
  QMenu* file = bar->addMenu(tr("&File"));
  QMenu* fileNew = file->addMenu(tr("&New"));
  command(fileNew, "ALI_File_New_Project", tr("Project"), [&f] { f.NewProject(); });
  command(fileNew, "ALI_File_New_Project_Link", tr("Project link"), [&f] { f.NewProjectLink(); });
  command(fileNew, "ALI_File_New_Notes", tr("Notes"), [&f] { f.NewNotes(); });
  command(fileNew, "ALI_File_New_TimeSheet", tr("Time sheet"), [&f] { f.NewTimeSheet(); });
  command(file, "ALI_File_OpenProject", tr("Open project..."), [&f] { f.OpenProject(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  submenu(file, tr("Reopen Project"), f.MI_File_Reopen());
  command(file, "ALI_File_SaveProject", tr("Save project"), [&f] { f.SaveProject(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  command(file, "ALI_File_SaveProjectAs", tr("Save project as..."), [&f] { f.SaveProjectAs(); });
  file->addSeparator();
  command(file, "ALI_File_SaveFile", tr("Save file"), [&f] { f.SaveFile(); });
  command(file, "ALI_File_SaveFileAs", tr("Save file as..."), [&f] { f.SaveFileAs(); });
  command(file, "ALI_File_RenameFileAs", tr("Rename file as..."), [&f] { f.RenameFileAs(); });
  command(file, "ALI_File_Close", tr("Close"), [&f] { f.CloseFilePages(false); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  command(file, "ALI_File_CloseAll", tr("Close all"), [&f] { f.CloseFilePages(true); });
  file->addSeparator();
  // Exit ends the program: with the tray icon up, closing would only hide the window.
  command(file, "ALI_File_Exit", tr("Exit"), [this] {
    SetTrayIconVisible(false);
    close();
  });
  QMenu* view = bar->addMenu(tr("&View"));
  submenu(view, tr("Notes"), f.MI_View_Notes());
  submenu(view, tr("Time Sheets"), f.MI_View_TimeSheets());
}

void TFormFront::SyncTabs() {
  const TPageTabs& tabs = FFlows->Tabs();
  FSyncingTabs = true;
  while (FTabControl->count() > tabs.Count()) FTabControl->removeTab(FTabControl->count() - 1);
  while (FTabControl->count() < tabs.Count()) FTabControl->addTab(QString());
  for (Integer i = 0; i < tabs.Count(); ++i) {
    FTabControl->setTabText(i, TabText(tabs.Caption(i)));
    FTabControl->setTabData(i, ToQ(tabs.Caption(i)));
    TFrameAncestor* page = tabs.Page(i);
    if (page && page->parentWidget() == FPageArea && FPageLayout->indexOf(page) < 0) FPageLayout->addWidget(page);
  }
  FTabControl->SetTabIndex(tabs.TabIndex());
  FSyncingTabs = false;
}

void TFormFront::OwnCreatePostDelayed() {
  TvrFormFrontBase::OwnCreatePostDelayed();
  // The current entry is the first one only when it was there at start-up.
  const String last = Options().LoadLastProject() ? ProjectsList_GetCurrent() : String();
  if (!last.empty())
    FFlows->LoadProject(last, false);
  else
    FFlows->LoadProject({}, true);
}

void TFormFront::UpdateWindowTitle() {
  TvrFormFrontBase::UpdateWindowTitle();
  const String& path = ProjectOptions().ProjectPathName();
  const String name = path.empty() ? String(u"new project") : ProjectOptions().ProjectShownTitle();
  setWindowTitle(windowTitle() + ToQ(u" - " + name));
}

void TFormFront::UpdateVisuals() {
  TvrFormFrontBase::UpdateVisuals();
  UpdateWindowTitle();
}

void TFormFront::LanguageCulture_SetNativeOnce() {
  TvrFormFrontBase::LanguageCulture_SetNativeOnce();
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return;
  for (const TFrontFlowText& t : FrontFlowTexts())
    controller->Set_TransResStr_Native(String(kTransFileProgram), String(kTransSect_MessageFrontMain), String(t.Key),
                                       String(t.Native), t.Template ? String(u"__curly") : String());
}

void TFormFront::ConfigActions(bool) {}

void TFormFront::UpdateStatusBar() {
  FStatusBar->ClearPanels();
  if (TFrameAncestor* page = ActiveContentFrame()) page->UpdateStatusBarPart(*FStatusBar);
  FStatusBar->AddPanel(200);
}

void TFormFront::ShowProgress(const String& AText) {
  FStatusBar->SetSimpleText(AText);
  FStatusBar->SetSimplePanel(!AText.empty());
  FStatusBar->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormFront::HandleException(const std::exception& E) {
  if (auto* module = ModuleShared()) {
    if (const auto* own = dynamic_cast<const Exception*>(&E))
      module->HandleErrorException(this, *own);
    else
      module->HandleErrorException(this, Exception(Utf8ToUtf16(E.what())));
  }
}

void TFormFront::UpdateActiveSheetShow() {
  if (auto* sheet = dynamic_cast<TFrameTimeSheet*>(ActiveContentFrame())) sheet->UpdateShow();
}

bool TFormFront::TrayIconVisible() const { return FTrayIcon && FTrayIcon->isVisible(); }

void TFormFront::SetTrayIconVisible(bool AVisible) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  if (!FTrayIcon) {
    // An icon without an image is never drawn, and a window closed to it could not be found again.
    const QIcon icon = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : windowIcon();
    FTrayIcon = new QSystemTrayIcon(icon, this);
    FTrayIcon->setToolTip(ToQ(String(ProgramTitleConst)));
    connect(FTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason AReason) {
      if (AReason == QSystemTrayIcon::DoubleClick) TaskAndTray_BringBack(Options().CloseToTray());
    });
  }
  FTrayIcon->setVisible(AVisible);
}

void TFormFront::closeEvent(QCloseEvent* AEvent) {
  if (TrayIconVisible()) {
    if (Options().CloseToTraySave()) FFlows->SaveProjectQuiet();
    AEvent->ignore();
    hide();
    return;
  }
  if (!FFlows->AskSaveProjectChanges() || !FFlows->CloseProject()) {
    AEvent->ignore();
    if (Options().CloseToTray()) SetTrayIconVisible(true);
    return;
  }
  TvrFormFrontBase::closeEvent(AEvent);
  Application_Terminate();
}

void TFormFront::FormDestroy() {
  Options().SetDependents(nullptr);
  FFlows.reset();
  TvrFormFrontBase::FormDestroy();
}

}  // namespace hv
