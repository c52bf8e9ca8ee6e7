#include "gui/framework/C_FORMvrGenericStruct.h"

#include "base/UvrSysStrXPAL.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "platform/rtl/IniDocument.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QStyle>

#include <algorithm>

namespace hv {

namespace {

bool ContainsFolded(const std::vector<String>& AFolded, const String& AName) {
  return std::find(AFolded.begin(), AFolded.end(), LowerCaseStr(AName)) != AFolded.end();
}

// The height of the window's title bar: the frame's top edge where the window system reports
// one, else the style's title bar.
Integer TitleBarHeight(const QWidget& AForm) {
  return std::max(AForm.geometry().top() - AForm.frameGeometry().top(),
                  AForm.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &AForm));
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
  const std::vector<QRect> screens = Screens().ScreenRects();
  if (screens.empty()) return;
  TvrFormPlacement placement = FormPlacement_Get(this);
  QRect target;
  if (FormPlacement_IsOffScreen(placement.Normal, Screens_DesktopRect())) {
    target = DefaultScreenRect();
  } else if (!FormPlacement_ShowsUsablePart(placement.Normal, screens, TitleBarHeight(*this))) {
    // Inside the rectangle around the screens is not yet on one of them: with screens of
    // different sizes, that rectangle has corners no screen shows.
    target = Screens_RectOf(placement.Normal);
  } else {
    return;
  }
  placement.Normal = FormPlacement_Centred(placement.Normal, target);
  FormPlacement_Set(this, placement);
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
  return QMainWindow::event(AEvent);
}

void TvrFormGenericStruct::closeEvent(QCloseEvent* AEvent) {
  QMainWindow::closeEvent(AEvent);
  if (AEvent->isAccepted() && FModalLoop && FModalResult == mrNone) FModalResult = mrCancel;
}

void TvrFormGenericStruct::hideEvent(QHideEvent* AEvent) {
  QMainWindow::hideEvent(AEvent);
  if (FModalLoop) FModalLoop->quit();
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
                    std::min(ATitleBarHeight, ABounds.height()));
  const Integer minWidth = std::min(kFormUsableWidth, ABounds.width());
  return std::any_of(AScreens.begin(), AScreens.end(), [&](const QRect& AScreen) {
    const QRect shown = AScreen.intersected(strip);
    return shown.width() >= minWidth && shown.height() >= strip.height();
  });
}

QRect FormPlacement_Centred(const QRect& ABounds, const QRect& AScreen) {
  QRect r(QPoint(0, 0), ABounds.size());
  r.moveTo(AScreen.left() + (AScreen.width() - r.width()) / 2, AScreen.top() + (AScreen.height() - r.height()) / 2);
  return r;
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

bool FormPlacement_SaveToIni(const String& AIniFileName, const String& ASection, const QWidget* AForm) {
  if (AIniFileName.empty() || !AForm) return false;
  try {
    const TvrFormPlacement p = FormPlacement_Get(AForm);
    return OptionsIni_Save(AIniFileName, {}, [&](TMemIniFile& AIni) {
      AIni.WriteInteger(ASection, u"WindowState", p.State == wsMaximized ? 2 : 0);
      AIni.WriteInteger(ASection, u"Top", p.Normal.top());
      AIni.WriteInteger(ASection, u"Height", p.Normal.height());
      AIni.WriteInteger(ASection, u"Left", p.Normal.left());
      AIni.WriteInteger(ASection, u"Width", p.Normal.width());
    });
  } catch (const std::exception&) {
    return false;
  }
}

void FormPlacement_LoadFromIni(const String& AIniFileName, const String& ASection, QWidget* AForm) {
  if (AIniFileName.empty() || !AForm) return;
  try {
    TvrFormPlacement p = FormPlacement_Get(AForm);
    const bool loaded = OptionsIni_Load(AIniFileName, {}, [&](const TMemIniFile& AIni) {
      const Integer state = AIni.ReadInteger(ASection, u"WindowState", p.State == wsMaximized ? 2 : 0);
      const Integer left = AIni.ReadInteger(ASection, u"Left", p.Normal.left());
      const Integer top = AIni.ReadInteger(ASection, u"Top", p.Normal.top());
      const Integer width = AIni.ReadInteger(ASection, u"Width", p.Normal.width());
      const Integer height = AIni.ReadInteger(ASection, u"Height", p.Normal.height());
      p.State = state == 2 ? wsMaximized : wsNormal;
      // A position or size no window can have is damage: the current one stays. Keeping values
      // within the toolkit's limits also keeps every sum of a position and a size within range.
      auto position = [](Integer AValue, Integer ACurrent) {
        return AValue >= -QWIDGETSIZE_MAX && AValue <= QWIDGETSIZE_MAX ? AValue : ACurrent;
      };
      auto size = [](Integer AValue, Integer ACurrent) {
        return AValue > 0 && AValue <= QWIDGETSIZE_MAX ? AValue : ACurrent;
      };
      p.Normal = QRect(position(left, p.Normal.left()), position(top, p.Normal.top()),
                       size(width, p.Normal.width()), size(height, p.Normal.height()));
    });
    if (loaded) FormPlacement_Set(AForm, p);
  } catch (const std::exception&) {
  }
}

}  // namespace hv
