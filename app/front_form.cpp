#include "app/front_form.h"

#include "app/frame_timesheet.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/controls/UvrComponents.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrMenus.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/IdleNotifier.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/QtText.h"
#include "platform/ui/TabControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QStyle>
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
  // A hint stays until the next one: the bar has no hint interval.
  FStatusBar->SetAutoHintInterval(0);
  FStatusBar->Loaded();
  layout->addWidget(FStatusBar);
  setCentralWidget(central);
  resize(900, 600);
}

void TFormFront::OwnCreate() {
  TvrFormFrontBase::OwnCreate();
  FIdleConnection = connect(&IdleNotifier(), &TIdleNotifier::Idle, this, [this] { ConfigActions(true); });
  FHotKey = std::make_unique<TApplicationHotKey>();
  FHotKey->OnHotKey = [this] { Application_GuardedCall(nullptr, [this] { JvApplicationHotKeyHotKey(); }); };
  FFlows = std::make_unique<TFrontFlows>(*this, FPageArea, UserDirConfig);
  FFlows->OnProjectTitleChanged = [this] { UpdateWindowTitle(); };
  FFlows->OnShowProjectOptions = [](Integer APage) { ModuleShared()->ShowProjectOptions(APage); };
  FFlows->OnChooseLanguage = [](const String& ALanguage) {
    ModuleShared()->LanguageCulture_ChooseNew(ALanguage, false);
  };
  FFlows->Tabs().OnTabsChanged = [this] { SyncTabs(); };
  FFlows->Tabs().OnTabIndexChanged = [this] {
    FSyncingTabs = true;
    FTabControl->SetTabIndex(FFlows->Tabs().TabIndex());
    FSyncingTabs = false;
  };
  FTabControl->OnChange = [this](QObject*) {
    if (!FSyncingTabs) FFlows->SelectTab(FTabControl->TabIndex());
  };
  // The overview tab stays first.
  FTabControl->OnTabDragStart = [](Integer AIndex) { return AIndex >= 1; };
  FTabControl->OnTabDragOver = [this](Integer AFrom, Integer ATo) {
    return FFlows->CanMoveFileTab(AFrom, ATo);
  };
  FTabControl->OnTabDragDrop = [this](Integer AFrom, Integer ATo) { FFlows->MoveFileTab(AFrom, ATo); };
  const String filter = String(ProgramTitleConst) + u" " + ProgramText(u"DialogFileTypeProjectFilesSL") +
                        u" (*." + String(kProjectExt) + u")|*." + String(kProjectExt);
  for (TFileDialog* dialog : {&FFlows->odOpenProject(), &FFlows->sdSaveProjectAs()}) {
    dialog->Request().Filter = filter;
    dialog->Request().DefaultExt = String(kProjectExt);
    dialog->Request().InitialDir = UserDirProjects;
  }
  BuildMenus();
  FFlows->UpdateLanguageMenu();
  Form_ApplyStyleLook(*this);
  // An icon without an image is never drawn, and a window closed to it could not be found again.
  const QIcon icon = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : windowIcon();
  FTray = std::make_unique<TFrontTray>(icon, String(ProgramTitleConst),
                                       [this] { return Options().CloseToTray(); });
  FPopupMenuTray = std::make_unique<TMenuItem>();
  FPopupMenuTray->SetName(u"PopupMenuTray");
  FCommitDataConnection =
      connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& AManager) {
        const bool mayAsk = AManager.allowsInteraction();
        const bool ended = SessionEnding(mayAsk);
        if (mayAsk) AManager.release();
        if (!ended) AManager.cancel();
      });
  Options().SetDependents(this);
}

void TFormFront::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto command = [this](QMenu* AMenu, const char* AName, const QString& ACaption, auto AFlow) {
    QAction* action = AMenu->addAction(ACaption);
    action->setObjectName(QString::fromLatin1(AName));
    connect(action, &QAction::triggered, this, [AFlow] { Application_GuardedCall(nullptr, AFlow); });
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
  command(file, "ALI_File_OpenProject", tr("Open project..."), [&f] {
    f.OpenProject();
  })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  submenu(file, tr("Reopen Project"), f.MI_File_Reopen());
  command(file, "ALI_File_SaveProject", tr("Save project"), [&f] {
    f.SaveProject();
  })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  command(file, "ALI_File_SaveProjectAs", tr("Save project as..."), [&f] { f.SaveProjectAs(); });
  file->addSeparator();
  command(file, "ALI_File_SaveFile", tr("Save file"), [&f] { f.SaveFile(); });
  command(file, "ALI_File_SaveFileAs", tr("Save file as..."), [&f] { f.SaveFileAs(); });
  command(file, "ALI_File_RenameFileAs", tr("Rename file as..."), [&f] { f.RenameFileAs(); });
  command(file, "ALI_File_Close", tr("Close"), [&f] {
    f.CloseFilePages(false);
  })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  command(file, "ALI_File_CloseAll", tr("Close all"), [&f] { f.CloseFilePages(true); });
  file->addSeparator();
  // Exit ends the program: with the tray icon up, closing would only hide the window.
  command(file, "ALI_File_Exit", tr("Exit"), [this] { Exit(); });
  QMenu* view = bar->addMenu(tr("&View"));
  submenu(view, tr("Notes"), f.MI_View_Notes());
  submenu(view, tr("Time Sheets"), f.MI_View_TimeSheets());
  QMenu* lingua = bar->addMenu(ToQ(f.M_MI_Lingua().Caption()));
  lingua->setObjectName(QStringLiteral("M_MI_Lingua"));
  FMenuViews.push_back(new TMenuView(f.M_MI_Lingua(), *lingua));
  FMenuViews.back()->setParent(this);
  // Hidden when no language is installed; its icon is the flag of the language on top.
  const auto showLingua = [lingua, &f] {
    lingua->menuAction()->setVisible(f.M_MI_Lingua().Visible());
    lingua->setIcon(f.LinguaIcon());
  };
  connect(&f.M_MI_Lingua(), &TMenuItem::Changed, lingua, showLingua);
  showLingua();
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
    if (page && page->parentWidget() == FPageArea && FPageLayout->indexOf(page) < 0)
      FPageLayout->addWidget(page);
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
  FTray->Icon().OnClick = [this] { Application_GuardedCall(nullptr, [this] { CoolTrayIconClick(); }); };
  FTray->Icon().OnDblClick = [this] {
    Application_GuardedCall(nullptr, [this] { TaskAndTray_BringBack(Options().CloseToTray()); });
  };
  FTray->Start();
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
  if (TvrlgLanguageController* controller = GetLanguageControllerDefault())
    RegisterNativeTexts(*controller, ProgramNativeTexts());
}

void TFormFront::ConfigActions(bool) {}

void TFormFront::UpdateStatusBar() {
  FStatusBar->SetAutoHint(false);
  FStatusBar->ClearPanels();
  if (TFrameAncestor* page = ActiveContentFrame()) page->UpdateStatusBarPart(*FStatusBar);
  FStatusBar->AddPanel(200);
  FStatusBar->SetAutoHintPanelIndex(FStatusBar->PanelCount() - 1);
  FStatusBar->SetAutoHintPanelSizeMax(true);
  FStatusBar->SetAutoHint(true);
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

void TFormFront::SetTrayIconVisible(bool AVisible) {
  if (FTray) FTray->SetIconVisible(AVisible);
}

void TFormFront::SetApplicationHotKey(TShortCut AShortCut) {
  FHotKey->SetHotKey(AShortCut);
  FHotKey->SetActive(true);
}

void TFormFront::SetHotKeyActive(bool AActive) { FHotKey->SetActive(AActive); }

void TFormFront::JvApplicationHotKeyHotKey() {
  IvrDataModuleGenericStruct* module = DataModule();
  const bool appMinimized = module && module->ApplicationWindowState() == wsMinimized;
  const bool shown = isVisible() && !isMinimized() && !appMinimized;
  switch (FrontHotKeyAction(shown, TrayIconVisible())) {
    case THotKeyAction::Minimize:
      showMinimized();
      if (module) module->ApplicationEventsMinimize();
      break;
    case THotKeyAction::PopupTrayMenu:
      CoolTrayIconClick();
      break;
    case THotKeyAction::BringBack:
      TaskAndTray_BringBack(false);
      break;
  }
}

void TFormFront::CoolTrayIconClick() {
  Menu_RetireSubItems(*FPopupMenuTray);
  TMenuItem* sheets = FPopupMenuTray->AddNew();
  MenuItem_CopyTree(FFlows->MI_Sys_View_TimeSheets(), *sheets, false);
  sheets->SetCaption(u"Time Sheets");
  FPopupMenuTray->AddNew()->SetCaption(u"-");
  TMenuItem* exit = FPopupMenuTray->AddNew();
  exit->SetCaption(u"Exit");
  exit->OnClick = [this](TMenuItem*) { Exit(); };
  PopupMenu_PopupAtCursor(*FPopupMenuTray, this, nullptr);
}

bool TFormFront::Exit() {
  SetTrayIconVisible(false);
  return close();
}

bool TFormFront::SessionEnding(bool AMayAsk) {
  if (AMayAsk) return Exit();
  // Without leave to ask, the session is not held up: a project that has a file is saved quietly.
  if (!ProjectOptions().ProjectPathName().empty()) FFlows->SaveProjectQuiet();
  return true;
}

void TFormFront::closeEvent(QCloseEvent* AEvent) {
  switch (FFlows->DecideClose(TrayIconVisible(), Options().CloseToTraySave())) {
    case TFrontCloseAction::Hide:
      AEvent->ignore();
      hide();
      return;
    case TFrontCloseAction::Stay:
      AEvent->ignore();
      if (Options().CloseToTray() && !TrayIconVisible()) SetTrayIconVisible(true);
      return;
    case TFrontCloseAction::Close:
      break;
  }
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  if (IvrDataModuleGenericStruct* module = DataModule()) {
    module->TrySaveFormStates(this);
    module->TrySaveMiscGUI(this);
  }
  TvrFormFrontBase::closeEvent(AEvent);
  Application_Terminate();
}

void TFormFront::FormDestroy() {
  disconnect(FIdleConnection);
  disconnect(FCommitDataConnection);
  Options().SetDependents(nullptr);
  FFlows.reset();
  FTray.reset();
  FHotKey.reset();
  TvrFormFrontBase::FormDestroy();
}

}  // namespace hv
