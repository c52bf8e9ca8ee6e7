/*
 * Tests that TApplicationHotKey holds its key with the global hot-key service only while it is
 * active and has a nonzero key, and that each accepted press runs its handler. The fixture
 * installs a fake service through ServiceSwap and keeps a pointer to it. With it, the tests
 * inspect what is registered, simulate presses and mark keys as held elsewhere. A last test checks
 * that the X11 service registers nothing where the platform is not xcb.
 */
#include "platform/ui/GlobalHotKey.h"

#include "tests/support/ServiceSwap.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace hv {
namespace {

using HotKeySwap = test::ServiceSwap<IGlobalHotKeyService, SetGlobalHotKeyService>;

// A TShortCut is Qt's modifier flags ORed with the key code.
constexpr TShortCut kCtrlShiftT = int(Qt::ControlModifier | Qt::ShiftModifier) | Qt::Key_T;
constexpr TShortCut kCtrlF5 = int(Qt::ControlModifier) | Qt::Key_F5;

class HotKeyTest : public ::testing::Test {
 protected:
  // The raw pointer is taken before the unique_ptr passes into the swap, so the tests can still
  // reach the fake.
  HotKeyTest() : swap(std::unique_ptr<IGlobalHotKeyService>(fake = new TFakeGlobalHotKeyService)) {}
  TFakeGlobalHotKeyService* fake;
  HotKeySwap swap;
};

TEST_F(HotKeyTest, RegisteredOnlyWhileActiveWithAKeyAndEachPressRunsTheHandler) {
  TApplicationHotKey key;
  int presses = 0;
  key.OnHotKey = [&] { ++presses; };
  key.SetHotKey(kCtrlShiftT);
  EXPECT_FALSE(key.Registered());  // not active yet
  EXPECT_TRUE(fake->Registered().empty());

  key.SetActive(true);
  EXPECT_TRUE(key.Registered());
  EXPECT_EQ(fake->Registered(), std::vector<TShortCut>{kCtrlShiftT});
  // Press reports whether a registered key took the press. F5 is not registered, so its press is
  // refused and the handler does not run.
  EXPECT_TRUE(fake->Press(kCtrlShiftT));
  EXPECT_FALSE(fake->Press(kCtrlF5));
  EXPECT_EQ(presses, 1);

  // Another key replaces the first; none at all registers nothing.
  key.SetHotKey(kCtrlF5);
  EXPECT_EQ(fake->Registered(), std::vector<TShortCut>{kCtrlF5});
  // 0 stands for no key and unregisters the current one.
  key.SetHotKey(0);
  EXPECT_FALSE(key.Registered());
  EXPECT_TRUE(fake->Registered().empty());

  // Inactive while the options dialog's field takes the key, back afterwards.
  key.SetHotKey(kCtrlShiftT);
  key.SetActive(false);
  // Deactivating unregisters the key, so its press goes nowhere until SetActive(true) registers it
  // again.
  EXPECT_FALSE(fake->Press(kCtrlShiftT));
  key.SetActive(true);
  EXPECT_TRUE(fake->Press(kCtrlShiftT));
  EXPECT_EQ(presses, 2);
}

TEST_F(HotKeyTest, AKeyAnotherProgramHoldsIsNotRegisteredAndAnUnreadableTextGivesNoKey) {
  // Keys listed in Taken are refused by the fake as held by another program.
  fake->Taken = {kCtrlShiftT};
  TApplicationHotKey key;
  key.SetActive(true);
  key.SetHotKey(kCtrlShiftT);
  EXPECT_FALSE(key.Registered());
  // Text that cannot be read converts to 0, so the key is cleared and nothing stays registered.
  key.SetHotKey(TextToShortCut(u"Ctrl+Nonsense"));
  EXPECT_EQ(key.HotKey(), 0);
  EXPECT_TRUE(fake->Registered().empty());
}

TEST(HotKeyX11, WithoutAnX11DisplayNothingCanBeRegistered) {
  // The test needs a platform other than xcb, such as offscreen, and stops here otherwise.
  ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  auto service = NewX11GlobalHotKeyService();
  bool pressed = false;
  auto grab = service->CreateGrab([&] { pressed = true; });
  // Grab fails without a display. Release is still called after the failed grab, and the handler
  // never runs.
  EXPECT_FALSE(grab->Grab(kCtrlShiftT));
  grab->Release();
  EXPECT_FALSE(pressed);
}

}  // namespace
}  // namespace hv
