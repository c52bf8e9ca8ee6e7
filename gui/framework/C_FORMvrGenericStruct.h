#pragma once
// The base of every window of the program: the fixed order of its creation hooks, its font and
// minimum size, where it goes when it would lie off the desktop, modal showing, and the empty
// hooks for language handling and for window-specific settings. Also the window placement kept
// in a settings file.
//
// A window is made in two phases, because a constructor cannot reach the hooks of the class
// being built: construct it, then init() runs OwnCreatePre, BuildUserInterface, OwnCreate,
// OwnCreatePost and FormCreate in this order. aboutToDestroy() runs the destruction hooks once,
// before the window is deleted; deleteLater() and closing a window that deletes itself on close
// run it on their own.

#include "base/UvrSysDeclars.h"
#include "gui/framework/C_DATA_MODULEvrIntf.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/ui/Screens.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QEventLoop;

namespace hv {

class TMemIniFile;

// Window placement: the state and the normal (restored) bounds, also while maximised.
struct TvrFormPlacement {
  TWindowState State = wsNormal;
  QRect Normal;
  bool operator==(const TvrFormPlacement&) const = default;
};

class TvrFormGenericStruct : public QMainWindow {
  Q_OBJECT

 public:
  // AName is the window's component name: its object name and its section in options.ini.
  explicit TvrFormGenericStruct(const QString& AName);
  ~TvrFormGenericStruct() override;

  // Runs the creation hooks. An exception passes to the caller, who then deletes the window.
  void init();
  // Runs the destruction hooks, once.
  void aboutToDestroy();

  // Created as the application's main window.
  bool IsMainForm() const { return FIsMainForm; }
  bool IsSubWindow() const { return !FIsMainForm; }
  // False until OwnCreatePostDelayed ran.
  bool IsCreatedFully() const { return FIsCreatedFully; }
  // The creation data handed over by the module; nullptr when none.
  TvrFormInitData* GenericInitData() const { return FGenericInitData; }
  // The creation data as the kind TData; nullptr when none or of another kind.
  template <class TData>
  TData* InitData() const {
    return dynamic_cast<TData*>(FGenericInitData);
  }
  // init() has run to its end.
  bool IsInitDone() const { return FIsInitDone; }

  // Shows the window application-modal and returns once it is hidden, with its modal result
  // (mrCancel when it was closed without one). Setting a modal result other than mrNone while
  // the window is shown modally closes it.
  Integer ShowModal();
  Integer ModalResult() const { return FModalResult; }
  void SetModalResult(Integer AValue);
  bool IsShownModal() const { return FModalLoop != nullptr; }
  // The button that Escape presses once no control of the window took the key (a Close or Cancel
  // button); none by default. Return and Enter left by the controls press the focused push
  // button, else the shown push button marked default.
  void SetEscapeButton(QAbstractButton* AButton) { FEscapeButton = AButton; }
  // The minimum size: the one the window set for itself (or the default of OwnCreatePost), raised
  // to what its layout needs to show every text whole in the current language and font, but not
  // beyond its screen. Runs at the end of init(), from UpdateVisuals and whenever the layout
  // changes.
  void FitMinimumSizeToContents();

  // --- Hooks (empty unless said otherwise) ---
  virtual void OwnCreatePre();
  // The window's controls; the counterpart of a stored form resource.
  virtual void BuildUserInterface() {}
  virtual void OwnCreate() {}
  // Font and minimum size.
  virtual void OwnCreatePost();
  // The window's own creation handler: runs after everything above.
  virtual void FormCreate() {}
  virtual void OwnErrorCritical_Mod() {}
  // Sets IsCreatedFully; the main window adds its delayed start-up work.
  virtual void OwnCreatePostDelayed();
  // Called by the module right after the window was shown the first time.
  virtual void OwnCreateAfterFirstShow() {}
  virtual void UpdateWindowTitle() {}
  // Raises the minimum size to what the window's texts need (FitMinimumSizeToContents) and keeps
  // the window's frame on the screens (FormPlacement_OnScreen). Every other window without a
  // position yet goes over the middle of the main window (FormPlacement_CentredOver); the main
  // window is left to the platform to place, only its size made to fit.
  virtual void UpdateVisuals();
  virtual void SaveMiscGUI(const String& AIniFileNamePath) {}
  virtual void LoadMiscGUI(const String& AIniFileNamePath) {}
  virtual void LanguageCulture_LoadCurrent_GUI() {}
  virtual void LanguageCulture_SetNativeOnce() {}
  virtual void LanguageCulture_SetNativeOnce_GUI() {}

 protected:
  // The window's own destruction handler.
  virtual void FormDestroy() {}
  // The steps aboutToDestroy runs; descendants add theirs around FormDestroy.
  virtual void RunDestroyHooks() { FormDestroy(); }

  void SetGenericInitData(TvrFormInitData* AData) { FGenericInitData = AData; }
  // The screen the window belongs on: the primary one for the main window, the main window's
  // for every other.
  QRect DefaultScreenRect() const;

  bool event(QEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  bool FIsMainForm = false;
  bool FIsCreatedFully = false;
  bool FIsInitDone = false;
  bool FDestroyHooksRan = false;
  TvrFormInitData* FGenericInitData = nullptr;
  Integer FModalResult = 0;
  QEventLoop* FModalLoop = nullptr;
  QPointer<QAbstractButton> FEscapeButton;
  // The minimum size the window set for itself, and the one FitMinimumSizeToContents raised it to.
  QSize FOwnMinimumSize;
  QSize FFittedMinimumSize;
  // Placed by an estimate of the frame; checked again once the window manager framed the window.
  bool FFrameGuessed = false;

  void KeepOnScreen();
  void KeepOnScreenOnceFramed();
  // The main window while it is on the screen, for another window to open over and stay with.
  QWidget* ShownMainForm() const;
  // Makes the window the main window's transient child while the main window is shown, so that
  // the window manager keeps it over the main window.
  void StayWithMainForm();
};

// Makes a window (first phase only); the module runs init().
using TvrFormGenericStructClass = std::function<std::unique_ptr<TvrFormGenericStruct>()>;
// The variable that holds a window (or nullptr); the module keeps its address.
using PvrFormGenericStruct = TvrFormGenericStruct**;

template <class TForm>
TvrFormGenericStructClass FormClassOf() {
  return [] { return std::unique_ptr<TvrFormGenericStruct>(std::make_unique<TForm>()); };
}

// Runs the destruction hooks and deletes the window; nothing for nullptr.
void FreeForm(TvrFormGenericStruct* AForm);

// --- Font and size ---

// The font a window uses: the first of AOverrides (each name once, letter case ignored), then
// the system font's name, that is installed (letter case ignored), with the system font's size;
// the system font when none is. "Segoe UI" chosen over another system font is at least 9 points.
TSystemFont FormFont_Choose(const TvrDynStringArray& AOverrides, const std::vector<String>& AInstalled,
                            const TSystemFont& ASystem);
inline constexpr Integer kMainFormMinWidth = 500;
inline constexpr Integer kMainFormMinHeight = 400;
inline constexpr Integer kSubFormMinWidth = 400;
inline constexpr Integer kSubFormMinHeight = 300;

// --- Placement ---

// The rules below take a window's frame: what the user sees and takes hold of, title bar included.

// True when ABounds lies partly outside ADesktop.
bool FormPlacement_IsOffScreen(const QRect& ABounds, const QRect& ADesktop);
// How much of a window's title bar must show on one screen for the window to be usable: the
// title bar's whole height over this width.
inline constexpr Integer kFormUsableWidth = 100;
// True when the strip along the top of ABounds, ATitleBarHeight high (at least one pixel), shows
// on one of AScreens over its whole height and at least kFormUsableWidth wide (a narrower window:
// its whole width).
bool FormPlacement_ShowsUsablePart(const QRect& ABounds, const std::vector<QRect>& AScreens,
                                   Integer ATitleBarHeight);
// ABounds moved to the middle of AScreen (its size kept).
QRect FormPlacement_Centred(const QRect& ABounds, const QRect& AScreen);
// The client bounds of a window (client AClient, frame AFrame) whose frame is centred over the
// frame AOwner of another window, then moved onto AScreen as far as needed to show whole; a frame
// larger than the screen is first fitted onto it (FormPlacement_Fitted).
QRect FormPlacement_CentredOver(const QRect& AClient, const QMargins& AFrame, const QSize& AMinimum,
                                const QRect& AOwner, const QRect& AScreen);

// The client bounds AClient of a window whose frame adds AFrame, with that frame centred on
// AScreen; where the frame is larger than the screen the window shrinks (not below AMinimum), and
// where it still is, the frame's top or left edge lies on the screen's, so that the title bar shows.
QRect FormPlacement_Fitted(const QRect& AClient, const QMargins& AFrame, const QSize& AMinimum,
                           const QRect& AScreen);
// Where a window goes so that it can be used, given its client bounds AClient and its frame
// AFrame: where it is while its frame lies inside the desktop of AScreens and shows a usable part
// of its title bar (AFrame's top) on one screen; fitted onto ADefaultScreen when the frame lies
// partly off the desktop, and onto the screen nearest to it when no screen shows a usable part.
QRect FormPlacement_OnScreen(const QRect& AClient, const QMargins& AFrame, const QSize& AMinimum,
                             const std::vector<QRect>& AScreens, const QRect& ADefaultScreen);

TvrFormPlacement FormPlacement_Get(const QWidget* AForm);
// Sets the normal bounds, then the state (a minimised state shows the window normal).
void FormPlacement_Set(QWidget* AForm, const TvrFormPlacement& APlacement);
// Writes "WindowState" (0 normal, 2 maximised; minimised counts as normal), "Top", "Height",
// "Left" and "Width" into ASection of the document.
void FormPlacement_WriteIni(TMemIniFile& AIni, const String& ASection, const QWidget* AForm);
// The same keys into the file, replacing it atomically. False when it cannot be written; nothing
// raises.
bool FormPlacement_SaveToIni(const String& AIniFileName, const String& ASection, const QWidget* AForm);
// Reads the five keys, the window's current placement serving for missing or damaged values,
// and applies them. A window without a section, or without a stored position while it has none
// of its own yet, keeps the position the platform gives it when shown. Nothing raises.
void FormPlacement_LoadFromIni(const String& AIniFileName, const String& ASection, QWidget* AForm);

}  // namespace hv
