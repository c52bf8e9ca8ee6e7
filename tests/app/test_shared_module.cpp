// The program's module as the program starts it, offscreen: the delayed start-up step opens the
// tip of the day, or the update window instead when a check is due. Then every window the module
// knows, at its minimum size, at two scales.

#include "app/shared_module.h"

#include "gui/controls/UvrControls.h"
#include "gui/framework/C_SHAREDvrProgramOptions.h"
#include "gui/windows/C_FORMvrCheckUpdates.h"
#include "gui/windows/C_FORMvrTipOfDay.h"
#include "gui/windows/UvrDocViewerBrowserEngine.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ScreenDpi.h"
#include "platform/ui/Screens.h"
#include "platform/ui/SleepPump.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "tests/app/program_fixture.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace hv {
namespace {

using test::ScratchDir;

// Points the fake folders at the scratch dir and fixes the fake clock. The services it replaces
// are kept and put back in the destructor, in reverse order.
class ProgramStartTest : public ::testing::Test {
 protected:
  ProgramStartTest() {
    auto folders = std::make_unique<TFakeAppFolders>();
    folders->ExeName = dir / u"program/hourvane";
    folders->Documents = dir / u"docs";
    ForceFolders(dir / u"program/tips");
    // A single tip in the file, so the tip window must report exactly one.
    ScratchDir::Write(dir / u"program/tips/en-us.txt", "A tip\r\n");
    previousFolders = SetAppFolders(std::move(folders));
    // The fixed "now" is 8 March 2024 plus three quarters of a day. The update tests compare
    // CheckUpdatesLast against this value.
    previousClock = SetClock(std::make_unique<TFakeClock>(EncodeDate(2024, 3, 8) + 0.75));
  }
  ~ProgramStartTest() override {
    SetClock(std::move(previousClock));
    SetAppFolders(std::move(previousFolders));
    // Clears the application's terminated state before the next test.
    Application_ResetTerminated();
  }
  // Starts the program's module with AOptions as its options.ini and runs the first loop pass.
  std::unique_ptr<TModuleShared> Start(const std::string& AOptions) {
    // The path matches the fake Documents folder set in the constructor.
    ScratchDir::Write(dir / u"docs/Vantrel/Hourvane/config/options.ini", AOptions);
    auto module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
    // The update page comes from nowhere: the engine is a fake and the root a closed address.
    module->SetRootURL(u"http://127.0.0.1:9");
    // One event-loop pass runs the delayed start-up step that opens the tip or update window.
    QApplication::processEvents();
    return module;
  }
  // Frees the main window first, then delivers pending deferred deletes so queued windows are gone
  // before the module itself is destroyed. The cut-file test shows that freeing the main window
  // writes the settings.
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

// CheckUpdatesLast is one week before the fake clock, which this test expects to count as not due.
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

// A last check more than a year back is due. The update window opens instead of the tip, and after
// one more event pass the check is stored with the fake clock's exact time.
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

// ---- A settings file cut short ------------------------------------------------------------------

TEST_F(ProgramStartTest, ACutSettingsFileIsToldAndReplacedOnlyAfterAYes) {
  const std::string whole =
      "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=0\r\nCheckUpdatesLast=2024-03-01 10:00:00\r\n\r\n"
      "[FormFront]\r\nWindowState=0\r\nTop=100\r\n\r\n[ReopenList]\r\n1=/p/work.hvp\r\n\r\n";
  // find gives the start of "WindowState", and +8 keeps its first eight letters. So the file ends
  // mid-key with "WindowSt", as the next line asserts.
  const std::string cut = whole.substr(0, whole.find("WindowState") + 8);
  ASSERT_EQ(cut.substr(cut.size() - 8), "WindowSt");
  const String file = dir / u"docs/Vantrel/Hourvane/config/options.ini";
  const String backup = dir / u"docs/Vantrel/Hourvane/config/options.~ini";
  const String copy = dir / u"docs/Vantrel/Hourvane/config/options.incomplete.~ini";
  struct Case {
    const char* Label;
    TMessageBoxAnswer Answer;
    bool Replaced;
  };
  // Pressing Enter is expected to answer No, so only the explicit Yes replaces the file.
  const Case cases[] = {
      {"Yes", TMessageBoxAnswer::PressButton(mbYes), true},
      {"Enter answers No", TMessageBoxAnswer::PressEnter(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // The copy is deleted first, or the No case could find the Yes case's copy.
    DeleteFileOnly(copy);
    // The backup is rewritten whole for each case, so both start alike.
    ScratchDir::Write(backup, whole);
    // The fake keeps every box shown across cases, so counts are taken relative to this one.
    const size_t before = boxes.Fake().Shown().size();
    auto module = Start(cut);
    // Told once at start, naming the file; nothing written yet.
    ASSERT_EQ(boxes.Fake().Shown().size(), before + 1);
    const TMessageBox& told = boxes.Fake().Shown().back();
    EXPECT_EQ(told.Kind, mtWarning);
    EXPECT_NE(told.Text.find(u"\"" + file + u"\" is incomplete"), String::npos)
        << ToQ(told.Text).toStdString();
    EXPECT_EQ(ScratchDir::Read(file), cut);
    EXPECT_EQ(ScratchDir::Read(backup), whole);

    // The main window's placement and the settings are written as the program ends: one question.
    boxes.Fake().Queue(c.Answer);
    Stop(module);
    ASSERT_EQ(boxes.Fake().Shown().size(), before + 2);
    const TMessageBox& asked = boxes.Fake().Shown().back();
    EXPECT_EQ(asked.Kind, mtConfirmation);
    EXPECT_NE(asked.Text.find(u"\"" + file + u"\""), String::npos);
    EXPECT_NE(asked.Text.find(u"\"" + copy + u"\""), String::npos);
    // The backup stays the last whole file either way.
    EXPECT_EQ(ScratchDir::Read(backup), whole);
    // After a Yes, the cut file is kept as the .incomplete copy and options.ini is rewritten from
    // the loaded settings. It still holds StartupShowTips=0, gains the General section and loses
    // the dangling key.
    if (c.Replaced) {
      EXPECT_EQ(ScratchDir::Read(copy), cut);
      const std::string now = ScratchDir::Read(file);
      EXPECT_NE(now.find("StartupShowTips=0\r\n"), std::string::npos);
      EXPECT_NE(now.find("[ProgramOptions.General]\r\n"), std::string::npos);
      EXPECT_EQ(now.find("WindowSt\r\n"), std::string::npos);
    } else {
      EXPECT_FALSE(FileExists(copy));
      EXPECT_EQ(ScratchDir::Read(file), cut);
    }
  }
}

// ---- The windows the module knows ----------------------------------------------------------------

std::string Describe(const QWidget& AWidget, const QString& AText, const QRect& AHas, const QSize& ANeeds) {
  // Produces text such as "window/widget "text" has WxH at x,y, needs WxH" for the failure list.
  return (AWidget.window()->objectName() + QStringLiteral("/") + AWidget.objectName() +
          QStringLiteral(" \"") + AText +
          QStringLiteral("\" has %1x%2 at %3,%4, needs %5x%6")
              .arg(AHas.width())
              .arg(AHas.height())
              .arg(AHas.left())
              .arg(AHas.top())
              .arg(ANeeds.width())
              .arg(ANeeds.height()))
      .toStdString();
}

// The room a button's text (and picture) has inside the button as the style draws it, and what the
// text needs there; an empty room for buttons that show no text.
std::pair<QRect, QSize> ButtonTextRoom(const QAbstractButton& AButton) {
  // Fills a style option the way the button paints itself, so the style reports the same contents
  // rect it draws into.
  QStyleOptionButton opt;
  opt.initFrom(&AButton);
  opt.text = AButton.text();
  opt.icon = AButton.icon();
  opt.iconSize = AButton.iconSize();
  QSize needs = AButton.fontMetrics().size(Qt::TextShowMnemonic, AButton.text());
  // Adds the icon's width plus a 4 px gap. A 50 px text with a 16 px icon needs 70 px.
  if (!AButton.icon().isNull()) needs.rwidth() += AButton.iconSize().width() + 4;
  QStyle* style = AButton.style();
  if (qobject_cast<const QCheckBox*>(&AButton))
    return {style->subElementRect(QStyle::SE_CheckBoxContents, &opt, &AButton), needs};
  if (qobject_cast<const QRadioButton*>(&AButton))
    return {style->subElementRect(QStyle::SE_RadioButtonContents, &opt, &AButton), needs};
  if (qobject_cast<const QPushButton*>(&AButton))
    return {style->subElementRect(QStyle::SE_PushButtonContents, &opt, &AButton), needs};
  if (const auto* tool = qobject_cast<const QToolButton*>(&AButton)) {
    // Icon-only tool buttons return an empty pair whose null rect makes CutTexts skip them.
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
    return {AButton.rect(), tool->sizeHint()};
  }
  return {AButton.rect(), AButton.sizeHint()};
}

// Where the window's visible texts do not show whole: a label, a button's text, a group box's
// title, a panel's caption or a tab narrower or lower than its text needs, or lying partly outside
// the window.
std::vector<std::string> CutTexts(QWidget& AWindow) {
  std::vector<std::string> cut;
  // Reports when either dimension falls short. A 90x15 text in an 80x15 room is cut.
  auto check = [&](const QWidget& AWidget, const QString& AText, const QRect& AHas, const QSize& ANeeds) {
    if (AHas.width() < ANeeds.width() || AHas.height() < ANeeds.height())
      cut.push_back(Describe(AWidget, AText, AHas, ANeeds));
  };
  for (QWidget* w : AWindow.findChildren<QWidget*>()) {
    // Skips hidden widgets and those belonging to other top-level windows, which get their own
    // check.
    if (!w->isVisible() || w->window() != &AWindow) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      text = label->text();
      if (text.isEmpty()) continue;
      // A wrapping label needs only its minimum width, but the height its text takes at its
      // current width.
      const QSize needs = label->wordWrap()
                              ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                              : label->sizeHint();
      check(*label, text, label->rect(), needs);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text = button->text();
      const auto [room, needs] = ButtonTextRoom(*button);
      // The empty room from an icon-only tool button is skipped here, together with buttons
      // without text.
      if (text.isEmpty() || room.isNull()) continue;
      check(*button, text, room, needs);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      text = box->title();
      if (text.isEmpty()) continue;
      QStyleOptionGroupBox opt;
      opt.initFrom(box);
      opt.text = text;
      opt.textAlignment = box->alignment();
      opt.lineWidth = 1;
      opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      const QRect title =
          box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
      // The style's title rectangle must lie inside the box. The message reports the box's rect
      // against the title's size.
      if (!box->rect().contains(title)) cut.push_back(Describe(*box, text, box->rect(), title.size()));
    } else if (auto* panel = qobject_cast<TvrPanel*>(w)) {
      // A caption painted inside a one-pixel border.
      text = ToQ(panel->Caption());
      if (text.isEmpty()) continue;
      // One pixel off each side, so a 100x20 panel leaves a 98x18 room.
      check(*panel, text, panel->rect().adjusted(1, 1, -1, -1),
            panel->fontMetrics().size(Qt::TextSingleLine, text));
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      if (qobject_cast<QTabWidget*>(bar->parentWidget())) {
        // A page control shows all its tabs: its size hint holds them whole.
        text = bar->tabText(0);
        // Only the first tab's text goes into the message. The bar as a whole is compared with its
        // hint.
        check(*bar, text, bar->rect(), bar->sizeHint());
      } else if (bar->currentIndex() >= 0) {
        // Document tabs may scroll, but the tab at hand shows whole, clear of the scroll buttons.
        text = bar->tabText(bar->currentIndex());
        const QRect tab = bar->tabRect(bar->currentIndex());
        // Cut if the current tab lies outside the bar or under any visible scroll button.
        bool covered = !bar->rect().contains(tab);
        for (QToolButton* scroll : bar->findChildren<QToolButton*>())
          covered = covered || (scroll->isVisible() && scroll->geometry().intersects(tab));
        if (covered) cut.push_back(Describe(*bar, text, tab, bar->size()) + " (scrolled off)");
      }
    } else {
      continue;
    }
    // Outside a parent's bounds a text is cut too.
    for (QWidget* p = w; p != &AWindow; p = p->parentWidget()) {
      const QRect inParent(w->mapTo(p->parentWidget(), QPoint(0, 0)), w->size());
      if (!p->parentWidget()->rect().contains(inParent))
        cut.push_back(Describe(*w, text, inParent, p->parentWidget()->size()) + " (outside its parent)");
    }
  }
  return cut;
}

// CutTexts on every page of every page control of the window.
std::vector<std::string> CutTextsOnEveryPage(QWidget& AWindow) {
  // The shown pages are checked first, then every page of every page control, and each control's
  // page is restored afterwards.
  std::vector<std::string> cut = CutTexts(AWindow);
  for (QTabWidget* pages : AWindow.findChildren<QTabWidget*>()) {
    const int shown = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      // Lets the newly shown page lay out before measuring it.
      QApplication::processEvents();
      for (std::string& s : CutTexts(AWindow)) cut.push_back(std::move(s));
    }
    pages->setCurrentIndex(shown);
  }
  // Pages that stay put are checked again on every switch, so duplicate reports are dropped.
  std::sort(cut.begin(), cut.end());
  cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
  return cut;
}

struct TWindowScale {
  const char* Label;
  Integer PixelsPerInch;
  Integer FontSize;
};

// Lets gtest print a scale by its label.
void PrintTo(const TWindowScale& AScale, std::ostream* AOut) { *AOut << AScale.Label; }

// The program running with its windows on a known desktop (one screen, a 24-px title bar, the
// given resolution and system font), only its main window open.
class ProgramWindowsFixture : public ProgramTest {
 protected:
  // Installs fake fonts, a fixed resolution and one 2560x1440 screen, keeping the previous
  // services to restore in reverse order.
  ProgramWindowsFixture(Integer APixelsPerInch, Integer AFontSize) {
    auto fonts = std::make_unique<TFakeInstalledFonts>();
    fonts->System = {u"DejaVu Sans", AFontSize};
    previousFonts = SetInstalledFonts(std::move(fonts));
    previousDpi = SetScreenDpi(std::make_unique<TFixedScreenDpi>(APixelsPerInch));
    auto screens = std::make_unique<TFakeScreens>();
    screens->Rects = {QRect(0, 0, 2560, 1440)};
    // The fake screens report the same frame margins the test uses in FrameOf.
    screens->Frame = screens->Estimate = kFrame;
    previousScreens = SetScreens(std::move(screens));
    // No window but the main one opens by itself.
    ScratchDir::Write(
        OptionsIni(),
        "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=0\r\nCheckUpdatesLast=2024-03-01 10:00:00\r\n");
    module = std::make_unique<TModuleShared>(nullptr, dir / u"run/");
    module->SetRootURL(u"http://127.0.0.1:9");
    Application_ProcessMessages();
  }
  // Same shutdown order as Stop, then the desktop services are put back.
  ~ProgramWindowsFixture() override {
    FreeForm(module->Form(kFormFront));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    module.reset();
    SetScreens(std::move(previousScreens));
    SetScreenDpi(std::move(previousDpi));
    SetInstalledFonts(std::move(previousFonts));
  }

  String OptionsIni() const { return dir / u"docs/Vantrel/Hourvane/config/options.ini"; }
  // Grows the client geometry by the frame. A client rect at 150,200 sized 1000x700 gives a frame
  // at 148,176 sized 1004x726.
  static QRect FrameOf(const QWidget& AWindow) { return AWindow.geometry().marginsAdded(kFrame); }

  static constexpr QMargins kFrame{2, 24, 2, 2};
  std::unique_ptr<IInstalledFonts> previousFonts;
  std::unique_ptr<IScreenDpi> previousDpi;
  std::unique_ptr<IScreens> previousScreens;
  test::ServiceSwap<ITrayIconService, SetTrayIconService> traySwap{std::make_unique<TFakeTrayIconService>()};
  test::ServiceSwap<ITimerService, SetTimerService> timeSwap{std::make_unique<TFakeTimerService>()};
  test::ServiceSwap<IGlobalHotKeyService, SetGlobalHotKeyService> keySwap{
      std::make_unique<TFakeGlobalHotKeyService>()};
  test::ServiceSwap<IvrdvBrowserEngineFactory, SetBrowserEngineFactory> engines{
      std::make_unique<TvrdvFakeBrowserEngineFactory>()};
  test::ServiceSwap<ISleepPump, SetSleepPump> pump{std::make_unique<TFakeSleepPump>()};
  std::unique_ptr<TModuleShared> module;
};

// The look of one scale: the screen's resolution and the system font's size.
class ProgramWindowsTest : public ProgramWindowsFixture, public ::testing::WithParamInterface<TWindowScale> {
 protected:
  ProgramWindowsTest() : ProgramWindowsFixture(GetParam().PixelsPerInch, GetParam().FontSize) {}
};

// A window that is not open is opened once only to learn its options.ini section, freed, and then
// reopened with a remembered 60x40 size. The open main window is shrunk to 1x1 instead. Either way
// it must settle at exactly its minimum size with no text cut on any page.
TEST_P(ProgramWindowsTest, EveryWindowOpensAtLeastAtTheSizeThatShowsItsTextsWhole) {
  for (const String& name : module->FormNames()) {
    SCOPED_TRACE(ToQ(name).toStdString());
    TvrFormGenericStruct* form = module->Form(name);
    if (!form) {
      // Opened once to learn its section in options.ini, then again over a remembered size that is
      // smaller than any window can show.
      module->CreateFormNormal(name, false, false);
      form = module->Form(name);
      ASSERT_NE(form, nullptr);
      const String section = FromQ(form->objectName());
      FreeForm(form);
      ScratchDir::Write(OptionsIni(),
                        "[" + ToQ(section).toStdString() +
                            "]\r\nWindowState=0\r\nLeft=40\r\nTop=60\r\nWidth=60\r\nHeight=40\r\n");
      module->CreateFormNormal(name, false, false);
      form = module->Form(name);
      ASSERT_NE(form, nullptr);
      form->show();
    } else {
      form->resize(1, 1);
    }
    QApplication::processEvents();
    EXPECT_EQ(form->size(), form->minimumSize());
    EXPECT_EQ(CutTextsOnEveryPage(*form), std::vector<std::string>{});
    // The main window stays open, since the fixture frees it.
    if (name != kFormFront) FreeForm(form);
  }
}

// The second scale doubles both the resolution and the font size of the first.
INSTANTIATE_TEST_SUITE_P(Scales, ProgramWindowsTest,
                         ::testing::Values(TWindowScale{"One", 96, 9}, TWindowScale{"Two", 192, 18}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Label); });

class DialogPlacementTest : public ProgramWindowsFixture {
 protected:
  DialogPlacementTest() : ProgramWindowsFixture(96, 9) {}
};

// Each dialog must open centred over the main window's frame, as a Qt::Dialog transient for it.
// Once moved, it must reopen where it was left, still with the same owner.
TEST_F(DialogPlacementTest, DialogsOpenOverTheMainWindowAsItsOwnUnlessTheyRememberAPlace) {
  QWidget* front = module->Form(kFormFront);
  ASSERT_NE(front, nullptr);
  ASSERT_TRUE(front->isVisible());
  // Well away from the middle of the screen.
  front->setGeometry(QRect(150, 200, 1000, 700));
  // Remembered placement below depends on this option being on.
  ASSERT_TRUE(module->ProgramOptions().SaveWindowsSetup());
  for (StringView name : {kFormProgramOptions, kFormProjectOptions, kFormAbout, kFormCheckHelp,
                          kFormCheckUpdates, kFormTipOfDay}) {
    SCOPED_TRACE(ToQ(name).toStdString());
    module->CreateFormNormal(name, true, false);
    TvrFormGenericStruct* form = module->Form(name);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(FrameOf(*form).center(), FrameOf(*front).center());
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_EQ(form->windowHandle()->transientParent(), front->windowHandle());

    // Where the user put it, it opens again.
    const QRect remembered(1700, 650, form->width(), form->height());
    form->setGeometry(remembered);
    FreeForm(form);
    module->CreateFormNormal(name, true, false);
    form = module->Form(name);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->geometry(), remembered);
    EXPECT_EQ(form->windowHandle()->transientParent(), front->windowHandle());
    FreeForm(form);
  }
}

}  // namespace
}  // namespace hv
