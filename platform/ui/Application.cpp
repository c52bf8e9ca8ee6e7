#include "platform/ui/Application.h"

#include "platform/rtl/Utf.h"
#include "platform/ui/Timer.h"

#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

#include <exception>
#include <memory>

namespace hv {

namespace {

// Watches every control's request to show its hint.
class THintWatch : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  std::unique_ptr<TTimer> FHide;
};

struct TAppState {
  TApplicationExceptionEvent OnException;
  bool Terminated = false;
  bool Running = false;
  QPointer<QWidget> MainForm;
  String StartupStyle;
  bool ShowHint = true;
  Integer HintHidePause = 0;
  QPointer<THintWatch> HintWatch;
};

TAppState& State() {
  static TAppState state;
  return state;
}

void Report(QObject* ASender, const Exception& E) {
  if (!State().OnException) return;
  // A handler that fails itself must not take the event loop down with it.
  try {
    State().OnException(ASender, E);
  } catch (...) {
  }
}

// Hands the exception being handled to the handler; call only inside a catch block.
void ReportCurrentException(QObject* ASender) {
  try {
    throw;
  } catch (const Exception& E) {
    Report(ASender, E);
  } catch (const std::exception& E) {
    Report(ASender, Exception(Utf8ToUtf16(E.what())));
  } catch (...) {
    Report(ASender, Exception(u"Unknown exception"));
  }
}

bool THintWatch::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() != QEvent::ToolTip) return QObject::eventFilter(AWatched, AEvent);
  if (!State().ShowHint) return true;
  // Every request may show a new tip, which gets the whole pause. The timer is made anew so that
  // it ticks with the timer service in place now.
  FHide.reset();
  if (State().HintHidePause > 0) {
    FHide = std::make_unique<TTimer>();
    FHide->SetInterval(State().HintHidePause);
    FHide->OnTimer = [](TTimer* ASender) {
      ASender->SetEnabled(false);
      QToolTip::hideText();
    };
    FHide->SetEnabled(true);
  }
  return false;
}

// The watch is made when a hint setting is made while the application exists, and belongs to it.
void WatchHints() {
  QCoreApplication* app = QCoreApplication::instance();
  if (State().HintWatch || !app) return;
  State().HintWatch = new THintWatch(app);
  app->installEventFilter(State().HintWatch);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The tray keeps the program alive; the program decides itself when it ends.
  setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() = default;

bool TApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (...) {
    ReportCurrentException(AReceiver);
    return false;
  }
}

void Application_SetExceptionHandler(TApplicationExceptionEvent AHandler) {
  State().OnException = std::move(AHandler);
}

bool Application_GuardedCall(QObject* ASender, const std::function<void()>& ACall) {
  try {
    ACall();
    return true;
  } catch (...) {
    ReportCurrentException(ASender);
    return false;
  }
}

void Application_PostGuarded(QObject* AContext, std::function<void()> ACall) {
  if (!AContext) return;
  QPointer<QObject> context(AContext);
  QMetaObject::invokeMethod(
      AContext,
      [context, call = std::move(ACall)] {
        if (context) Application_GuardedCall(context, call);
      },
      Qt::QueuedConnection);
}

int Application_Run() {
  if (State().Terminated) return 0;
  State().Running = true;
  const int code = QCoreApplication::exec();
  State().Running = false;
  return code;
}

void Application_Terminate() {
  State().Terminated = true;
  // Asking Qt to exit outside its loop would make every later event loop return at once.
  if (State().Running) QCoreApplication::exit(0);
}

bool Application_Terminated() { return State().Terminated; }

void Application_ResetTerminated() { State().Terminated = false; }

QWidget* Application_MainForm() { return State().MainForm; }

void Application_SetMainForm(QWidget* AForm) { State().MainForm = AForm; }

String Application_Title() { return QCoreApplication::applicationName().toStdU16String(); }

void Application_SetTitle(const String& ATitle) {
  QCoreApplication::setApplicationName(QString::fromStdU16String(ATitle));
}

void Application_ProcessMessages() { QCoreApplication::processEvents(); }

void Application_SetShowHint(bool AValue) {
  State().ShowHint = AValue;
  WatchHints();
  if (!AValue) QToolTip::hideText();
}

bool Application_ShowHint() { return State().ShowHint; }

void Application_SetHintHidePause(Integer AMs) {
  State().HintHidePause = AMs;
  WatchHints();
}

Integer Application_HintHidePause() { return State().HintHidePause; }

String Application_StartupStyleName() {
  String& startup = State().StartupStyle;
  if (startup.empty() && qobject_cast<QApplication*>(QCoreApplication::instance()))
    startup = QApplication::style()->name().toStdU16String();
  return startup;
}

bool Application_SetStyle(const String& AStyle) {
  // The start-up look is taken before the first switch replaces it.
  const String startup = Application_StartupStyleName();
  const String name = AStyle.empty() ? startup : AStyle;
  QStyle* style = QStyleFactory::create(QString::fromStdU16String(name));
  if (!style) return false;
  QApplication::setStyle(style);
  return true;
}

}  // namespace hv
