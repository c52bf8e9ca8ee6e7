#pragma once
// The program on scratch folders with a standing clock, message boxes and file dialogs that no
// person answers; and the program running on it, its module built, with fake tray, timers and
// system-wide hot key (the windows are the real ones).

#include "app/front_form.h"
#include "app/shared_module.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/os/Launcher.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hv {

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    auto folders = std::make_unique<TFakeAppFolders>();
    folders->ExeName = dir / u"program/hourvane";
    folders->Documents = dir / u"docs";
    ForceFolders(dir / u"program");
    ForceFolders(dir / u"docs");
    previousFolders = SetAppFolders(std::move(folders));
    auto clock = std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8) + 0.75);
    fakeClock = clock.get();
    previousClock = SetClock(std::move(clock));
    auto launcher = std::make_unique<TFakeLauncher>();
    fakeLauncher = launcher.get();
    previousLauncher = SetLauncher(std::move(launcher));
  }
  ~ProgramTest() override {
    SetLauncher(std::move(previousLauncher));
    SetClock(std::move(previousClock));
    SetAppFolders(std::move(previousFolders));
    Application_ResetTerminated();
  }

  test::ScratchDir dir;
  std::unique_ptr<IAppFolders> previousFolders;
  std::unique_ptr<IClock> previousClock;
  std::unique_ptr<ILauncher> previousLauncher;
  TFakeClock* fakeClock = nullptr;
  TFakeLauncher* fakeLauncher = nullptr;
  TFakeMessageBoxScope boxes;
  TFakeFileDialogScope dialogs;
};

class RunningProgramTest : public ProgramTest {
 protected:
  RunningProgramTest() {
    module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
    front = dynamic_cast<TFormFront*>(module->Form(kFormFront));
    Application_ProcessMessages();
  }
  ~RunningProgramTest() override {
    FreeForm(front);
    module.reset();
  }

  TProgramOptions& Options() { return module->ProgramOptions(); }

  TFakeTrayIconService* tray = new TFakeTrayIconService;
  test::ServiceSwap<ITrayIconService, SetTrayIconService> traySwap{std::unique_ptr<ITrayIconService>(tray)};
  TFakeTimerService* time = new TFakeTimerService;
  test::ServiceSwap<ITimerService, SetTimerService> timeSwap{std::unique_ptr<ITimerService>(time)};
  TFakeGlobalHotKeyService* keys = new TFakeGlobalHotKeyService;
  test::ServiceSwap<IGlobalHotKeyService, SetGlobalHotKeyService> keySwap{
      std::unique_ptr<IGlobalHotKeyService>(keys)};
  std::unique_ptr<TModuleShared> module;
  TFormFront* front = nullptr;
};

// The save question of the project AProject (empty: a project without a file), followed by the
// lines that name what its No discards.
inline String SaveProjectQuestion(const String& AProject, const std::vector<String>& ADiscarded) {
  String text =
      AProject.empty() ? String(u"Save project changes?") : u"Save project \"" + AProject + u"\" changes?";
  text += u"\r\n\r\nNo discards these changes:";
  for (const String& line : ADiscarded) text += u"\r\n" + line;
  return text;
}

}  // namespace hv
