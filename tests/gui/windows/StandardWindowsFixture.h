#pragma once
// The application module on scratch folders with the three standard windows bound to it, a
// standing clock and message boxes that reach no person; for the tip, update and help window
// tests.

#include "gui/framework/C_DATA_MODULEvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/windows/C_FORMvrCheckHelp.h"
#include "gui/windows/C_FORMvrCheckUpdates.h"
#include "gui/windows/C_FORMvrTipOfDay.h"
#include "gui/windows/UvrDocViewerBrowser.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "support/MouseInput.h"
#include "support/ScratchDir.h"
#include "support/SpinUntil.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace hv::test {

// A left click in the middle of AWidget, as a person gives it.
inline void Click(QWidget* AWidget) {
  const QPoint at = AWidget->rect().center();
  SendMouse(AWidget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(AWidget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

inline void PressKey(QWidget* AWidget, int AKey) {
  QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
  QApplication::sendEvent(AWidget, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier);
  QApplication::sendEvent(AWidget, &release);
}

inline constexpr TDateTime kStandardWindowsNow = 46000.5;

class TStandardWindowsModule : public TvrDataModuleGenericStruct {
 public:
  TStandardWindowsModule() {
    ModuleGlobal = this;
    RegisterForm<TvrFormTipOfDay>(kFormTipOfDay);
    RegisterForm<TvrFormCheckUpdates>(kFormCheckUpdates);
    RegisterForm<TvrFormCheckHelp>(kFormCheckHelp);
    SetProgramOptionsRef(&Options);
    Options.FireFox_Path.clear();
    Options.Chrome_Path.clear();
    Options.Opera_Path.clear();
    Options.Safari_Path.clear();
    Options.IE_Path.clear();
  }
  ~TStandardWindowsModule() override {
    for (StringView name : {kFormTipOfDay, kFormCheckUpdates, kFormCheckHelp}) FreeForm(FormSlot(name)->Form);
  }

  // The window variables of the three windows.
  TvrFormGenericStruct*& Tips() { return FormSlot(kFormTipOfDay)->Form; }
  TvrFormGenericStruct*& Updates() { return FormSlot(kFormCheckUpdates)->Form; }
  TvrFormGenericStruct*& Help() { return FormSlot(kFormCheckHelp)->Form; }
  TvrSharedProgramOptions Options;
};

class StandardWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto folders = std::make_unique<TFakeAppFolders>();
    folders->ExeName = Dir / u"program/hourvane";
    folders->Documents = Dir.Slashed() + u"docs";
    ForceFolders(Dir / u"program/");
    PrevFolders = SetAppFolders(std::move(folders));
    PrevClock = SetClock(std::make_unique<TFakeClock>(kStandardWindowsNow));
    DataFolders_SetProgramDefaults();
    DataFolders_Setup();
    ForceFolders(UserDirTemp);
    Module = std::make_unique<TStandardWindowsModule>();
  }
  void TearDown() override {
    Module.reset();
    Application_ResetTerminated();
    SetAppFolders(std::move(PrevFolders));
    SetClock(std::move(PrevClock));
    OptionsIniPath.clear();
  }
  // The browser viewer of AForm's document view; nullptr without a window or a viewer.
  template <class TForm>
  static TvrdvViewerIE* BrowserViewer(TvrFormGenericStruct* AForm) {
    auto* form = dynamic_cast<TForm*>(AForm);
    return form ? dynamic_cast<TvrdvViewerIE*>(form->Host().ActiveViewer()) : nullptr;
  }
  // Pumps events until the viewer AViewer() answers is gone or idle.
  template <class TViewerOf>
  static void SettleViewer(TViewerOf AViewer) {
    EXPECT_TRUE(SpinUntil([&] {
      QApplication::processEvents();
      TvrdvViewerIE* viewer = AViewer();
      return !viewer || !viewer->Engine()->Busy();
    }));
  }
  // Saves a picture of AWindow under the build folder's "screenshots".
  static void Screenshot(QWidget& AWindow, const char* AName) {
    const QString folder = QStringLiteral(HV_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(AWindow.grab().save(folder + QLatin1Char('/') + QLatin1String(AName)));
  }

  ScratchDir Dir;
  TFakeMessageBoxScope Boxes;
  std::unique_ptr<IAppFolders> PrevFolders;
  std::unique_ptr<IClock> PrevClock;
  std::unique_ptr<TStandardWindowsModule> Module;
};

}  // namespace hv::test
