#include "gui/framework/C_FORMvrGenericStruct.h"

#include "base/UvrSysStrXPAL.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "platform/rtl/IniDocument.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace hv {

namespace {

bool ContainsFolded(const std::vector<String>& AFolded, const String& AName) {
  return std::find(AFolded.begin(), AFolded.end(), LowerCaseStr(AName)) != AFolded.end();
}

// A window has a position once it was placed on purpose or shown: before that its geometry holds
// a made-up (0, 0), and the platform places it (centred on its owner or the screen) when shown.
bool HasPosition(const QWidget& AForm) {
  return AForm.testAttribute(Qt::WA_Moved) || AForm.internalWinId() != 0;
}

bool IsNormalState(const QWidget& AForm) {
  return !(AForm.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace

TvrFormGenericStruct::TvrFormGenericStruct(const QString& AName) : QMainWindow(nullptr) {
  setObjectName(AName);
}

TvrFormGenericStruct::~TvrFormGenericStruct() {
  if (FModalLoop) FModalLoop->quit();
}

void TvrFormGenericStruct::init() {
  OwnCreatePre();
  BuildUserInterface();
  OwnCreate();
  OwnCreatePost();
  FormCreate();
  FitMinimumSizeToContents();
  FIsInitDone = true;
}

void TvrFormGenericStruct::aboutToDestroy() {
  if (FDestroyHooksRan || !FIsInitDone) return;
  FDestroyHooksRan = true;
  RunDestroyHooks();
}

void TvrFormGenericStruct::OwnCreatePre() {
  FIsCreatedFully = false;
  FIsMainForm = CreatingMainForm;
  FGenericInitData = nullptr;
  // Every other window is a dialog of the main window: the window manager keeps a dialog over the
  // window it belongs to (StayWithMainForm). It can still be maximised.
  if (!FIsMainForm)
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
}

void TvrFormGenericStruct::OwnCreatePost() {
  IInstalledFonts& fonts = InstalledFonts();
  const TSystemFont chosen = FormFont_Choose(FontOverrideList, fonts.Families(), fonts.SystemFont());
  QFont f(QString::fromStdU16String(chosen.Name));
  f.setPointSize(chosen.Size);
  setFont(f);
  // Only constraints the window did not set itself.
  if (minimumWidth() == 0) setMinimumWidth(FIsMainForm ? kMainFormMinWidth : kSubFormMinWidth);
  if (minimumHeight() == 0) setMinimumHeight(FIsMainForm ? kMainFormMinHeight : kSubFormMinHeight);
}

void TvrFormGenericStruct::OwnCreatePostDelayed() { FIsCreatedFully = true; }

QRect TvrFormGenericStruct::DefaultScreenRect() const {
  const QWidget* main = Application_MainForm();
  if (FIsMainForm || !main || main == this) return Screens_PrimaryRect();
  return Screens_RectOf(FormPlacement_Get(main).Normal);
}

void TvrFormGenericStruct::UpdateVisuals() {
  FitMinimumSizeToContents();
  KeepOnScreen();
}

void TvrFormGenericStruct::FitMinimumSizeToContents() {
  // A minimum set on the window since the last fit is its own.
  if (minimumSize() != FFittedMinimumSize) FOwnMinimumSize = minimumSize();
  ensurePolished();
  // The layout's minimum holds every label, button and title whole; the minimum the window set
  // for itself only counts where it is larger. A window larger than its screen could not be used
  // at all: there the screen wins.
  QSize needed = minimumSizeHint().expandedTo(QSize(0, 0));
  const QRect screen = DefaultScreenRect();
  if (!screen.isEmpty()) {
    const QMargins frame = Screens().FrameMargins(*this).Margins;
    needed =
        needed.boundedTo(screen.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
  }
  FFittedMinimumSize = FOwnMinimumSize.expandedTo(needed);
  if (FFittedMinimumSize != minimumSize()) setMinimumSize(FFittedMinimumSize);
}

QWidget* TvrFormGenericStruct::ShownMainForm() const {
  QWidget* main = Application_MainForm();
  if (FIsMainForm || !main || main == this || !main->isVisible() || main->isMinimized()) return nullptr;
  return main;
}

void TvrFormGenericStruct::StayWithMainForm() {
  QWindow* handle = windowHandle();
  if (!handle || FIsMainForm) return;
  const QWidget* main = ShownMainForm();
  QWindow* owner = main ? main->windowHandle() : nullptr;
  if (handle->transientParent() != owner) handle->setTransientParent(owner);
}

void TvrFormGenericStruct::KeepOnScreen() {
  const std::vector<QRect> screens = Screens().ScreenRects();
  if (screens.empty()) return;
  const TFrameMargins frame = Screens().FrameMargins(*this);
  FFrameGuessed = !frame.Known;
  TvrFormPlacement placement = FormPlacement_Get(this);
  if (!HasPosition(*this)) {
    if (placement.State != wsNormal) return;
    const QWidget* main = Application_MainForm();
    if (!FIsMainForm && main && main != this) {
      // Over the main window, or in the middle of its screen while the main window is not shown.
      const QWidget* shown = ShownMainForm();
      const QRect screen = DefaultScreenRect();
      const QRect owner =
          shown ? shown->geometry().marginsAdded(Screens().FrameMargins(*shown).Margins) : screen;
      placement.Normal =
          FormPlacement_CentredOver(placement.Normal, frame.Margins, minimumSize(), owner, screen);
      FormPlacement_Set(this, placement);
      return;
    }
    const QSize fitted =
        FormPlacement_Fitted(placement.Normal, frame.Margins, minimumSize(), DefaultScreenRect()).size();
    if (fitted != size()) resize(fitted);
    return;
  }
  const QRect bounds =
      FormPlacement_OnScreen(placement.Normal, frame.Margins, minimumSize(), screens, DefaultScreenRect());
  if (bounds == placement.Normal) return;
  placement.Normal = bounds;
  FormPlacement_Set(this, placement);
}

void TvrFormGenericStruct::KeepOnScreenOnceFramed() {
  if (!FFrameGuessed || !isVisible() || !Screens().IsFramed(*this)) return;
  FFrameGuessed = false;
  Screens().NoteFrame(*this);
  // Moving the window from inside its own paint or move handling would disturb it: afterwards.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (isVisible() && IsNormalState(*this)) KeepOnScreen();
      },
      Qt::QueuedConnection);
}

Integer TvrFormGenericStruct::ShowModal() {
  if (FModalLoop) RaiseClass(EInvalidOperation::StaticClass(), u"Cannot make a visible window modal");
  FModalResult = mrNone;
  QPointer<TvrFormGenericStruct> self(this);
  QEventLoop loop;
  FModalLoop = &loop;
  setWindowModality(Qt::ApplicationModal);
  show();
  if (isVisible()) loop.exec(QEventLoop::DialogExec);
  if (!self) return mrCancel;
  FModalLoop = nullptr;
  setWindowModality(Qt::NonModal);
  if (FModalResult == mrNone) FModalResult = mrCancel;
  return FModalResult;
}

void TvrFormGenericStruct::SetModalResult(Integer AValue) {
  FModalResult = AValue;
  if (AValue != mrNone && FModalLoop) close();
}

bool TvrFormGenericStruct::event(QEvent* AEvent) {
  // A window deleted later (also after closing with delete-on-close) says goodbye first.
  if (AEvent->type() == QEvent::DeferredDelete) aboutToDestroy();
  const bool result = QMainWindow::event(AEvent);
  switch (AEvent->type()) {
    case QEvent::Show:
      // Before the window manager maps the window: it reads then whose dialog the window is.
      StayWithMainForm();
      [[fallthrough]];
    // Where a window's frame appears or changes.
    case QEvent::Move:
    case QEvent::WindowActivate:
      Screens().NoteFrame(*this);
      KeepOnScreenOnceFramed();
      break;
    // A text or a control changed: what the layout needs may have too.
    case QEvent::LayoutRequest:
      if (FIsInitDone) FitMinimumSizeToContents();
      break;
    // A window manager reports the frame some time after the window is shown, at the latest
    // when it is first painted or activated.
    case QEvent::Paint:
      KeepOnScreenOnceFramed();
      break;
    default:
      break;
  }
  return result;
}

void TvrFormGenericStruct::closeEvent(QCloseEvent* AEvent) {
  QMainWindow::closeEvent(AEvent);
  if (AEvent->isAccepted() && FModalLoop && FModalResult == mrNone) FModalResult = mrCancel;
}

void TvrFormGenericStruct::hideEvent(QHideEvent* AEvent) {
  QMainWindow::hideEvent(AEvent);
  if (FModalLoop) FModalLoop->quit();
}

// A key reaches the window only when none of its controls used it: an open list closes first, a
// text of several lines takes Return as a new line.
void TvrFormGenericStruct::keyPressEvent(QKeyEvent* AEvent) {
  if (FEscapeButton && AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
    FEscapeButton->click();
    return;
  }
  const bool enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
  if (enter && (AEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // As in a dialog: the button that has the focus, else the window's default button (OK).
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (!button || !button->isEnabled()) {
      const QList<QPushButton*> buttons = findChildren<QPushButton*>();
      const auto found = std::find_if(buttons.begin(), buttons.end(), [](const QPushButton* AButton) {
        return AButton->isDefault() && AButton->isVisible() && AButton->isEnabled();
      });
      button = found == buttons.end() ? nullptr : *found;
    }
    if (button) {
      button->click();
      return;
    }
  }
  QMainWindow::keyPressEvent(AEvent);
}

void FreeForm(TvrFormGenericStruct* AForm) {
  if (!AForm) return;
  AForm->aboutToDestroy();
  delete AForm;
}

TSystemFont FormFont_Choose(const TvrDynStringArray& AOverrides, const std::vector<String>& AInstalled,
                            const TSystemFont& ASystem) {
  std::vector<String> candidates, folded;
  auto add = [&](const String& AName) {
    const String name = TrimStr(AName);
    if (name.empty() || ContainsFolded(folded, name)) return;
    candidates.push_back(name);
    folded.push_back(LowerCaseStr(name));
  };
  for (const String& name : AOverrides) add(name);
  add(ASystem.Name);

  std::vector<String> installed;
  for (const String& name : AInstalled) installed.push_back(LowerCaseStr(name));
  TSystemFont chosen = ASystem;
  for (const String& name : candidates) {
    if (!ContainsFolded(installed, name)) continue;
    chosen.Name = name;
    break;
  }
  if (chosen.Name == u"Segoe UI" && ASystem.Name != u"Segoe UI" && chosen.Size < 9) chosen.Size = 9;
  return chosen;
}

bool FormPlacement_IsOffScreen(const QRect& ABounds, const QRect& ADesktop) {
  return ABounds.left() < ADesktop.left() || ABounds.top() < ADesktop.top() ||
         ABounds.top() + ABounds.height() > ADesktop.top() + ADesktop.height() ||
         ABounds.left() + ABounds.width() > ADesktop.left() + ADesktop.width();
}

bool FormPlacement_ShowsUsablePart(const QRect& ABounds, const std::vector<QRect>& AScreens,
                                   Integer ATitleBarHeight) {
  // The strip along the window's top, where the title bar is grabbed; a window smaller than the
  // minimum counts as usable when it shows whole.
  const QRect strip(ABounds.left(), ABounds.top(), ABounds.width(),
                    std::max(1, std::min(ATitleBarHeight, ABounds.height())));
  const Integer minWidth = std::min(kFormUsableWidth, ABounds.width());
  return std::any_of(AScreens.begin(), AScreens.end(), [&](const QRect& AScreen) {
    const QRect shown = AScreen.intersected(strip);
    return shown.width() >= minWidth && shown.height() >= strip.height();
  });
}

QRect FormPlacement_Centred(const QRect& ABounds, const QRect& AScreen) {
  QRect r(QPoint(0, 0), ABounds.size());
  r.moveTo(AScreen.left() + (AScreen.width() - r.width()) / 2,
           AScreen.top() + (AScreen.height() - r.height()) / 2);
  return r;
}

QRect FormPlacement_CentredOver(const QRect& AClient, const QMargins& AFrame, const QSize& AMinimum,
                                const QRect& AOwner, const QRect& AScreen) {
  QRect frame = FormPlacement_Fitted(AClient, AFrame, AMinimum, AScreen).marginsAdded(AFrame);
  frame = FormPlacement_Centred(frame, AOwner);
  auto onScreen = [](Integer AStart, Integer ALength, Integer AScreenStart, Integer AScreenLength) {
    return std::max(AScreenStart, std::min(AStart, AScreenStart + AScreenLength - ALength));
  };
  frame.moveTo(onScreen(frame.left(), frame.width(), AScreen.left(), AScreen.width()),
               onScreen(frame.top(), frame.height(), AScreen.top(), AScreen.height()));
  return frame.marginsRemoved(AFrame);
}

QRect FormPlacement_Fitted(const QRect& AClient, const QMargins& AFrame, const QSize& AMinimum,
                           const QRect& AScreen) {
  const QSize frameExtra(AFrame.left() + AFrame.right(), AFrame.top() + AFrame.bottom());
  const QSize room = AScreen.size() - frameExtra;
  const QSize client(
      std::max(std::min(AClient.width(), room.width()), std::min(AMinimum.width(), AClient.width())),
      std::max(std::min(AClient.height(), room.height()), std::min(AMinimum.height(), AClient.height())));
  QRect frame = FormPlacement_Centred(QRect(QPoint(), client + frameExtra), AScreen);
  if (frame.width() > AScreen.width()) frame.moveLeft(AScreen.left());
  if (frame.height() > AScreen.height()) frame.moveTop(AScreen.top());
  return frame.marginsRemoved(AFrame);
}

QRect FormPlacement_OnScreen(const QRect& AClient, const QMargins& AFrame, const QSize& AMinimum,
                             const std::vector<QRect>& AScreens, const QRect& ADefaultScreen) {
  const QRect frame = AClient.marginsAdded(AFrame);
  QRect desktop;
  for (const QRect& r : AScreens) desktop = desktop.united(r);
  if (FormPlacement_IsOffScreen(frame, desktop))
    return FormPlacement_Fitted(AClient, AFrame, AMinimum, ADefaultScreen);
  // Inside the rectangle around the screens is not yet on one of them: with screens of different
  // sizes, that rectangle has corners no screen shows.
  if (!FormPlacement_ShowsUsablePart(frame, AScreens, AFrame.top()))
    return FormPlacement_Fitted(AClient, AFrame, AMinimum, Screens_RectOf(frame, AScreens));
  return AClient;
}

TvrFormPlacement FormPlacement_Get(const QWidget* AForm) {
  TvrFormPlacement p;
  if (AForm->isMinimized())
    p.State = wsMinimized;
  else if (AForm->isMaximized())
    p.State = wsMaximized;
  p.Normal = p.State == wsNormal ? AForm->geometry() : AForm->normalGeometry();
  if (!p.Normal.isValid()) p.Normal = AForm->geometry();
  return p;
}

void FormPlacement_Set(QWidget* AForm, const TvrFormPlacement& APlacement) {
  const Qt::WindowStates others = AForm->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  // The bounds are the normal ones: they go in while the window is normal.
  if (AForm->windowState() != others) AForm->setWindowState(others);
  AForm->setGeometry(APlacement.Normal);
  if (APlacement.State == wsMaximized) AForm->setWindowState(others | Qt::WindowMaximized);
}

void FormPlacement_WriteIni(TMemIniFile& AIni, const String& ASection, const QWidget* AForm) {
  const TvrFormPlacement p = FormPlacement_Get(AForm);
  AIni.WriteInteger(ASection, u"WindowState", p.State == wsMaximized ? 2 : 0);
  AIni.WriteInteger(ASection, u"Top", p.Normal.top());
  AIni.WriteInteger(ASection, u"Height", p.Normal.height());
  AIni.WriteInteger(ASection, u"Left", p.Normal.left());
  AIni.WriteInteger(ASection, u"Width", p.Normal.width());
}

bool FormPlacement_SaveToIni(const String& AIniFileName, const String& ASection, const QWidget* AForm) {
  if (AIniFileName.empty() || !AForm) return false;
  try {
    return OptionsIni_Save(AIniFileName, {},
                           [&](TMemIniFile& AIni) { FormPlacement_WriteIni(AIni, ASection, AForm); });
  } catch (const std::exception&) {
    return false;
  }
}

void FormPlacement_LoadFromIni(const String& AIniFileName, const String& ASection, QWidget* AForm) {
  if (AIniFileName.empty() || !AForm) return;
  try {
    TvrFormPlacement p = FormPlacement_Get(AForm);
    bool stored = false, positioned = HasPosition(*AForm);
    OptionsIni_Load(AIniFileName, {}, [&](const TMemIniFile& AIni) {
      stored = AIni.SectionExists(ASection);
      if (!stored) return;
      // A position or size no window can have is damage: the current one stays. Keeping values
      // within the toolkit's limits also keeps every sum of a position and a size within range.
      constexpr Integer kDamaged = std::numeric_limits<Integer>::min();
      auto position = [&](StringView AKey) {
        const Integer value = AIni.ReadInteger(ASection, AKey, kDamaged);
        return value >= -QWIDGETSIZE_MAX && value <= QWIDGETSIZE_MAX ? std::optional<Integer>(value)
                                                                     : std::nullopt;
      };
      auto size = [&](StringView AKey, Integer ACurrent) {
        const Integer value = AIni.ReadInteger(ASection, AKey, ACurrent);
        return value > 0 && value <= QWIDGETSIZE_MAX ? value : ACurrent;
      };
      const Integer state = AIni.ReadInteger(ASection, u"WindowState", p.State == wsMaximized ? 2 : 0);
      const std::optional<Integer> left = position(u"Left"), top = position(u"Top");
      p.State = state == 2 ? wsMaximized : wsNormal;
      // A stored position counts whole; a window with a position of its own fills in a damaged half.
      positioned = positioned || (left && top);
      p.Normal = QRect(left.value_or(p.Normal.left()), top.value_or(p.Normal.top()),
                       size(u"Width", p.Normal.width()), size(u"Height", p.Normal.height()));
    });
    if (!stored) return;
    if (positioned) {
      FormPlacement_Set(AForm, p);
      return;
    }
    // A size alone leaves placing the window to the platform.
    AForm->resize(p.Normal.size());
    if (p.State == wsMaximized) AForm->setWindowState(AForm->windowState() | Qt::WindowMaximized);
  } catch (const std::exception&) {
  }
}

}  // namespace hv
