/*
 * Tests the form base: how a window's font is chosen and its minimum size set, how its placement
 * is written to and read from options.ini, and how it is moved back onto a screen. Also tests how
 * Escape and Return reach the window's buttons, the modal loop, and the destroy hook. FormBaseTest
 * gives each test fake screens and fonts. Pure rules such as FormFont_Choose and the
 * FormPlacement_ helpers are tested directly with fixed rectangles; window tests call MakeForm,
 * then load a placement, then call UpdateVisuals, and then check the geometry.
 */
#include "gui/framework/C_FORMvrGenericStruct.h"

#include "gui/controls/CvrComboBox.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "platform/os/InstanceEndpoint.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;

// The plainest form the base allows, with no hooks of its own; its default name is the ini section
// the placement tests read and write.
class TPlainForm : public TvrFormGenericStruct {
 public:
  explicit TPlainForm(const QString& AName = QStringLiteral("FormPlain")) : TvrFormGenericStruct(AName) {}
};

// One 1920x1080 screen (or the screens a test sets) and two installed fonts.
class FormBaseTest : public ::testing::Test {
 protected:
  // FontOverrideList is global, so each test starts and ends with it empty, and its overrides
  // never reach the next test.
  void SetUp() override { FontOverrideList.clear(); }
  void TearDown() override {
    FontOverrideList.clear();
    // Reset here too, in case a test stopped inside MakeForm before it cleared the flag itself.
    CreatingMainForm = false;
  }

  // The main-form flag is read during init, so it is set only around that call; any form made
  // later is not taken for the main one.
  std::unique_ptr<TPlainForm> MakeForm(bool AMain = false) {
    auto form = std::make_unique<TPlainForm>();
    CreatingMainForm = AMain;
    form->init();
    CreatingMainForm = false;
    return form;
  }

  // Each fake is held by raw pointer so tests can change its screens or frames; the swap below
  // owns it. The pointers are declared before the swaps, so they are set when the swaps are built.
  TFakeScreens* Screens_ = new TFakeScreens;
  TFakeInstalledFonts* Fonts = new TFakeInstalledFonts;
  test::ServiceSwap<IScreens, SetScreens> ScreensSwap{std::unique_ptr<IScreens>(Screens_)};
  test::ServiceSwap<IInstalledFonts, SetInstalledFonts> FontsSwap{std::unique_ptr<IInstalledFonts>(Fonts)};
};

// Each override is trimmed and matched against the installed names without regard to case. The
// first match keeps the override's own spelling and the system font's size. With no match, the
// system font stays.
TEST(FormFont, ChoosesTheFirstInstalledCandidate) {
  const std::vector<String> installed{u"DejaVu Sans", u"Segoe UI", u"Noto Sans"};
  const struct {
    const char* Label;
    TvrDynStringArray Overrides;
    TSystemFont System;
    TSystemFont Expected;
  } cases[] = {
      {"second override installed", {u" NoSuch ", u" DejaVu Sans"}, {u"Noto Sans", 10}, {u"DejaVu Sans", 10}},
      {"letter case ignored", {u"dejavu sans"}, {u"Noto Sans", 10}, {u"dejavu sans", 10}},
      {"none installed: system font", {u"NoSuch", u"Other"}, {u"Noto Sans", 11}, {u"Noto Sans", 11}},
      {"no overrides", {}, {u"Noto Sans", 8}, {u"Noto Sans", 8}},
      {"Segoe UI over another system font is 9 points at least",
       {u"Segoe UI"},
       {u"Noto Sans", 8},
       {u"Segoe UI", 9}},
      {"Segoe UI as the system font keeps its size", {}, {u"Segoe UI", 8}, {u"Segoe UI", 8}},
  };
  for (const auto& c : cases) {
    const TSystemFont f = FormFont_Choose(c.Overrides, installed, c.System);
    EXPECT_EQ(f.Name, c.Expected.Name) << c.Label;
    EXPECT_EQ(f.Size, c.Expected.Size) << c.Label;
  }
}

TEST_F(FormBaseTest, WindowTakesTheOverrideFontAndMinimumSizes) {
  // " NoSuch " is not installed, so the trimmed second entry wins, at the system size of 10.
  FontOverrideList = {u" NoSuch ", u" DejaVu Sans"};
  auto main = MakeForm(true);
  EXPECT_TRUE(main->IsMainForm());
  EXPECT_EQ(main->font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(main->font().pointSize(), 10);
  // A main window gets a minimum of 500x400, any other form 400x300.
  EXPECT_EQ(main->minimumSize(), QSize(500, 400));

  auto other = MakeForm(false);
  EXPECT_FALSE(other->IsMainForm());
  EXPECT_EQ(other->minimumSize(), QSize(400, 300));

  // A minimum the window set itself stays.
  TPlainForm own;
  own.setMinimumWidth(123);
  own.init();
  // Only the width was set by the window itself, so the height still takes the form default of
  // 300.
  EXPECT_EQ(own.minimumSize(), QSize(123, 300));
}

// Here a rectangle counts as off screen when any edge leaves the whole desktop, even by one pixel;
// the last case ends at y 1100, past 1080.
TEST(FormPlacementRule, OffScreenAgainstTheWholeDesktop) {
  const QRect desk(0, 0, 3840, 1080);                                         // two screens side by side
  EXPECT_FALSE(FormPlacement_IsOffScreen(QRect(2500, 100, 600, 400), desk));  // on the second screen
  EXPECT_FALSE(FormPlacement_IsOffScreen(QRect(0, 0, 3840, 1080), desk));
  EXPECT_TRUE(FormPlacement_IsOffScreen(QRect(-1, 100, 600, 400), desk));
  EXPECT_TRUE(FormPlacement_IsOffScreen(QRect(100, -1, 600, 400), desk));
  EXPECT_TRUE(FormPlacement_IsOffScreen(QRect(3300, 100, 600, 400), desk));
  EXPECT_TRUE(FormPlacement_IsOffScreen(QRect(100, 700, 600, 400), desk));
  // Centred on the second screen: x = 1920 + (1920 - 600) / 2 = 2580 and y = (1080 - 400) / 2 =
  // 340; the old position plays no part.
  EXPECT_EQ(FormPlacement_Centred(QRect(-500, 3, 600, 400), QRect(1920, 0, 1920, 1080)),
            QRect(2580, 340, 600, 400));
}

// A placement is usable when the full title-bar height (24 here) lies on a single screen, together
// with at least 100 px of its width, or with the whole width if the window is narrower.
TEST(FormPlacementRule, AUsablePartShowsOnOneScreen) {
  // A wide screen and a smaller one beside it, their tops aligned.
  const std::vector<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
  const struct {
    const char* Label;
    QRect Bounds;
    bool Usable;
  } cases[] = {
      {"on the first screen", QRect(100, 100, 400, 200), true},
      {"below the smaller screen, beside the larger", QRect(2000, 800, 400, 200), false},
      {"across both screens", QRect(1800, 100, 400, 200), true},
      {"100 px of the title bar on the first screen", QRect(-300, 100, 400, 200), true},
      {"99 px of the title bar", QRect(-301, 100, 400, 200), false},
      {"the title bar one pixel above the screen", QRect(100, -1, 400, 200), false},
      {"the title bar's height left at the bottom", QRect(100, 1080 - 24, 400, 200), true},
      {"less than the title bar's height left", QRect(100, 1080 - 23, 400, 200), false},
      {"100 px of title bar split over two screens only", QRect(1870, 700, 100, 200), false},
      {"a window narrower than 100 px, whole", QRect(10, 10, 60, 20), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormPlacement_ShowsUsablePart(c.Bounds, screens, 24), c.Usable) << c.Label;
}

// The frame is centred over the owner and then pushed onto the screen, and the client rectangle is
// returned. First case: the frame is 404x326 and the owner's middle is (2420, 350), so the frame
// starts at (2218, 187), plus the 2 and 24 px borders = (2220, 211).
TEST(FormPlacementRule, CentredOverAnotherWindowAndKeptOnTheScreen) {
  const QMargins frame(2, 24, 2, 2);
  const QRect screen(1920, 0, 1280, 720);
  const struct {
    const char* Label;
    QRect Owner;  // the other window's frame
    QSize Client;
    QRect Expected;
  } cases[] = {
      {"over the middle of the owner", QRect(2020, 100, 800, 500), QSize(400, 300),
       QRect(2220, 211, 400, 300)},
      {"larger than the owner, still over its middle", QRect(2300, 300, 200, 100), QSize(600, 400),
       QRect(2100, 161, 600, 400)},
      {"an owner at the screen's right edge: moved left onto the screen", QRect(3000, 100, 300, 300),
       QSize(400, 300), QRect(3200 - 2 - 400, 111, 400, 300)},
      {"an owner hanging over the top: moved down to show the title bar", QRect(2400, -400, 300, 300),
       QSize(400, 300), QRect(2350, 24, 400, 300)},
      {"larger than the screen: fitted onto it", QRect(2400, 200, 300, 300), QSize(1500, 900),
       QRect(1922, 24, 1276, 694)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        FormPlacement_CentredOver(QRect(QPoint(0, 0), c.Client), frame, QSize(100, 100), c.Owner, screen),
        c.Expected)
        << c.Label;
}

// The [Other] section must survive the save, and the new section is added after a blank line.
TEST_F(FormBaseTest, PlacementIsWrittenInItsOrderAndReadBack) {
  ScratchDir dir;
  const String ini = dir / u"options.ini";
  ScratchDir::Write(ini, "[Other]\r\nKey=1\r\n");
  auto form = MakeForm();
  form->setGeometry(10, 20, 600, 450);
  ASSERT_TRUE(FormPlacement_SaveToIni(ini, u"FormPlain", form.get()));
  EXPECT_EQ(ScratchDir::Read(ini),
            "[Other]\r\nKey=1\r\n\r\n[FormPlain]\r\nWindowState=0\r\nTop=20\r\nHeight=450\r\nLeft="
            "10\r\nWidth=600\r\n\r\n");

  auto again = MakeForm();
  again->setGeometry(1, 1, 700, 500);
  FormPlacement_LoadFromIni(ini, u"FormPlain", again.get());
  EXPECT_EQ(again->geometry(), QRect(10, 20, 600, 450));
  // WindowState=0 restores a normal window with exactly the stored bounds, replacing the form's
  // own 700x500.
  EXPECT_FALSE(again->isMaximized());
}

TEST_F(FormBaseTest, MaximisedReopensMaximisedWithItsNormalBoundsMinimisedReopensNormal) {
  ScratchDir dir;
  const String ini = dir / u"options.ini";
  {
    auto form = MakeForm();
    form->setGeometry(100, 120, 640, 480);
    form->showMaximized();
    ASSERT_TRUE(FormPlacement_SaveToIni(ini, u"Max", form.get()));
    // The second save is of a minimised window: its bounds are written with WindowState=0, so it
    // never reopens minimised.
    form->setGeometry(200, 220, 600, 400);
    form->show();
    form->showMinimized();
    ASSERT_TRUE(FormPlacement_SaveToIni(ini, u"Min", form.get()));
  }
  const std::string text = ScratchDir::Read(ini);
  // A maximised window stores WindowState=2 and its normal bounds (100, 120, 640, 480), not the
  // maximised ones.
  EXPECT_NE(text.find("[Max]\r\nWindowState=2\r\nTop=120\r\nHeight=480\r\nLeft=100\r\nWidth=640\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[Min]\r\nWindowState=0\r\nTop=220\r\nHeight=400\r\nLeft=200\r\nWidth=600\r\n"),
            std::string::npos)
      << text;

  auto max = MakeForm();
  FormPlacement_LoadFromIni(ini, u"Max", max.get());
  max->show();
  EXPECT_TRUE(max->isMaximized());
  // After it reopens maximised, the normal bounds still come from the file, so restoring the
  // window goes back to them.
  EXPECT_EQ(FormPlacement_Get(max.get()).Normal, QRect(100, 120, 640, 480));

  auto min = MakeForm();
  FormPlacement_LoadFromIni(ini, u"Min", min.get());
  min->show();
  EXPECT_FALSE(min->isMinimized());
  EXPECT_FALSE(min->isMaximized());
  EXPECT_EQ(min->geometry(), QRect(200, 220, 600, 400));
}

TEST_F(FormBaseTest, OffScreenPlacementIsRestoredThenCentred) {
  ScratchDir dir;
  const String ini = dir / u"options.ini";
  ScratchDir::Write(
      ini,
      "[FormPlain]\r\nWindowState=0\r\nTop=100\r\nHeight=400\r\nLeft=-500\r\nWidth=600\r\n"
      "[Second]\r\nTop=100\r\nHeight=400\r\nLeft=2500\r\nWidth=600\r\n"
      "[Damaged]\r\nTop=x\r\nHeight=-4\r\nLeft=30\r\nWidth=\r\n"
      "[Huge]\r\nTop=-2147483648\r\nHeight=2147483647\r\nLeft=2147483647\r\nWidth=99999999\r\n");
  auto form = MakeForm();
  FormPlacement_LoadFromIni(ini, u"FormPlain", form.get());
  // Loading alone applies the stored bounds, even off the desktop; only UpdateVisuals checks them
  // against the screens.
  EXPECT_EQ(form->geometry(), QRect(-500, 100, 600, 400));
  form->UpdateVisuals();
  // Centred on the single default screen: (1920 - 600) / 2 = 660 and (1080 - 400) / 2 = 340.
  EXPECT_EQ(form->geometry(), QRect(660, 340, 600, 400));

  // A window on a second screen stays where it is.
  Screens_->Rects = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
  auto second = MakeForm();
  FormPlacement_LoadFromIni(ini, u"Second", second.get());
  second->UpdateVisuals();
  EXPECT_EQ(second->geometry(), QRect(2500, 100, 600, 400));

  // Values that are no placement leave the current one.
  auto damaged = MakeForm();
  damaged->setGeometry(5, 6, 640, 480);
  FormPlacement_LoadFromIni(ini, u"Damaged", damaged.get());
  // Top is not a number, Height is negative and Width is empty, so only Left = 30 is applied; the
  // other values stay as they were.
  EXPECT_EQ(damaged->geometry(), QRect(30, 6, 640, 480));
  FormPlacement_LoadFromIni(ini, u"Huge", damaged.get());
  // Values such as 2147483647 plus 99999999 would overflow, and none of this section is applied.
  EXPECT_EQ(damaged->geometry(), QRect(30, 6, 640, 480));
}

TEST_F(FormBaseTest, AnOffScreenSubWindowIsCentredOnTheMainWindowsScreen) {
  Screens_->Rects = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  auto main = MakeForm(true);
  main->setGeometry(2000, 100, 800, 600);
  Application_SetMainForm(main.get());
  auto sub = MakeForm();
  sub->setGeometry(-50, 10, 400, 300);
  sub->UpdateVisuals();
  // Centred on the second screen, where the main window is: 1920 + (1280 - 400) / 2 = 2360 and
  // (1024 - 300) / 2 = 362.
  EXPECT_EQ(sub->geometry(), QRect(2360, 362, 400, 300));
  // The main window itself goes to the primary screen.
  main->setGeometry(3100, 100, 800, 600);
  main->UpdateVisuals();
  // The main window's right edge (3900) is past the second screen's (3200), so it is centred on
  // the primary screen: (560, 240).
  EXPECT_EQ(main->geometry(), QRect(560, 240, 800, 600));
  // The main form is global, so the test clears it before the form is freed.
  Application_SetMainForm(nullptr);
}

TEST_F(FormBaseTest, AWindowOnNoScreenInsideTheDesktopComesBackOntoTheNearestScreen) {
  Screens_->Rects = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
  ScratchDir dir;
  const String ini = dir / u"options.ini";
  ScratchDir::Write(ini,
                    "[FormPlain]\r\nWindowState=0\r\nTop=800\r\nHeight=200\r\nLeft=2000\r\nWidth=400\r\n"
                    "[Visible]\r\nWindowState=0\r\nTop=600\r\nHeight=200\r\nLeft=2000\r\nWidth=400\r\n"
                    "[Edge]\r\nWindowState=0\r\nTop=800\r\nHeight=200\r\nLeft=1850\r\nWidth=120\r\n");
  // Small windows of the example's size (the toolkit's own minimum aside).
  auto small = [this] {
    auto form = MakeForm();
    // The minimum is lifted so that the small sizes in the file are kept as they are.
    form->setMinimumSize(0, 0);
    return form;
  };
  auto form = small();
  FormPlacement_LoadFromIni(ini, u"FormPlain", form.get());
  EXPECT_EQ(form->geometry(), QRect(2000, 800, 400, 200));
  form->UpdateVisuals();
  // Nearer to the smaller screen than to the primary one: centred there.
  EXPECT_EQ(form->geometry(), QRect(2360, 260, 400, 200));

  // Its title bar shows on the smaller screen: it stays.
  auto visible = small();
  FormPlacement_LoadFromIni(ini, u"Visible", visible.get());
  visible->UpdateVisuals();
  EXPECT_EQ(visible->geometry(), QRect(2000, 600, 400, 200));

  // 70 px at the primary screen's edge are not enough to take hold of: back onto that screen.
  auto edge = small();
  FormPlacement_LoadFromIni(ini, u"Edge", edge.get());
  edge->UpdateVisuals();
  // Only 1850 to 1920 lies on the primary screen, so the window is centred there: (1920 - 120) / 2
  // = 900 and (1080 - 200) / 2 = 440.
  EXPECT_EQ(edge->geometry(), QRect(900, 440, 120, 200));
}

// Where a window opens: the stored placement (or none) in options.ini, then the rule on screen,
// judged by the frame a window manager puts around the window.
TEST_F(FormBaseTest, TheWholeTitleBarOfTheFrameShowsOnOneScreen) {
  // With this frame the whole window is 602x421, so centring on a 1920x1080 screen puts the frame
  // at (659, 329), and the client at (660, 349).
  const QMargins frame(1, 20, 1, 1);  // a 20-px title bar and 1-px borders
  const std::vector<QRect> one{QRect(0, 0, 1920, 1080)};
  const std::vector<QRect> small{QRect(0, 0, 1400, 900)};
  const std::vector<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
  // With no file at all, and with a section holding no position, the window is not moved (WA_Moved
  // stays unset), so the platform places it.
  const std::optional<std::string> noFile;
  auto saved = [](int ALeft, int ATop, int AWidth, int AHeight) {
    return "[Other]\r\nKey=1\r\n[FormPlain]\r\nWindowState=0\r\nTop=" + std::to_string(ATop) +
           "\r\nHeight=" + std::to_string(AHeight) + "\r\nLeft=" + std::to_string(ALeft) +
           "\r\nWidth=" + std::to_string(AWidth) + "\r\n";
  };
  const struct {
    const char* Label;
    std::vector<QRect> Screens;
    std::optional<std::string> Ini;
    QSize Size;                     // the window's own size before its placement is loaded
    QSize Minimum;                  // its minimum size
    std::optional<QRect> Expected;  // none: no position of its own, the platform places it
    QSize ExpectedSize;
  } cases[] = {
      {"no options.ini: the platform's position", one, noFile, {520, 330}, {400, 300}, {}, {520, 330}},
      {"options.ini without the window's section: the platform's position",
       one,
       "[Other]\r\nKey=1\r\n",
       {520, 330},
       {400, 300},
       {},
       {520, 330}},
      {"a stored size alone: the platform's position",
       one,
       "[FormPlain]\r\nWidth=700\r\nHeight=500\r\n",
       {520, 330},
       {400, 300},
       {},
       {700, 500}},
      {"stored at y = 0: the title bar above the screen, centred",
       one,
       saved(100, 0, 600, 400),
       {520, 330},
       {400, 300},
       QRect(660, 349, 600, 400),
       {}},
      {"stored with the frame at the screen's corner: stays",
       one,
       saved(1, 20, 600, 400),
       {520, 330},
       {400, 300},
       QRect(1, 20, 600, 400),
       {}},
      {"the frame's bottom border below the screen: centred whole",
       one,
       saved(100, 680, 600, 400),
       {520, 330},
       {400, 300},
       QRect(660, 349, 600, 400),
       {}},
      {"the frame's right border beside the screen: centred whole",
       one,
       saved(1320, 100, 600, 400),
       {520, 330},
       {400, 300},
       QRect(660, 349, 600, 400),
       {}},
      {"larger than the screen: shrunk to it, title bar on top",
       small,
       saved(0, 0, 1600, 1000),
       {520, 330},
       {400, 300},
       QRect(1, 20, 1398, 879),
       {}},
      {"larger than the screen down to its minimum: title bar at the top left",
       small,
       saved(300, 200, 1600, 1000),
       {520, 330},
       {1500, 950},
       QRect(1, 20, 1500, 950),
       {}},
      {"no placement and larger than the screen: shrunk, placed by the platform",
       small,
       noFile,
       {1600, 1000},
       {400, 300},
       {},
       {1398, 879}},
      {"on the second screen: stays",
       two,
       saved(2000, 100, 600, 400),
       {520, 330},
       {400, 300},
       QRect(2000, 100, 600, 400),
       {}},
      {"title bar above the second screen: onto the primary one",
       two,
       saved(2000, 10, 600, 400),
       {520, 330},
       {400, 300},
       QRect(660, 349, 600, 400),
       {}},
      {"title bar below the smaller screen, beside the larger: onto the nearest",
       two,
       saved(2000, 740, 400, 300),
       {520, 330},
       {400, 300},
       QRect(2360, 219, 400, 300),
       {}},
  };
  for (const auto& c : cases) {
    Screens_->Rects = c.Screens;
    // The guessed and the real frame are the same here, so the result does not depend on whether
    // the window has been framed.
    Screens_->Estimate = Screens_->Frame = frame;
    ScratchDir dir;
    const String ini = dir / u"options.ini";
    // An empty optional writes no file, so the load sees a missing options.ini.
    if (c.Ini) ScratchDir::Write(ini, *c.Ini);
    auto form = MakeForm();
    form->setMinimumSize(c.Minimum);
    form->resize(c.Size);
    FormPlacement_LoadFromIni(ini, u"FormPlain", form.get());
    form->UpdateVisuals();
    if (c.Expected) {
      EXPECT_EQ(form->geometry(), *c.Expected) << c.Label;
    } else {
      // WA_Moved unset means no position of the window's own; only the size is checked then.
      EXPECT_FALSE(form->testAttribute(Qt::WA_Moved)) << c.Label;
      EXPECT_EQ(form->size(), c.ExpectedSize) << c.Label;
    }
  }
}

// Before a window is shown its frame is a guess; once the window manager framed it, the real
// frame decides, once: later moves are the user's.
TEST_F(FormBaseTest, AWindowPlacedByAGuessedFrameIsCheckedAgainstTheRealOne) {
  // The guess is no frame at all, so the title bar at y 0 looks as if it is on the screen, and the
  // window is not moved before it is shown.
  Screens_->Estimate = QMargins();
  Screens_->Frame = QMargins(1, 20, 1, 1);
  auto form = MakeForm();
  form->setGeometry(100, 0, 600, 400);
  form->UpdateVisuals();
  EXPECT_EQ(form->geometry(), QRect(100, 0, 600, 400));
  form->show();
  QCoreApplication::processEvents();
  // Once the window is shown, the real 20-px title bar would be above the screen, so the window is
  // centred as if it had that frame: (660, 349).
  EXPECT_EQ(form->geometry(), QRect(660, 349, 600, 400));

  form->setGeometry(100, 0, 600, 400);
  QCoreApplication::processEvents();
  // The check against the real frame happens only once, so this later move by the test, just as a
  // move by the user would, is not undone.
  EXPECT_LT(form->geometry().top(), 20);
}

// Until the window manager frames a shown window, each of its paints asks only whether it has:
// the guess at the frame, which looks through every window, is made where the window is placed.
TEST_F(FormBaseTest, PaintsOfAWindowNotFramedYetMakeNoGuessAtItsFrame) {
  // Counts each time the frame is guessed, which is any call made while the window is not yet
  // framed.
  struct TLateFraming : TFakeScreens {
    bool Framed = false;
    mutable int Guesses = 0;
    TFrameMargins FrameMargins(const QWidget& AWindow) const override {
      if (!Framed) ++Guesses;
      return Framed ? TFrameMargins{Frame, true} : TFrameMargins{Estimate, false};
    }
    bool IsFramed(const QWidget&) const override { return Framed; }
  };
  auto* screens = new TLateFraming;
  screens->Frame = QMargins(1, 20, 1, 1);
  test::ServiceSwap<IScreens, SetScreens> swap{std::unique_ptr<IScreens>(screens)};
  auto form = MakeForm();
  form->setGeometry(100, 0, 600, 400);
  form->UpdateVisuals();
  form->show();
  QCoreApplication::processEvents();
  // Guesses made up to the first placement are allowed; from here on, repaints must only ask
  // IsFramed.
  const int guesses = screens->Guesses;
  for (int i = 0; i < 5; ++i) form->repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(screens->Guesses, guesses);

  // The first paint after the window manager framed it places it by its real frame.
  screens->Framed = true;
  form->repaint();
  QCoreApplication::processEvents();
  // The first paint after framing re-places the window by its real frame, as in the test above:
  // (660, 349).
  EXPECT_EQ(form->geometry(), QRect(660, 349, 600, 400));
}

TEST_F(FormBaseTest, PlacementFileErrorsNeverRaise) {
  ScratchDir dir;
  auto form = MakeForm();
  form->setGeometry(7, 8, 600, 400);
  // A folder that does not exist makes the save return false rather than throw; a missing file
  // makes the load leave the geometry alone.
  EXPECT_FALSE(FormPlacement_SaveToIni(dir / u"missing/folder/options.ini", u"FormPlain", form.get()));
  FormPlacement_LoadFromIni(dir / u"none.ini", u"FormPlain", form.get());
  EXPECT_EQ(form->geometry(), QRect(7, 8, 600, 400));

  // A save that fails, or whose writer raises, lets go of the lock beside the file, so the next
  // save (also of another copy) does not wait for it.
  const String blocked = dir / u"blocked.ini";
  // A directory with the ini file's name makes that save fail.
  std::filesystem::create_directory(dir.Path() / "blocked.ini");
  EXPECT_FALSE(FormPlacement_SaveToIni(blocked, u"FormPlain", form.get()));
  const String ini = dir / u"options.ini";
  // The writer's exception reaches the caller of OptionsIni_Save unchanged.
  EXPECT_THROW(OptionsIni_Save(ini, {}, [](TMemIniFile&) { throw EConvertError(u"writer"); }), EConvertError);
  for (const String& file : {blocked, ini}) {
    TLockFile other;
    // A zero wait succeeds only if both failed saves released their lock files.
    EXPECT_TRUE(other.Acquire(file + u".lock", 0));
  }
  EXPECT_TRUE(FormPlacement_SaveToIni(ini, u"FormPlain", form.get()));
}

TEST_F(FormBaseTest, ShowModalAnswersTheModalResult) {
  auto form = MakeForm();
  // The timer fires inside ShowModal's loop; setting the modal result ends that loop and hides the
  // form.
  QTimer::singleShot(0, form.get(), [&] { form->SetModalResult(mrOk); });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->IsShownModal());

  QTimer::singleShot(0, form.get(), [&] { form->close(); });
  // Closing without a modal result answers mrCancel.
  EXPECT_EQ(form->ShowModal(), mrCancel);
}

// Escape presses the window's Escape button wherever the keys are, once no control used the key:
// an open drop-down list takes the first Escape and closes, the next one presses the button.
TEST_F(FormBaseTest, EscapePressesTheEscapeButtonOnceNoControlTookTheKey) {
  auto form = MakeForm();
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* list = new TvrComboBox;
  auto* editable = new TvrComboBox;
  editable->setEditable(true);
  for (TvrComboBox* combo : {list, editable}) combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  const std::vector<QWidget*> controls = {new QLineEdit, new QSpinBox, new QPlainTextEdit,
                                          list,          editable,     cancel};
  for (QWidget* control : controls) layout->addWidget(control);
  form->setCentralWidget(central);
  int cancels = 0;
  QObject::connect(cancel, &QPushButton::clicked, [&cancels] { ++cancels; });
  form->show();
  const auto escape = [&form](QWidget* AControl) {
    QApplication::setActiveWindow(form.get());
    AControl->setFocus();
    QTest::keyClick(AControl, Qt::Key_Escape);
  };

  // With no Escape button set, the key presses nothing, whatever control has the focus.
  for (QWidget* control : controls) escape(control);
  EXPECT_EQ(cancels, 0) << "no Escape button named";

  form->SetEscapeButton(cancel);
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->metaObject()->className());
    const int before = cancels;
    escape(control);
    EXPECT_EQ(cancels, before + 1);
  }
  for (TvrComboBox* combo : {list, editable}) {
    SCOPED_TRACE(combo->isEditable() ? "editable list" : "list");
    const int before = cancels;
    QApplication::setActiveWindow(form.get());
    combo->setFocus();
    // Alt+Down opens the drop-down list; the first Escape must go to it, not to the window.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup->focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(cancels, before) << "only the list closed";
    escape(combo);
    EXPECT_EQ(cancels, before + 1);
  }
}

// Return and Enter that no control used press the button with the focus, else the default one
// (OK), as in a dialog; a text of several lines keeps them for its new lines.
TEST_F(FormBaseTest, ReturnPressesTheFocusedButtonOrElseTheDefaultOne) {
  auto form = MakeForm();
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* list = new TvrComboBox;
  list->addItems({QStringLiteral("one"), QStringLiteral("two")});
  auto* memo = new QPlainTextEdit;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  const std::vector<QWidget*> controls = {new QLineEdit, new QSpinBox, new QTimeEdit,
                                          new QCheckBox(QStringLiteral("Box")), list};
  for (QWidget* control : controls) layout->addWidget(control);
  for (QWidget* control : {static_cast<QWidget*>(memo), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
    layout->addWidget(control);
  form->setCentralWidget(central);
  int oks = 0, cancels = 0;
  QObject::connect(ok, &QPushButton::clicked, [&oks] { ++oks; });
  QObject::connect(cancel, &QPushButton::clicked, [&cancels] { ++cancels; });
  form->show();
  // Return on a check box or a list counts too, so the default button is pressed from every
  // control in the list.
  const auto press = [&form](QWidget* AControl, Qt::Key AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QApplication::setActiveWindow(form.get());
    AControl->setFocus();
    QTest::keyClick(AControl, AKey, AModifiers);
  };

  for (QWidget* control : controls) press(control, Qt::Key_Return);
  EXPECT_EQ(oks + cancels, 0) << "no default button";

  ok->setDefault(true);
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->metaObject()->className());
    const int before = oks;
    press(control, Qt::Key_Return);
    // Keypad Enter is treated like Return, so each control adds two presses of OK.
    press(control, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(oks, before + 2);
  }
  // The plain-text edit keeps Return for a new line, and OK is not pressed.
  press(memo, Qt::Key_Return);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
  // A button with the focus takes Return itself, so Cancel is pressed rather than the default OK.
  press(cancel, Qt::Key_Return);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(oks, 2 * int(controls.size())) << "neither in the text nor on Cancel";
  ok->setEnabled(false);
  press(controls.front(), Qt::Key_Return);
  // The +1 is the earlier Cancel press; the disabled OK adds nothing.
  EXPECT_EQ(oks + cancels, 2 * int(controls.size()) + 1) << "a disabled OK is not pressed";
}

TEST_F(FormBaseTest, DeletedLaterRunsTheDestroyHooksOnce) {
  struct TCounting : TPlainForm {
    int* Count;
    explicit TCounting(int* ACount) : Count(ACount) {}
    void FormDestroy() override { ++*Count; }
  };
  int count = 0;
  auto* form = new TCounting(&count);
  form->init();
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  form->close();
  // Closing with WA_DeleteOnClose only posts a deferred delete; this runs it, and then FormDestroy
  // must have run once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(count, 1);

  // A window that never finished its creation has nothing to say goodbye to.
  int never = 0;
  // Without init the form was never fully created, so freeing it runs no FormDestroy.
  FreeForm(new TCounting(&never));
  EXPECT_EQ(never, 0);
}

}  // namespace
}  // namespace hv
