/*
 * Exercises TFrontTray with fake timer and tray-icon services installed, and checks the hot-key
 * decision function. Each test sets the close-to-tray flag the front reads through its callback,
 * calls Start, then moves the fake clock in milliseconds to fire the 10000 ms delayed timer and
 * checks the icon's visibility and the timer's state after each step. A run ends with the icon
 * shown and the timer stopped. Otherwise the timer keeps running and each tick tries again, or
 * hides the icon again.
 */
#include "app/front_tray.h"

#include "tests/support/ServiceSwap.h"

#include <QIcon>

#include <gtest/gtest.h>

namespace hv {
namespace {

using TimerSwap = test::ServiceSwap<ITimerService, SetTimerService>;
using TraySwap = test::ServiceSwap<ITrayIconService, SetTrayIconService>;

// The fakes are created raw so the tests can reach them, and each is handed to a swap that owns
// it. The swaps are declared before front, so the front is built after both fakes are installed
// and destroyed before they are removed.
class FrontTrayTest : public ::testing::Test {
 protected:
  TFakeTimerService* time = new TFakeTimerService;
  TimerSwap timerSwap{std::unique_ptr<ITimerService>(time)};
  TFakeTrayIconService* tray = new TFakeTrayIconService;
  TraySwap traySwap{std::unique_ptr<ITrayIconService>(tray)};
  // Read by the lambda on each call, so a test can change it before Start or between ticks.
  bool closeToTray = false;
  TFrontTray front{QIcon(), u"Hourvane", [this] { return closeToTray; }};
  // Dereferences whatever the fake tray reports as its last icon, so it is only used after the
  // front has made one.
  TFakeTrayIconService::TIcon& Icon() { return *tray->Last(); }
};

TEST_F(FrontTrayTest, WithCloseToTrayOffEveryTickHidesTheIconAndTheTimerKeepsRunning) {
  EXPECT_EQ(front.TimerDelayed().Interval(), 10000);
  EXPECT_FALSE(front.TimerDelayed().Enabled());
  // Shown by hand before Start so that the test can see Start hide it.
  Icon().SetVisible(true);
  front.Start();
  EXPECT_FALSE(front.IconVisible());
  Icon().SetVisible(true);
  // One millisecond short of the 10000 ms interval: no tick yet, so the icon shown by hand stays
  // visible until the next 1 ms fires the timer.
  time->Advance(9999);
  EXPECT_TRUE(front.IconVisible());
  time->Advance(1);
  EXPECT_FALSE(front.IconVisible());
  EXPECT_TRUE(front.TimerDelayed().Running());
  Icon().SetVisible(true);
  time->Advance(10000);
  EXPECT_FALSE(front.IconVisible());
}

TEST_F(FrontTrayTest, WithCloseToTrayOnTheIconIsShownAndTheTimerStops) {
  closeToTray = true;
  front.Start();
  EXPECT_TRUE(front.IconVisible());
  EXPECT_FALSE(front.TimerDelayed().Enabled());
  EXPECT_EQ(Icon().ShowCalls, 1);
}

// A show is tried once, then a hide once, and the timer keeps running. Ten seconds later the retry
// succeeds and the timer stops.
TEST_F(FrontTrayTest, ARefusedShowingIsFollowedByAHideAttemptAndTriedAgainOnTheNextTick) {
  closeToTray = true;
  tray->FailShow = true;
  tray->FailHide = true;  // its own error is ignored too
  front.Start();
  EXPECT_EQ(Icon().ShowCalls, 1);
  EXPECT_EQ(Icon().HideCalls, 1);
  EXPECT_FALSE(front.IconVisible());
  EXPECT_TRUE(front.TimerDelayed().Running());

  tray->FailShow = false;
  time->Advance(10000);
  EXPECT_TRUE(front.IconVisible());
  EXPECT_FALSE(front.TimerDelayed().Enabled());
}

// Even with close-to-tray on, an unavailable tray leaves the icon hidden and the timer running.
TEST_F(FrontTrayTest, WithoutASystemTrayTheIconNeverCountsAsVisible) {
  closeToTray = true;
  tray->Available = false;
  front.Start();
  EXPECT_FALSE(front.IconVisible());
  EXPECT_TRUE(front.TimerDelayed().Running());
}

// A shown window always minimises. A hidden one pops the tray menu when the icon is visible, and
// otherwise comes back.
TEST(FrontHotKey, AShownWindowIsMinimisedAndOneOutOfSightPopsTheTrayMenuOrComesBack) {
  const struct {
    bool shown, trayVisible;
    THotKeyAction expected;
  } cases[] = {
      {true, true, THotKeyAction::Minimize},
      {true, false, THotKeyAction::Minimize},
      {false, true, THotKeyAction::PopupTrayMenu},
      {false, false, THotKeyAction::BringBack},
  };
  // The streamed flags name the failing row in the message.
  for (const auto& c : cases)
    EXPECT_EQ(FrontHotKeyAction(c.shown, c.trayVisible), c.expected) << c.shown << c.trayVisible;
}

}  // namespace
}  // namespace hv
