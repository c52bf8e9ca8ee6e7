#include "platform/ui/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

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

}  // namespace
}  // namespace hv
