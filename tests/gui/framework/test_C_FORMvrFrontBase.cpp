/*
 * Tests the front window base against TFakeModule. Calling init registers the window with the
 * module as its front window. The title is built from the program's name and version, and its
 * update word is taken from the module's language controller when one is set. A front window built
 * while CreatingMainForm is false loses its minimise and close buttons, and TaskAndTray_BringBack
 * restores a minimised application through the module and shows a hidden window.
 */
#include "gui/framework/C_FORMvrFrontBase.h"

#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/language/UvrSysLanCore.h"
#include "tests/gui/framework/FormTestSupport.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::ScratchDir;
using test::TFakeModule;

class TFront : public TvrFormFrontBase {
 public:
  TFront() : TvrFormFrontBase(QStringLiteral("FormFront")) {}
};

TEST(FrontBase, TitleIsTranslatedAndTheModuleKnowsTheWindow) {
  TFakeModule module;
  TFront front;
  front.init();
  EXPECT_EQ(module.Front, &front);
  front.UpdateWindowTitle();
  EXPECT_EQ(front.windowTitle(), QStringLiteral("Hourvane Timesheets 2.3.3 - Update #4"));

  ScratchDir trans;
  ScratchDir::Write(trans / u"de/UTF8_shared.ini",
                    "[StrsRes__MixedText__Module]\r\nUpdate__Value=Aktualisierung\r\n");
  TvrlgLanguageController controller;
  controller.Config_WorkRoot(trans.Slashed());
  // The de file gives the update word, so only that part of the title changes.
  controller.Config_Language_Primary(u"de", false);
  module.Controller = &controller;
  front.UpdateWindowTitle();
  EXPECT_EQ(front.windowTitle(), QStringLiteral("Hourvane Timesheets 2.3.3 - Aktualisierung #4"));
  // Cleared so the module no longer points at the local controller once it goes out of scope.
  module.Controller = nullptr;
}

TEST(FrontBase, AFrontWindowThatIsNotTheMainWindowHasNoMinimiseOrClose) {
  TFakeModule module;
  TFront front;
  front.init();
  EXPECT_FALSE(front.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(front.windowFlags() & Qt::WindowCloseButtonHint);

  // A global flag, set only around building and init so later code sees it false again.
  CreatingMainForm = true;
  TFront main;
  main.init();
  CreatingMainForm = false;
  // The main window keeps the standard frame, with no customised title-bar buttons.
  EXPECT_FALSE(main.windowFlags() & Qt::CustomizeWindowHint);
}

TEST(FrontBase, BringBackRestoresAndShows) {
  TFakeModule module;
  TFront front;
  front.init();
  front.show();
  front.showMinimized();
  // Set by hand because the fake module does not follow the real window; BringBack must call
  // ApplicationEventsRestore, which sets it back to wsNormal.
  module.State = wsMinimized;
  front.TaskAndTray_BringBack(false);
  EXPECT_FALSE(front.isMinimized());
  EXPECT_EQ(module.State, wsNormal);
  front.hide();
  front.TaskAndTray_BringBack(false);
  EXPECT_TRUE(front.isVisible());
}

}  // namespace
}  // namespace hv
