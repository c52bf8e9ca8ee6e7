#pragma once
// The application object: the process-wide state a windowed program keeps besides Qt's own (its
// main window, its title, whether it is terminating) and the one place where exceptions are
// stopped before they reach Qt's event loop.
//
// Terminating is a flag of its own: a copy that is refused during start-up asks to terminate
// before any event loop exists, where quitting does nothing, so the loop is not entered when the
// flag is set. Once the loop runs, terminating also ends it.
//
// The state lives in plain functions so that code runs the same under a plain QApplication (the
// tests) and under TApplication (the program), which adds only the exception stop in notify().

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <QApplication>

#include <functional>

class QWidget;

namespace hv {

// Receives every exception that a guarded call stopped; the sender is the object the event or
// call was meant for (may be nullptr). Without a handler the exception is dropped.
using TApplicationExceptionEvent = std::function<void(QObject* ASender, const Exception& E)>;

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Delivers the event; an exception raised on the way goes to the exception handler instead of
  // through Qt's loop, and the event counts as not handled.
  bool notify(QObject* AReceiver, QEvent* AEvent) override;
};

void Application_SetExceptionHandler(TApplicationExceptionEvent AHandler);
// Runs ACall; an exception it raises goes to the handler (any std::exception as an Exception
// with its text, anything else as an Exception "Unknown exception"). False when one was raised.
bool Application_GuardedCall(QObject* ASender, const std::function<void()>& ACall);
// Runs ACall from the event loop of AContext's thread, guarded; nothing when AContext is null or
// gone by then.
void Application_PostGuarded(QObject* AContext, std::function<void()> ACall);

// Runs the application's event loop until it is asked to terminate; returns at once, with 0,
// when that was asked before. The program's main() runs its loop through this.
int Application_Run();
// Sets the flag and ends the event loop that Application_Run runs (a nested loop inside it too).
void Application_Terminate();
bool Application_Terminated();
// Clears the flag (a program that runs again in the same process: tests).
void Application_ResetTerminated();

// The program's main window: the first window created as such; nullptr when none.
QWidget* Application_MainForm();
void Application_SetMainForm(QWidget* AForm);

// The title the program goes by (task lists, the tray); it is the application name, so Qt never
// appends anything to window captions.
String Application_Title();
void Application_SetTitle(const String& ATitle);

// Handles the events that are waiting, without waiting for more.
void Application_ProcessMessages();

// Hints (tool tips) of the whole program: whether they show at all, and how long one stays up
// while the mouse rests on its control (milliseconds; 0 or less: as long as the toolkit keeps it).
// The toolkit has neither setting: each tip chooses its own time, at least 10 seconds. So hints
// are held back here while switched off, and a hint still up after the pause is hidden (it fades
// out over the toolkit's 300 ms). A tip a control shows for less time than the pause still goes
// earlier. Hints start shown, without a pause of their own.
void Application_SetShowHint(bool AValue);
bool Application_ShowHint();
void Application_SetHintHidePause(Integer AMs);
Integer Application_HintHidePause();

// The look the program started with, and switching among the toolkit's looks. AStyle names one
// of QStyleFactory's keys (letter case ignored); the empty text stands for the start-up look.
// False, with the look unchanged, when there is no such look.
String Application_StartupStyleName();
bool Application_SetStyle(const String& AStyle);

}  // namespace hv
