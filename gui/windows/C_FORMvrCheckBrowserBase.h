#pragma once
// The small browser frame shared by the update window and the help viewer: history buttons, an
// address bar, buttons that open the address in an installed browser, an embedded document view,
// and a status bar whose second panel holds a progress bar. The window waits for pages on its own
// thread and refuses to close meanwhile.
//
// The rules behind the frame (the address list, which browser buttons show, what Enter views,
// what a browser is started with, the progress bar's visibility) are plain functions, tested
// without the window.

#include "gui/framework/C_FORMvrGenericStructEx.h"
#include "gui/windows/UvrDocViewer.h"

#include <QPointer>

#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QPushButton;
class QProgressBar;
class QToolBar;
class QHBoxLayout;

namespace hv {

class TvrComboBox;
class TvrDataModuleGenericStruct;
class TvrSharedProgramOptions;
class TvrStatusBar;

// --- Rules ---

// Where APath goes in a sorted address list (letter case ignored): AIndex is its entry; AAdded
// tells whether it was inserted there. An address the list holds in other letter case is not
// added again. "about:blank" and an empty path are never listed (AIndex -1).
void BrowserFrame_AddressListUpdate(std::vector<String>& AList, const String& APath, Integer& AIndex,
                                    bool& AAdded);
// What the address bar views: its text, or "about:blank" when it is empty.
String BrowserFrame_NavTarget(const String& AComboText);
// The request that starts a browser with an address: the address is the one argument, as typed,
// so no quote inside it can add arguments. An empty program path starts nothing (false).
bool BrowserFrame_BrowserRequest(const String& AProgramPath, const String& AAddress, String& AProgram,
                                 std::vector<String>& AArgs);
// The progress bar after a progress report: a hidden bar shows from a non-zero position, a shown
// bar hides at zero and once the position reached a maximum (the engine ends a load there).
bool BrowserFrame_ProgressVisible(bool AVisible, Integer APosition, Integer AMax);

// The browsers the frame offers, in the order of their buttons.
enum class TvrBrowserKind : uint8_t { IE, FireFox, Opera, Chrome, Safari };
// The program path of a browser in the shared program options.
String BrowserFrame_BrowserPath(const TvrSharedProgramOptions& AOptions, TvrBrowserKind AKind);

// The application module of a standard window while it lives; nullptr once it is gone (a window
// deleted late must not reach a freed module).
TvrDataModuleGenericStruct* StandardWindow_Module(const TvrFormGenericStructEx& AForm);
TvrSharedProgramOptions* StandardWindow_Options(const TvrFormGenericStructEx& AForm);

// Registers (ASave) or loads, in ASection of "UTF8_shared.ini", the window's caption and the
// captions and hints of its labels and buttons (check boxes included).
void StandardWindow_TransGUI(TvrFormGenericStructEx& AForm, const String& ASection,
                             const std::vector<QLabel*>& ALabels,
                             const std::vector<QAbstractButton*>& AButtons, bool ASave);

// Registers the distributor and copyright lines ("DistributedBy", "Copyright", curly templates)
// in ASection of "UTF8_shared.ini", for translators; the standard windows do not show them.
void StandardWindow_SetNativeDistributorTexts(IvrDataModuleGenericStruct* AModule, const String& ASection);

class TvrFormCheckBrowserBase : public TvrFormGenericStructEx {
  Q_OBJECT

 public:
  // ABrowsers are the browser buttons this window offers; AStatusWidth0 the width of the first
  // status panel.
  TvrFormCheckBrowserBase(const QString& AName, std::vector<TvrBrowserKind> ABrowsers, Integer AStatusWidth0);
  ~TvrFormCheckBrowserBase() override;

  void BuildUserInterface() override;
  void FormCreate() override;

  TvrdvHost& Host() { return FHost; }
  bool WaitingOnBrowser() const { return FWaitingOnBrowser; }

  // Controls, for the window's own code and for tests.
  QToolBar* ToolBarMain() const { return FToolBarMain; }
  QAction* btnPrior() const { return FBtnPrior; }
  QAction* btnNext() const { return FBtnNext; }
  QAction* btnRefresh() const { return FBtnRefresh; }
  QAction* btnNav() const { return FBtnNav; }
  QAction* tbBrowserSep() const { return FBrowserSep; }
  // The button of a browser; nullptr when the window does not offer it.
  QAction* BrowserButton(TvrBrowserKind AKind) const;
  TvrComboBox* cbWebsiteSavedOutput_Nav_Addr() const { return FAddr; }
  QWidget* HostContainer() const { return FHostContainer; }
  QPushButton* btnClose() const { return FBtnClose; }
  TvrStatusBar* stbInfo() const { return FStbInfo; }
  QProgressBar* pbInfo() const { return FPbInfo; }

  // The active viewer's history states onto the buttons.
  void ConfigActions();

 protected:
  // The address part below the web root that stays inside the window ("" for none).
  virtual String NavigationSubPath() const = 0;
  // Runs on every activation of the window (and once after its first showing, for a window the
  // desktop never activates).
  virtual void FormActivate() = 0;
  // Taking over the window's settings as it closes (the close was allowed).
  virtual void FormCloseAccepted() {}
  // The footer's own controls, left of the Close button.
  virtual void BuildFooter(QHBoxLayout& ALayout) {}
  // A change the active viewer reported, after the frame showed it.
  virtual void ViewerStateChanged(TvrdvStateChanges AChanged) {}
  // An address typed into the address bar that no view here may show and no browser outside is
  // offered (a local file outside the program's folders, another kind of address).
  virtual void AddressRefused(const String& AAddress) {}
  void FormDestroy() override;

  // Views AAddress while the window waits; the wait is bounded by 7500 counted ms. The window
  // refuses to close while it waits; a close asked for meanwhile follows once the caller's step
  // has ended. True when the page came within the wait, false when the wait ran out or the page
  // could not be loaded (the view then shows why).
  bool ViewAndWait(TvrPathDataAccessType AKind, const String& AAddress);
  TvrDataModuleGenericStruct* Module() const;
  TvrSharedProgramOptions* Options() const;

  bool event(QEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void HostStateChanged(TvrdvStateChanges AChanged);
  void NavClick();
  // The address bar back on the address of the page shown.
  void ShowViewerAddress();
  void BrowserClick(TvrBrowserKind AKind);
  void PlaceProgressBar();

  TvrdvHost FHost;
  bool FWaitingOnBrowser = false;
  bool FCloseAfterWait = false;
  bool FFirstShown = false;
  std::vector<TvrBrowserKind> FBrowsers;
  Integer FStatusWidth0;
  QToolBar* FToolBarMain = nullptr;
  QAction* FBtnPrior = nullptr;
  QAction* FBtnNext = nullptr;
  QAction* FBtnRefresh = nullptr;
  QAction* FBtnNav = nullptr;
  QAction* FBrowserSep = nullptr;
  std::vector<std::pair<TvrBrowserKind, QAction*>> FBrowserButtons;
  TvrComboBox* FAddr = nullptr;
  QWidget* FHostContainer = nullptr;
  QPushButton* FBtnClose = nullptr;
  TvrStatusBar* FStbInfo = nullptr;
  QProgressBar* FPbInfo = nullptr;
};

}  // namespace hv
