#include "app/front_form.h"

#include "app/frame_ancestor.h"
#include "app/frame_timesheet.h"
#include "app/front_config_actions.h"
#include "app/program_texts.h"
#include "app/shared_module.h"
#include "gui/controls/UKvrProjectsList.h"
#include "gui/controls/UvrComponents.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrMenus.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanComEx.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/Files.h"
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
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSessionManager>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace hv {

namespace {

constexpr StringView kProjectExt = u"hvp";
constexpr StringView kTransSect_FrontMain = u"__FrontMain";

// Keeps ATarget's sub-items copies of ASource's, with their check marks (the language chosen),
// and its enabled state; a copy clicks its original, whose handler knows its own list. Copies are
// made from the event loop: a list is rebuilt from a click on one of its own items.
void MirrorSubItems(TMenuItem& ASource, TMenuItem& ATarget, QObject* AContext) {
  auto copy = [&ASource, &ATarget] {
    PopupMenu_CopyFromMenuItem(nullptr, ASource, ATarget,
                               [](const TMenuItem& S, TMenuItem& T, bool ACopyName) {
                                 MenuItem_CopyProps(S, T, ACopyName);
                                 T.SetGroupIndex(S.GroupIndex());
                                 T.SetRadioItem(S.RadioItem());
                                 T.SetChecked(S.Checked());
                               });
    for (Integer i = 0; i < ATarget.Count(); ++i)
      ATarget.Items(i)->OnClick = [original = QPointer<TMenuItem>(ASource.Items(i))](TMenuItem*) {
        if (original) original->Click();
      };
    ATarget.SetEnabled(ASource.Enabled());
  };
  copy();
  auto pending = std::make_shared<bool>(false);
  QObject::connect(&ASource, &TMenuItem::Changed, AContext, [AContext, copy, pending] {
    if (std::exchange(*pending, true)) return;
    QTimer::singleShot(0, AContext, [copy, pending] {
      *pending = false;
      copy();
    });
  });
}

// Tab captions show names as they are; Qt would read a single "&" as a mnemonic.
QString TabText(const String& ACaption) {
  QString text = ToQ(ACaption);
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

}  // namespace

TFormFront::TFormFront() : TvrFormFrontBase(QStringLiteral("FormFront")) {}

TFormFront::~TFormFront() {
  if (FStatusBar) FStatusBar->OnResize = nullptr;
  Options().SetDependents(nullptr);
  ReleaseCommands();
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
  // The page's panels are fitted to the bar's width again at every new width.
  FStatusBar->OnResize = [this, width = -1](TvrStatusBar* ABar) mutable {
    if (ABar->width() == width) return;
    width = ABar->width();
    UpdateStatusBar();
  };
  FStatusBar->Loaded();
  layout->addWidget(FStatusBar);
  setCentralWidget(central);
  resize(900, 600);
}

void TFormFront::OwnCreate() {
  TvrFormFrontBase::OwnCreate();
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
  // A page whose tab is clicked takes the keys typed next, as a page just added does.
  FTabControl->OnTabClick = [this](Integer) {
    if (TFrameAncestor* page = ActiveContentFrame()) page->FocusFirstControl();
  };
  // The overview tab stays first.
  FTabControl->OnTabDragStart = [](Integer AIndex) { return AIndex >= 1; };
  FTabControl->OnTabDragOver = [this](Integer AFrom, Integer ATo) {
    return FFlows->CanMoveFileTab(AFrom, ATo);
  };
  FTabControl->OnTabDragDrop = [this](Integer AFrom, Integer ATo) { FFlows->MoveFileTab(AFrom, ATo); };
  // Shortcuts come before the focused control, so the keys reach the pages from a grid cell, its
  // editor or the notes text as well, which would otherwise move within themselves.
  for (const auto& [key, step] :
       {std::pair{Qt::CTRL | Qt::Key_PageDown, 1}, std::pair{Qt::CTRL | Qt::Key_PageUp, -1}}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, [this, step = step] {
      Application_GuardedCall(this, [this, step] { SelectNeighbourPage(step); });
    });
  }
  // The filter is a text of the language and is set with the others (LanguageCulture_LoadCurrent_GUI).
  for (TFileDialog* dialog : {&FFlows->odOpenProject(), &FFlows->sdSaveProjectAs()}) {
    dialog->Request().DefaultExt = String(kProjectExt);
    dialog->Request().InitialDir = UserDirProjects;
  }
  // The commands start with a clear search: no dialog, no texts, nothing to find again.
  FCommands = std::make_unique<TFrontCommands>(*this, *FFlows);
  FCommands->DialogParent = this;
  FCommands->IsMainFormActive = [this] { return isActiveWindow(); };
  FCommands->OnExit = [this] { Exit(); };
  FCommands->OnBringUp = [this] { TaskAndTray_BringBack(Options().CloseToTray()); };
  FCommands->OnLogException = [](const Exception& E) {
    if (auto* module = ModuleShared(); module && module->vrLoggingProgram())
      module->vrLoggingProgram()->Log(nullptr, &E, {}, {});
  };
  FCommands->TrayAutoStartStopSave = [this] { return Options().TrayAutoStartStopSave(); };
  // The action lists come with the stores their clients wait in while a list is detached.
  FActions = new TFrontActions(*FCommands, this);
  // Offered only when there is a log to open.
  FActions->Action(faHelp_Log).SetVisible(FileExists(ProgramLogFileName()));
  // The popup menus' items move into the main menu as it is built.
  FMenus = std::make_unique<TFrontMenus>(*FActions);
  // The language list first: the menus start with a copy of it.
  FFlows->UpdateLanguageMenu();
  BuildMenus();
  BuildToolBars();
  Form_ApplyStyleLook(*this);
  // An icon without an image is never drawn, and a window closed to it could not be found again.
  const QIcon icon = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : windowIcon();
  FTray = std::make_unique<TFrontTray>(icon, String(ProgramTitleConst),
                                       [this] { return Options().CloseToTray(); });
  FIdleConnection = connect(&IdleNotifier(), &TIdleNotifier::Idle, this, [this] { ConfigActions(true); });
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
  TFrontMenus& m = *FMenus;
  TFrontFlows& f = *FFlows;
  // The flows own the lists of pages and recent projects; the menus show copies of them.
  MirrorSubItems(f.MI_File_Reopen(), m.MI_File_Reopen(), this);
  MirrorSubItems(f.MI_View_Notes(), m.MI_View_Notes(), this);
  MirrorSubItems(f.MI_View_TimeSheets(), m.MI_View_TimeSheets(), this);
  MirrorSubItems(f.MI_Sys_View_TimeSheets(), m.MI_Sys_View_TimeSheets(), this);
  // The language menu too; hidden when no language is installed. Its icon, through the main
  // menu's pictures, which are the flags, is the flag of the language on top.
  TMenuItem& lingua = m.M_MI_Lingua();
  lingua.SetSubMenuImages(f.M_MI_Lingua().SubMenuImages());
  m.MainMenu().SetSubMenuImages(f.M_MI_Lingua().SubMenuImages());
  MirrorSubItems(f.M_MI_Lingua(), lingua, this);
  const auto followLingua = [this] {
    const TMenuItem& source = FFlows->M_MI_Lingua();
    TMenuItem& shown = FMenus->M_MI_Lingua();
    shown.SetVisible(source.Visible());
    shown.SetImageIndex(source.Count() > 0 ? source.Items(0)->ImageIndex() : -1);
  };
  followLingua();
  connect(&f.M_MI_Lingua(), &TMenuItem::Changed, this, followLingua);
  new TMenuView(m.MainMenu(), *menuBar());
  FTrayMenu = new QMenu(this);
  FTrayMenu->setObjectName(QStringLiteral("PopupMenuTray"));
  new TMenuView(m.PopupMenuTray(), *FTrayMenu);
}

// The tool bars draw in the widget style's own look: Qt has no themed gradient tool bar to switch to.
void TFormFront::BuildToolBars() {
  for (Integer i = 0; i < TFrontMenus::kToolBarCount; ++i) {
    FToolBars[size_t(i)] = new QToolBar(this);
    ToolBar_FillFromModel(*FToolBars[size_t(i)], FMenus->ToolBar(i), FActions->Images());
    addToolBar(Qt::TopToolBarArea, FToolBars[size_t(i)]);
  }
}

void TFormFront::PopupSheetMenu(const QPoint& AScreenPos) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  new TMenuView(FMenus->PopupMenu_Sheet(), *menu);
  menu->popup(AScreenPos);
}

void TFormFront::SelectNeighbourPage(Integer AStep) {
  const TPageTabs& tabs = FFlows->Tabs();
  const Integer count = tabs.Count();
  if (count < 2 || tabs.TabIndex() < 0) return;
  // Round from the last page to the first and back, as tabbed programs do.
  FFlows->SelectTab(((tabs.TabIndex() + AStep) % count + count) % count);
  // The page shown takes the keys typed next, as one whose tab is clicked.
  if (TFrameAncestor* page = ActiveContentFrame()) page->FocusFirstControl();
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
  // A click waits for the double-click interval (the tray icon's rule) and a right click does
  // not: both pop the tray menu, the icon's own menu.
  FTray->Icon().OnClick = [this] { Application_GuardedCall(nullptr, [this] { CoolTrayIconClick(); }); };
  FTray->Icon().OnContextMenu = FTray->Icon().OnClick;
  FTray->Icon().OnDblClick = [this] {
    Application_GuardedCall(nullptr, [this] { TaskAndTray_BringBack(Options().CloseToTray()); });
  };
  FTray->Start();
}

void TFormFront::UpdateWindowTitle() {
  TvrFormFrontBase::UpdateWindowTitle();
  const String& path = ProjectOptions().ProjectPathName();
  const String name = path.empty() ? ProgramText(u"NewProjectSL") : ProjectOptions().ProjectShownTitle();
  setWindowTitle(windowTitle() + ToQ(u" - " + name));
}

void TFormFront::UpdateVisuals() {
  TvrFormFrontBase::UpdateVisuals();
  UpdateWindowTitle();
}

void TFormFront::LanguageCulture_SetNativeOnce_GUI() {
  TvrFormFrontBase::LanguageCulture_SetNativeOnce_GUI();
  auto* module = ModuleShared();
  if (!module || !FActions) return;
  const String file(kTransFileProgram), section(kTransSect_FrontMain);
  for (Integer i = 0; i < kFrontActionListCount; ++i)
    module->LanguageComposite().Actions().Save_Trans_ActionList(file, section,
                                                                &FActions->List(TFrontActionList(i)));
  for (const TFrontMenuText& t : FrontMenuTexts())
    module->LanguageComposite().Menus().Save_Trans_MenuItem(file, section, FMenus->FindItem(String(t.Name)),
                                                            false);
}

void TFormFront::LanguageCulture_LoadCurrent_GUI() {
  TvrFormFrontBase::LanguageCulture_LoadCurrent_GUI();
  auto* module = ModuleShared();
  if (!module || !FActions) return;
  const String file(kTransFileProgram), section(kTransSect_FrontMain);
  for (Integer i = 0; i < kFrontActionListCount; ++i)
    module->LanguageComposite().Actions().Load_Trans_ActionList(file, section,
                                                                &FActions->List(TFrontActionList(i)));
  for (const TFrontMenuText& t : FrontMenuTexts())
    module->LanguageComposite().Menus().Load_Trans_MenuItem(file, section, FMenus->FindItem(String(t.Name)),
                                                            false);
  for (Integer i = 0; i < TFrontMenus::kToolBarCount; ++i)
    FToolBars[size_t(i)]->setWindowTitle(ToQ(FMenus->ToolBarCaption(i)).remove(QLatin1Char('&')));
  const String filter = String(ProgramTitleConst) + u" " + ProgramText(u"DialogFileTypeProjectFilesSL") +
                        u" (*." + String(kProjectExt) + u")|*." + String(kProjectExt);
  for (TFileDialog* dialog : {&FFlows->odOpenProject(), &FFlows->sdSaveProjectAs()})
    dialog->Request().Filter = filter;
  // A switch may come from elsewhere (the translation editor's Update) and with a language that
  // was not installed when the list was built: the list follows, with the new choice marked.
  FFlows->UpdateLanguageMenu();
  // Every open page, not only the one shown: the others would keep the old language until reopened.
  // A page whose title is a text of the language (the Overview) shows it on its tab at once.
  TPageTabs& tabs = FFlows->Tabs();
  for (Integer i = 0; i < tabs.Count(); ++i) {
    TFrameAncestor* page = tabs.Page(i);
    if (!page) continue;
    page->LanguageCulture_LoadCurrent_GUI();
    tabs.SetCaption(i, page->RepresentGUI().ShownTitle);
  }
  // The page's panels show texts of the language too.
  UpdateStatusBar();
}

void TFormFront::LanguageCulture_SetNativeOnce() {
  TvrFormFrontBase::LanguageCulture_SetNativeOnce();
  if (TvrlgLanguageController* controller = GetLanguageControllerDefault())
    RegisterNativeTexts(*controller, ProgramNativeTexts());
}

// The actions run the commands, the commands work on the flows: they go in this order.
void TFormFront::ReleaseCommands() {
  disconnect(FIdleConnection);
  delete FActions;
  FActions = nullptr;
  FCommands.reset();
  FFlows.reset();
}

void TFormFront::ConfigActions(bool AFromOnIdle) {
  if (!FActions || !FFlows) return;
  QWidget* control = nullptr;
  auto* module = ModuleShared();
  if (isActiveWindow()) {
    control = focusWidget();
    if (qobject_cast<QMenuBar*>(control))
      control = FControlBeforeMenuBar;
    else
      FControlBeforeMenuBar = control;
    FCommands->ActiveControl = control;
    if (module) {
      module->LogicActiveFormRef = this;
      module->LogicActiveControlRef = control;
      module->LogicActiveWinControlRef = control;
    }
  } else if (module && module->LogicActiveFormRef == this) {
    module->LogicActiveFormRef = nullptr;
  }
  FrontActions_Apply(*FActions, hv::ConfigActions(FrontStateSnapshot_Build(*FFlows, control, AFromOnIdle)),
                     AFromOnIdle);
}

void TFormFront::UpdateStatusBar() {
  FStatusBar->SetAutoHint(false);
  // No hint panel while the page adds its panels: the last page's hint panel would be stretched
  // over the new page's panel of that index.
  FStatusBar->SetAutoHintPanelSizeMax(false);
  FStatusBar->SetAutoHintPanelIndex(-1);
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
  auto* sheet = dynamic_cast<TFrameTimeSheet*>(ActiveContentFrame());
  if (!sheet) return;
  sheet->UpdateShow();
  // The redraw recalculated the sheet under the new settings (frames, rates, the money symbol):
  // the totals shown below it are those of the new calculation.
  UpdateStatusBar();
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

void TFormFront::CoolTrayIconClick() { FTrayMenu->popup(QCursor::pos()); }

bool TFormFront::Exit() {
  // With the tray icon up, closing would only hide the window.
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
  disconnect(FCommitDataConnection);
  Options().SetDependents(nullptr);
  ReleaseCommands();
  FTray.reset();
  FHotKey.reset();
  TvrFormFrontBase::FormDestroy();
}

}  // namespace hv
