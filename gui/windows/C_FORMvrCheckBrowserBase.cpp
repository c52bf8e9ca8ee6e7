/*
 * A browser-check window base: a toolbar with Back, Forward, Refresh, an editable address box, Go
 * and buttons for external browsers sits above a document viewer host, then a footer that
 * subclasses fill, with Close, and a status bar that holds a progress bar. FormCreate registers
 * the standard viewers and connects the host's navigate and state callbacks. Host state changes
 * pass through HostStateChanged, which updates the progress, the hint text and the sorted address
 * list, and then go on to ViewerStateChanged. ViewAndWait pumps events while a viewer loads, and
 * closeEvent puts off any close asked for during that wait through FWaitingOnBrowser and
 * FCloseAfterWait.
 */
#include "gui/windows/C_FORMvrCheckBrowserBase.h"

#include "base/UvrSysComputer.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrComboBox.h"
#include "gui/controls/UvrComponents.h"
#include "gui/controls/UvrControls.h"
#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/framework/UvrOpenExternal.h"
#include "gui/language/UvrSysLanControls.h"
#include "gui/language/UvrSysLanCore.h"
#include "gui/windows/UvrDocViewerBrowser.h"
#include "gui/windows/UvrDocViewerText.h"
#include "platform/os/Launcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtText.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

// The blank page, compared in lower case: it is never added to the address list and never shown in
// the address bar.
constexpr StringView kBlank = u"about:blank";
// Longest wait in milliseconds given to the viewer in ViewAndWait.
constexpr Integer kWaitMaxMs = 7500;

// Links a browser kind to the object name and caption of its toolbar action.
struct TBrowserButtonInfo {
  TvrBrowserKind Kind;
  const char* Name;
  const char* Caption;
};
// The order here is the order of the toolbar buttons; a button is made only for kinds the
// constructor's list contains.
constexpr TBrowserButtonInfo kBrowserButtons[] = {
    {TvrBrowserKind::IE, "btnIE", "IE"},        {TvrBrowserKind::FireFox, "btnFF", "Firefox"},
    {TvrBrowserKind::Opera, "btnO", "Opera"},   {TvrBrowserKind::Chrome, "btnC", "Chrome"},
    {TvrBrowserKind::Safari, "btnS", "Safari"},
};

}  // namespace

void StandardWindow_SetNativeDistributorTexts(IvrDataModuleGenericStruct* AModule, const String& ASection) {
  TvrlgLanguageController* controller = AModule ? AModule->LanguageController() : nullptr;
  if (!controller) return;
  controller->Set_TransResStr_Native(kTransID_Shared, ASection, u"DistributedBy",
                                     u"Distributed by {CompanyNameLong}", u"__curly");
  controller->Set_TransResStr_Native(kTransID_Shared, ASection, u"Copyright",
                                     u"Copyright {CopyrightTime} {CopyrightHolders}", u"__curly");
}

// With ASave the form caption, labels and buttons are stored under ASection of the shared
// translation; otherwise they are loaded back from it. The controller is null when the form has no
// data module.
void StandardWindow_TransGUI(TvrFormGenericStructEx& AForm, const String& ASection,
                             const std::vector<QLabel*>& ALabels,
                             const std::vector<QAbstractButton*>& AButtons, bool ASave) {
  TvrlgLanguageAssistantControls lan;
  lan.SetController(AForm.DataModule() ? AForm.DataModule()->LanguageController() : nullptr);
  if (ASave) {
    lan.Save_Trans_Form(kTransID_Shared, ASection, &AForm);
    for (QLabel* label : ALabels) lan.Save_Trans_Label(kTransID_Shared, ASection, label);
    for (QAbstractButton* button : AButtons) lan.Save_Trans_ButtonControl(kTransID_Shared, ASection, button);
    return;
  }
  lan.Load_Trans_Form(kTransID_Shared, ASection, &AForm);
  for (QLabel* label : ALabels) lan.Load_Trans_Label(kTransID_Shared, ASection, label);
  for (QAbstractButton* button : AButtons) lan.Load_Trans_ButtonControl(kTransID_Shared, ASection, button);
}

// The list must already be sorted case-insensitively for lower_bound. Example: list {"a.com",
// "c.com"} and path "B.com" find no match, lower_bound gives position 1, and "B.com" is inserted
// in its own case, so AIndex is 1 and AAdded is true. Path "A.COM" gives AIndex 0 and adds
// nothing. An empty or blank path leaves AIndex at -1.
void BrowserFrame_AddressListUpdate(std::vector<String>& AList, const String& APath, Integer& AIndex,
                                    bool& AAdded) {
  AIndex = -1;
  AAdded = false;
  if (APath.empty() || LowerCaseStr(APath) == kBlank) return;
  const String key = LowerCaseStr(APath);
  for (size_t i = 0; i < AList.size(); ++i) {
    if (LowerCaseStr(AList[i]) == key) {
      AIndex = Integer(i);
      return;
    }
  }
  const auto at =
      std::lower_bound(AList.begin(), AList.end(), key,
                       [](const String& AEntry, const String& AKey) { return LowerCaseStr(AEntry) < AKey; });
  AIndex = Integer(at - AList.begin());
  AList.insert(at, APath);
  AAdded = true;
}

// An empty address box navigates to the blank page.
String BrowserFrame_NavTarget(const String& AComboText) {
  return AComboText.empty() ? String(kBlank) : AComboText;
}

// The address is the only argument. Answers false when no program path is set, so the caller
// starts nothing.
bool BrowserFrame_BrowserRequest(const String& AProgramPath, const String& AAddress, String& AProgram,
                                 std::vector<String>& AArgs) {
  AProgram = AProgramPath;
  AArgs = {AAddress};
  return !AProgramPath.empty();
}

// Shown only while the position is nonzero and has not reached a positive maximum. Example:
// position 30 of 100 is shown, 100 of 100 is hidden, and 5 with maximum 0 is shown.
bool BrowserFrame_ProgressVisible(bool AVisible, Integer APosition, Integer AMax) {
  if (APosition == 0 || (AMax > 0 && APosition >= AMax)) return false;
  return AVisible || APosition != 0;
}

// Maps a kind to its configured path; a kind matched by no case gives an empty path.
String BrowserFrame_BrowserPath(const TvrSharedProgramOptions& AOptions, TvrBrowserKind AKind) {
  switch (AKind) {
    case TvrBrowserKind::IE:
      return AOptions.IE_Path;
    case TvrBrowserKind::FireFox:
      return AOptions.FireFox_Path;
    case TvrBrowserKind::Opera:
      return AOptions.Opera_Path;
    case TvrBrowserKind::Chrome:
      return AOptions.Chrome_Path;
    case TvrBrowserKind::Safari:
      return AOptions.Safari_Path;
  }
  return {};
}

TvrFormCheckBrowserBase::TvrFormCheckBrowserBase(const QString& AName, std::vector<TvrBrowserKind> ABrowsers,
                                                 Integer AStatusWidth0)
    : TvrFormGenericStructEx(AName), FBrowsers(std::move(ABrowsers)), FStatusWidth0(AStatusWidth0) {
  // The window frees itself when closed, which is why ViewAndWait guards itself with a QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
}

// The callbacks are cleared before the viewer is closed, so closing it cannot call back into a
// window being destroyed.
TvrFormCheckBrowserBase::~TvrFormCheckBrowserBase() {
  FHost.OnStateChanged = nullptr;
  FHost.OnNavigate = nullptr;
  FHost.CloseActiveViewer(true);
}

// Only the global module is answered. A form with any other module gets nullptr, so its browser
// buttons stay hidden and BrowserClick does nothing.
TvrDataModuleGenericStruct* StandardWindow_Module(const TvrFormGenericStructEx& AForm) {
  if (!AForm.DataModule() || AForm.DataModule() != ModuleGlobal) return nullptr;
  return dynamic_cast<TvrDataModuleGenericStruct*>(AForm.DataModule());
}

TvrSharedProgramOptions* StandardWindow_Options(const TvrFormGenericStructEx& AForm) {
  TvrDataModuleGenericStruct* module = StandardWindow_Module(AForm);
  return module ? module->ProgramOptionsRef() : nullptr;
}

TvrDataModuleGenericStruct* TvrFormCheckBrowserBase::Module() const { return StandardWindow_Module(*this); }

TvrSharedProgramOptions* TvrFormCheckBrowserBase::Options() const { return StandardWindow_Options(*this); }

// Linear search; nullptr for a kind that has no button.
QAction* TvrFormCheckBrowserBase::BrowserButton(TvrBrowserKind AKind) const {
  for (const auto& [kind, action] : FBrowserButtons)
    if (kind == AKind) return action;
  return nullptr;
}

void TvrFormCheckBrowserBase::BuildUserInterface() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  FToolBarMain = new QToolBar(central);
  FToolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
  auto addAction = [this](const char* AName, const QString& AText, QStyle::StandardPixmap AIcon) {
    QAction* action = FToolBarMain->addAction(style()->standardIcon(AIcon), AText);
    action->setObjectName(QString::fromLatin1(AName));
    return action;
  };
  FBtnPrior = addAction("btnPrior", QStringLiteral("Back"), QStyle::SP_ArrowBack);
  FBtnNext = addAction("btnNext", QStringLiteral("Forward"), QStyle::SP_ArrowForward);
  FBtnRefresh = addAction("btnRefresh", QStringLiteral("Refresh"), QStyle::SP_BrowserReload);
  FAddr = new TvrComboBox(FToolBarMain);
  FAddr->setObjectName(QStringLiteral("cbWebsiteSavedOutput_Nav_Addr"));
  FAddr->setEditable(true);
  // Typed addresses are not added by the combo itself; the list grows only in HostStateChanged
  // when a viewer reaches a path.
  FAddr->setInsertPolicy(QComboBox::NoInsert);
  FAddr->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  FAddr->setMinimumContentsLength(20);
  // Both the combo and its line edit are filtered, so Return or Enter in either one triggers Go
  // (see eventFilter).
  FAddr->installEventFilter(this);
  if (FAddr->lineEdit()) FAddr->lineEdit()->installEventFilter(this);
  FToolBarMain->addWidget(FAddr);
  FBtnNav = addAction("btnNav", QStringLiteral("Go"), QStyle::SP_CommandLink);
  FBrowserSep = FToolBarMain->addSeparator();
  FBrowserSep->setObjectName(QStringLiteral("tbBrowserSep"));
  for (const TBrowserButtonInfo& info : kBrowserButtons) {
    if (std::find(FBrowsers.begin(), FBrowsers.end(), info.Kind) == FBrowsers.end()) continue;
    QAction* action = FToolBarMain->addAction(QString::fromLatin1(info.Caption));
    action->setObjectName(QString::fromLatin1(info.Name));
    action->setToolTip(QStringLiteral("Open the address in %1").arg(QString::fromLatin1(info.Caption)));
    const TvrBrowserKind kind = info.Kind;
    // The kind is captured by value, so each button starts its own browser.
    connect(action, &QAction::triggered, this, [this, kind] { BrowserClick(kind); });
    FBrowserButtons.emplace_back(kind, action);
  }
  // Back, Forward and Refresh act on whatever viewer is active when clicked, and do nothing
  // without one.
  connect(FBtnPrior, &QAction::triggered, this, [this] {
    if (TvrdvViewer* viewer = FHost.ActiveViewer()) viewer->Prior();
  });
  connect(FBtnNext, &QAction::triggered, this, [this] {
    if (TvrdvViewer* viewer = FHost.ActiveViewer()) viewer->Next();
  });
  connect(FBtnRefresh, &QAction::triggered, this, [this] {
    if (TvrdvViewer* viewer = FHost.ActiveViewer()) viewer->Refresh();
  });
  connect(FBtnNav, &QAction::triggered, this, [this] { NavClick(); });
  column->addWidget(FToolBarMain);

  FHostContainer = new QWidget(central);
  auto* hostLayout = new QVBoxLayout(FHostContainer);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  FHost.SetHostContainer(FHostContainer);
  column->addWidget(FHostContainer, 1);

  auto* footer = new QWidget(central);
  footer->setObjectName(QStringLiteral("pnlTipFooter"));
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(6, 4, 6, 4);
  // The subclass's footer widgets come first; the stretch pushes Close to the right.
  BuildFooter(*row);
  row->addStretch(1);
  FBtnClose = new QPushButton(QStringLiteral("Close"), footer);
  // Escape presses Close, which goes through closeEvent.
  SetEscapeButton(FBtnClose);
  FBtnClose->setObjectName(QStringLiteral("btnClose"));
  connect(FBtnClose, &QPushButton::clicked, this, [this] { close(); });
  row->addWidget(FBtnClose);
  column->addWidget(footer);

  FStbInfo = new TvrStatusBar(central);
  FStbInfo->setObjectName(QStringLiteral("stbInfo"));
  // Panel 0 takes its width from the constructor and shows the auto hint, that is the viewer's
  // status text. Panel 1 is owner-drawn and carries the progress bar.
  FStbInfo->AddPanel(FStatusWidth0);
  FStbInfo->AddPanel(100).Style = psOwnerDraw;
  FStbInfo->AddPanel(50);
  FStbInfo->SetAutoHintPanelIndex(0);
  FStbInfo->Loaded();
  // A child of the status bar, hidden until a viewer reports progress.
  FPbInfo = new QProgressBar(FStbInfo);
  FPbInfo->setObjectName(QStringLiteral("pbInfo"));
  FPbInfo->setTextVisible(false);
  FPbInfo->hide();
  column->addWidget(FStbInfo);
  setCentralWidget(central);
}

void TvrFormCheckBrowserBase::FormCreate() {
  FWaitingOnBrowser = false;
  TvrOS_Version os;
  GetOSVersion(os);
  DocViewer_RegisterStandardViewers(FHost, os);
  FHost.OnNavigate = [this](TvrdvHost*, const String& AURL, bool& AAllow) {
    FilterViewerNavigation(AURL, AAllow, NavigationSubPath());
  };
  FHost.OnStateChanged = [this](TvrdvHost*, TvrdvStateChanges AChanged) { HostStateChanged(AChanged); };
  bool anyBrowser = false;
  const TvrSharedProgramOptions* options = Options();
  // A browser button is visible only when the options name a path for it; the separator hides when
  // no button shows.
  for (const auto& [kind, action] : FBrowserButtons) {
    const bool known = options && !BrowserFrame_BrowserPath(*options, kind).empty();
    action->setVisible(known);
    anyBrowser = anyBrowser || known;
  }
  FBrowserSep->setVisible(anyBrowser);
  // The progress bar is placed again whenever panel 1 is drawn or the status bar is resized.
  FStbInfo->OnDrawPanel = [this](TvrStatusBar*, QPainter&, Integer APanelIndex, const QRect&) {
    if (APanelIndex == 1) PlaceProgressBar();
  };
  FStbInfo->OnResize = [this](TvrStatusBar*) { PlaceProgressBar(); };
  Form_ApplyStyleLook(*this);
  // The browser buttons have no pictures: they keep their names.
  std::vector<QAction*> named;
  for (const auto& [kind, action] : FBrowserButtons) {
    if (auto* button = qobject_cast<QToolButton*>(FToolBarMain->widgetForAction(action)))
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    named.push_back(action);
  }
  ToolBar_SetupButtons(*FToolBarMain, 27, true, 24, 24, named, true);
  // Back and Forward start enabled only if a viewer can already step.
  ConfigActions();
}

void TvrFormCheckBrowserBase::PlaceProgressBar() {
  // Inset one pixel inside panel 1.
  FPbInfo->setGeometry(FStbInfo->GetPanelRect(1).adjusted(1, 1, -1, -1));
}

void TvrFormCheckBrowserBase::FormDestroy() {
  FHost.CloseActiveViewer(true);
  FHost.OnStateChanged = nullptr;
}

void TvrFormCheckBrowserBase::ConfigActions() {
  TvrdvViewer* viewer = FHost.ActiveViewer();
  FBtnPrior->setEnabled(viewer && viewer->CanDoPrior());
  FBtnNext->setEnabled(viewer && viewer->CanDoNext());
}

void TvrFormCheckBrowserBase::HostStateChanged(TvrdvStateChanges AChanged) {
  TvrdvViewer* viewer = FHost.ActiveViewer();
  // Without an active viewer the change is dropped, and the subclass is not told either.
  if (!viewer) return;
  switch (AChanged) {
    case TvrdvStateChanges::scViewerProgress:
      // A negative maximum counts as 0, and the value is clamped into 0 to the maximum.
      FPbInfo->setMaximum(std::max(viewer->ProgressMax(), 0));
      FPbInfo->setValue(std::clamp(viewer->ProgressCur(), 0, std::max(viewer->ProgressMax(), 0)));
      FPbInfo->setVisible(
          BrowserFrame_ProgressVisible(!FPbInfo->isHidden(), viewer->ProgressCur(), viewer->ProgressMax()));
      break;
    case TvrdvStateChanges::scViewerStatusText:
      FStbInfo->SetAutoHintText(viewer->StatusText());
      break;
    case TvrdvStateChanges::scViewerPath: {
      // Reaching the blank page leaves the address list and box untouched.
      if (LowerCaseStr(viewer->Path()) == kBlank) break;
      std::vector<String> list;
      // A copy of the combo items goes to the plain function. When it inserts, the combo gets the
      // same index, so both keep the same sorted order.
      for (Integer i = 0; i < FAddr->count(); ++i) list.push_back(FromQ(FAddr->itemText(i)));
      Integer index = -1;
      bool added = false;
      BrowserFrame_AddressListUpdate(list, viewer->Path(), index, added);
      if (added) FAddr->insertItem(index, ToQ(viewer->Path()));
      // An empty path gives index -1, so its text is written straight into the box.
      if (index >= 0)
        FAddr->setCurrentIndex(index);
      else
        FAddr->setEditText(ToQ(viewer->Path()));
      // A new path can change whether Back and Forward are possible.
      ConfigActions();
      break;
    }
    case TvrdvStateChanges::scHostViewer:
      break;
  }
  // Every handled change is then passed on to the subclass.
  ViewerStateChanged(AChanged);
}

void TvrFormCheckBrowserBase::NavClick() {
  const String target = BrowserFrame_NavTarget(FromQ(FAddr->currentText()));
  // Decided before the host is asked to view it, which may give up the viewer of the page shown: an
  // address not shown here (handed to the desktop, cancelled or refused) leaves that page as it was,
  // and the address bar names that page again.
  bool allow = false;
  const TvrViewerLinkKind kind = FilterViewerNavigation(target, allow, NavigationSubPath());
  if (allow) {
    FHost.ViewDocument(TvrPathDataAccessType::pdaHttp, target);
    return;
  }
  ShowViewerAddress();
  if (kind == TvrViewerLinkKind::Refused) AddressRefused(target);
}

void TvrFormCheckBrowserBase::ShowViewerAddress() {
  const TvrdvViewer* viewer = FHost.ActiveViewer();
  const String path = viewer ? viewer->Path() : String();
  FAddr->setEditText(LowerCaseStr(path) == kBlank ? QString() : ToQ(path));
}

void TvrFormCheckBrowserBase::BrowserClick(TvrBrowserKind AKind) {
  const TvrSharedProgramOptions* options = Options();
  if (!options) return;
  String program;
  std::vector<String> args;
  // The current box text is used as typed, even if it has not been navigated to.
  const String address = FromQ(FAddr->currentText());
  // The browser is always started as a program: handed to the desktop's opener, a path that is no
  // program would open that file, not the address. One that does not start is told by its name.
  if (BrowserFrame_BrowserRequest(BrowserFrame_BrowserPath(*options, AKind), address, program, args))
    StartBrowserFailure_Tell(program, address, Launcher().Run({program, args, {}, false}));
}

bool TvrFormCheckBrowserBase::ViewAndWait(TvrPathDataAccessType AKind, const String& AAddress) {
  // Only TvrdvViewerIE viewers are waited on; with any other viewer the result is true at once.
  FHost.ViewDocument(AKind, AAddress);
  FWaitingOnBrowser = true;
  // The wait pumps events: the window may be closed (and its viewer freed) meanwhile; a closed
  // window is refused while this flag is set, and the viewer's own wait survives the viewer.
  QPointer<TvrFormCheckBrowserBase> self(this);
  bool loaded = true;
  if (auto* viewer = dynamic_cast<TvrdvViewerIE*>(FHost.ActiveViewer())) {
    // A wait that ends true has a viewer that still exists.
    loaded = viewer->Bonus__WaitUntilReady(kWaitMaxMs) && self && !viewer->LastLoadFailed();
  }
  // The window was freed during the wait, so it returns without touching any member.
  if (!self) return false;
  FWaitingOnBrowser = false;
  // Keys pressed during the wait's pause arrive only while it still runs: an Escape (or a click on
  // Close or the frame's button) then is not lost but closes the window after the check's steps.
  if (FCloseAfterWait) {
    FCloseAfterWait = false;
    // Posted rather than called, so the caller's steps after the wait run before the window
    // closes.
    Application_PostGuarded(this, [this] { close(); });
  }
  return loaded;
}

bool TvrFormCheckBrowserBase::event(QEvent* AEvent) {
  const bool result = TvrFormGenericStructEx::event(AEvent);
  // Activation before init is done is ignored, and after that FormActivate runs on every
  // activation.
  if (AEvent->type() == QEvent::WindowActivate && IsInitDone()) FormActivate();
  return result;
}

void TvrFormCheckBrowserBase::showEvent(QShowEvent* AEvent) {
  TvrFormGenericStructEx::showEvent(AEvent);
  // Each show starts with an empty, hidden progress bar.
  if (FPbInfo) {
    FPbInfo->setValue(0);
    FPbInfo->hide();
  }
  if (FFirstShown) return;
  FFirstShown = true;
  // A desktop that does not activate a window opened at start-up still gets its first check.
  Application_PostGuarded(this, [this] {
    if (isVisible()) FormActivate();
  });
}

void TvrFormCheckBrowserBase::closeEvent(QCloseEvent* AEvent) {
  // A close during ViewAndWait is refused and remembered, and ViewAndWait closes the window once
  // the wait ends.
  if (FWaitingOnBrowser) {
    FCloseAfterWait = true;
    AEvent->ignore();
    return;
  }
  // Otherwise the subclass hears of the accepted close, then the viewer is closed before the base
  // handling runs.
  FormCloseAccepted();
  FHost.CloseActiveViewer(true);
  TvrFormGenericStructEx::closeEvent(AEvent);
}

// Return or Enter in a watched object (the address combo or its editor) triggers Go and is
// consumed; other events go to the base filter.
bool TvrFormCheckBrowserBase::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FBtnNav->trigger();
      return true;
    }
  }
  return TvrFormGenericStructEx::eventFilter(AWatched, AEvent);
}

}  // namespace hv
