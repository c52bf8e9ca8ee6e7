// The program's module as the program starts it, offscreen: the delayed start-up step opens the
// tip of the day, or the update window instead when a check is due.

#include "app/shared_module.h"

#include "gui/windows/C_FORMvrCheckUpdates.h"
#include "gui/windows/C_FORMvrTipOfDay.h"
#include "gui/windows/UvrDocViewerBrowserEngine.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SleepPump.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::ScratchDir;

class ProgramStartTest : public ::testing::Test {
 protected:
  ProgramStartTest() {
    auto folders = std::make_unique<TFakeAppFolders>();
    folders->ExeName = dir / u"program/hourvane";
    folders->Documents = dir / u"docs";
    ForceFolders(dir / u"program/tips");
    ScratchDir::Write(dir / u"program/tips/en-us.txt", "A tip\r\n");
    previousFolders = SetAppFolders(std::move(folders));
    previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8) + 0.75));
  }
  ~ProgramStartTest() override {
    SetClock(std::move(previousClock));
    SetAppFolders(std::move(previousFolders));
    Application_ResetTerminated();
  }
  // Starts the program's module with AOptions as its options.ini and runs the first loop pass.
  std::unique_ptr<TModuleShared> Start(const std::string& AOptions) {
    ScratchDir::Write(dir / u"docs/Vantrel/Hourvane/config/options.ini", AOptions);
    auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
    // The update page comes from nowhere: the engine is a fake and the root a closed address.
    module->SetRootURL(u"http://127.0.0.1:9");
    QApplication::processEvents();
    return module;
  }
  static void Stop(std::unique_ptr<TModuleShared>& AModule) {
    FreeForm(AModule->Form(kFormFront));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AModule.reset();
  }

  ScratchDir dir;
  std::unique_ptr<IAppFolders> previousFolders;
  std::unique_ptr<IClock> previousClock;
  TFakeMessageBoxScope boxes;
  test::ServiceSwap<IvrdvBrowserEngineFactory, SetBrowserEngineFactory> engines{
      std::make_unique<TvrdvFakeBrowserEngineFactory>()};
  test::ServiceSwap<ISleepPump, SetSleepPump> pump{std::make_unique<TFakeSleepPump>()};
};

TEST_F(ProgramStartTest, TheDelayedStepShowsTheTipOfTheDayWhenNoUpdateIsDue) {
  auto module = Start(
      "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=1\r\nCheckUpdatesLast=2024-03-01 10:00:00\r\n");
  auto* tips = dynamic_cast<TvrFormTipOfDay*>(module->Form(kFormTipOfDay));
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(tips->isVisible());
  EXPECT_EQ(tips->Tips().Count(), 1);
  EXPECT_EQ(module->Form(kFormCheckUpdates), nullptr);
  Stop(module);
}

TEST_F(ProgramStartTest, ADueUpdateCheckShowsTheUpdateWindowInsteadAndRecordsIt) {
  auto module = Start(
      "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=1\r\nCheckUpdatesLast=2023-01-01 10:00:00\r\n");
  auto* updates = dynamic_cast<TvrFormCheckUpdates*>(module->Form(kFormCheckUpdates));
  ASSERT_NE(updates, nullptr);
  EXPECT_TRUE(updates->isVisible());
  EXPECT_EQ(module->Form(kFormTipOfDay), nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(updates->CheckedForUpdates());
  EXPECT_DOUBLE_EQ(module->ProgramOptions().CheckUpdatesLast(), EncodeDate(2024, 3, 8) + 0.75);
  Stop(module);
}

TEST_F(ProgramStartTest, TipsSwitchedOffShowNoWindow) {
  auto module = Start(
      "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=0\r\nCheckUpdatesLast=2024-03-01 10:00:00\r\n");
  EXPECT_EQ(module->Form(kFormTipOfDay), nullptr);
  EXPECT_EQ(module->Form(kFormCheckUpdates), nullptr);
  Stop(module);
}

}  // namespace
}  // namespace hv
