#include "platform/ui/Application.h"

#include "platform/ui/Timer.h"
#include "tests/support/ServiceSwap.h"
#include "tests/support/SpinUntil.h"

#include <QApplication>
#include <QEventLoop>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace hv {
namespace {

TEST(ApplicationObject, GuardedCallsHandEveryExceptionToTheHandler) {
  std::vector<std::pair<QObject*, String>> seen;
  Application_SetExceptionHandler([&](QObject* ASender, const Exception& E) {
    seen.emplace_back(ASender, E.ClassName() + u": " + E.Message());
  });
  QObject sender;
  EXPECT_TRUE(Application_GuardedCall(&sender, [] {}));
  EXPECT_FALSE(Application_GuardedCall(&sender, [] { throw EConvertError(u"bad"); }));
  EXPECT_FALSE(Application_GuardedCall(nullptr, [] { throw std::runtime_error("std"); }));
  EXPECT_FALSE(Application_GuardedCall(nullptr, [] { throw 42; }));
  // A handler that fails itself is not the caller's problem.
  Application_SetExceptionHandler([](QObject*, const Exception&) { throw std::logic_error("handler"); });
  EXPECT_FALSE(Application_GuardedCall(nullptr, [] { throw 1; }));
  Application_SetExceptionHandler(nullptr);
  EXPECT_FALSE(Application_GuardedCall(nullptr, [] { throw 1; }));

  const std::vector<std::pair<QObject*, String>> expected{
      {&sender, u"EConvertError: bad"}, {nullptr, u"Exception: std"}, {nullptr, u"Exception: Unknown exception"}};
  EXPECT_EQ(seen, expected);
}

TEST(ApplicationObject, PostedCallRunsFromTheLoopOnlyWhileItsContextLives) {
  int runs = 0;
  QObject kept;
  auto* gone = new QObject;
  Application_PostGuarded(&kept, [&] { ++runs; });
  Application_PostGuarded(gone, [&] { runs += 10; });
  delete gone;
  EXPECT_EQ(runs, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

TEST(ApplicationObject, TerminatingEndsTheLoopOrKeepsItFromStarting) {
  EXPECT_FALSE(Application_Terminated());
  QTimer::singleShot(0, [] { Application_Terminate(); });
  // Without the request the loop would run until this timer.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
  guard.start(30000);
  EXPECT_EQ(Application_Run(), 0);
  EXPECT_TRUE(Application_Terminated());

  // Asked before: the loop is not entered, and loops run afterwards are not disturbed.
  EXPECT_EQ(Application_Run(), 0);
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] { loop.exit(3); });
  EXPECT_EQ(loop.exec(), 3);
  Application_ResetTerminated();
  EXPECT_FALSE(Application_Terminated());
}

TEST(ApplicationObject, TheEmptyStyleNameBringsBackTheStartUpLookAfterAnyOtherSwitch) {
  const QString startup = QApplication::style()->name().toLower();
  QString other;
  for (const QString& key : QStyleFactory::keys())
    if (key.toLower() != startup) other = key;
  ASSERT_FALSE(other.isEmpty());
  // The first switch names a look; the start-up one was never asked for before.
  EXPECT_TRUE(Application_SetStyle(other.toStdU16String()));
  EXPECT_EQ(QApplication::style()->name().toLower(), other.toLower());
  EXPECT_TRUE(Application_SetStyle({}));
  EXPECT_EQ(QApplication::style()->name().toLower(), startup);
  EXPECT_FALSE(Application_SetStyle(u"NoSuchStyle"));
  EXPECT_EQ(QApplication::style()->name().toLower(), startup);
}

// Hints show only while switched on; one still up after the pause goes (fading out over the
// toolkit's own short moment), and a new request gives the new hint the whole pause.
TEST(ApplicationObject, HintsShowWhenSwitchedOnAndGoAfterThePause) {
  auto* time = new TFakeTimerService;
  test::ServiceSwap<ITimerService, SetTimerService> swap{std::unique_ptr<ITimerService>(time)};
  QWidget window;
  auto* first = new QWidget(&window);
  auto* second = new QWidget(&window);
  first->setToolTip(QStringLiteral("first hint"));
  second->setToolTip(QStringLiteral("second hint"));
  second->move(50, 0);
  window.show();
  auto ask = [](QWidget* AWidget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), AWidget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(AWidget, &help);
  };
  auto gone = [] {
    return test::SpinUntil([] {
      QApplication::processEvents();
      return !QToolTip::isVisible();
    });
  };
  const struct {
    bool Show;
    Integer Pause;
    bool Shown;
    Int64 GoneAfter;  // 0: stays
  } cases[] = {
      {true, 7500, true, 7500}, {true, 0, true, 0}, {false, 7500, false, 0}, {true, 1000, true, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pause);
    QToolTip::hideText();
    ASSERT_TRUE(gone());
    Application_SetShowHint(c.Show);
    Application_SetHintHidePause(c.Pause);
    EXPECT_EQ(Application_ShowHint(), c.Show);
    EXPECT_EQ(Application_HintHidePause(), c.Pause);
    ask(first);
    EXPECT_EQ(QToolTip::isVisible(), c.Shown);
    if (!c.Shown) continue;
    EXPECT_EQ(QToolTip::text(), QStringLiteral("first hint"));
    if (c.GoneAfter == 0) {
      time->Advance(60000);
      EXPECT_TRUE(QToolTip::isVisible());
      continue;
    }
    time->Advance(c.GoneAfter / 2);
    ask(second);  // the pause starts again for the new hint
    EXPECT_EQ(QToolTip::text(), QStringLiteral("second hint"));
    time->Advance(c.GoneAfter - 1);
    QApplication::processEvents();
    EXPECT_TRUE(QToolTip::isVisible());
    time->Advance(1);
    EXPECT_TRUE(gone());
  }
  // Switching hints off takes down the one that is up.
  Application_SetShowHint(true);
  ask(first);
  ASSERT_TRUE(QToolTip::isVisible());
  Application_SetShowHint(false);
  EXPECT_TRUE(gone());
  Application_SetShowHint(true);
  Application_SetHintHidePause(0);
}

}  // namespace
}  // namespace hv
