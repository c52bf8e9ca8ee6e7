#include "platform/ui/TabControl.h"

#include "tests/support/MouseInput.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace hv {
namespace {

struct Recorder {
  std::vector<int> changingSeen;  // TabIndex while OnChanging runs
  int changes = 0;
  bool allow = true;
  void Attach(TTabControl& tabs) {
    tabs.OnChanging = [this, &tabs](QObject*, bool& AllowChange) {
      changingSeen.push_back(tabs.TabIndex());
      AllowChange = allow;
    };
    tabs.OnChange = [this](QObject*) { ++changes; };
  }
};

TEST(TabControl, HandlerRefusesOrAllowsAChangeAndCodeChangesRaiseNothing) {
  TTabControl tabs;
  Recorder rec;
  rec.Attach(tabs);
  tabs.addTab(QStringLiteral("a"));
  tabs.addTab(QStringLiteral("b"));
  tabs.addTab(QStringLiteral("c"));
  EXPECT_EQ(tabs.TabIndex(), 0);
  EXPECT_EQ(rec.changes, 0);  // the first tab becomes current without a choice

  rec.allow = false;
  tabs.setCurrentIndex(2);  // what a click does
  EXPECT_EQ(tabs.currentIndex(), 0);
  EXPECT_EQ(tabs.TabIndex(), 0);
  EXPECT_EQ(rec.changes, 0);

  rec.allow = true;
  EXPECT_TRUE(tabs.SelectTab(1, nullptr));
  EXPECT_EQ(tabs.currentIndex(), 1);
  EXPECT_EQ(rec.changes, 1);
  EXPECT_EQ(rec.changingSeen, (std::vector<int>{0, 0}));  // the old tab while asked

  tabs.SetTabIndex(2);
  EXPECT_EQ(tabs.currentIndex(), 2);
  EXPECT_EQ(rec.changingSeen.size(), 2u);
  EXPECT_EQ(rec.changes, 1);

  EXPECT_FALSE(tabs.SelectTab(5, nullptr));
  tabs.removeTab(2);  // the current tab goes: Qt moves on without asking
  EXPECT_EQ(tabs.TabIndex(), tabs.currentIndex());
  EXPECT_EQ(rec.changingSeen.size(), 2u);
}

TEST(TabControl, AHandlerThatRaisesKeepsTheTabAndLeavesNoSenderBehind) {
  TTabControl tabs;
  tabs.addTab(QStringLiteral("a"));
  tabs.addTab(QStringLiteral("b"));
  tabs.addTab(QStringLiteral("c"));
  QObject owner;
  bool fail = true;
  std::vector<QObject*> senders;
  tabs.OnChanging = [&](QObject*, bool&) {
    if (fail) throw std::runtime_error("refused");
  };
  tabs.OnChange = [&](QObject* ASender) { senders.push_back(ASender); };

  EXPECT_THROW(tabs.SelectTab(1, &owner), std::runtime_error);
  EXPECT_EQ(tabs.TabIndex(), 0);
  EXPECT_EQ(tabs.currentIndex(), 0);  // the bar shows the tab that stayed current

  fail = false;
  tabs.setCurrentIndex(2);  // a click afterwards comes from the bar itself
  EXPECT_EQ(senders, (std::vector<QObject*>{&tabs}));
}

// Four tabs of which the first stays in place, as the main window's overview tab does; drops
// record (from, to).
class TabDrag : public ::testing::Test {
 protected:
  TabDrag() {
    for (const char* caption : {"Overview", "one", "two", "three"}) tabs.addTab(QString::fromLatin1(caption));
    tabs.resize(tabs.sizeHint());
    tabs.show();
    tabs.OnTabDragStart = [](Integer AIndex) { return AIndex >= 1; };
    tabs.OnTabDragOver = [](Integer, Integer ATo) { return ATo >= 1; };
    tabs.OnTabDragDrop = [this](Integer AFrom, Integer ATo) { drops.emplace_back(AFrom, ATo); };
  }
  QPoint Centre(int AIndex) const { return tabs.tabRect(AIndex).center(); }
  // Press on one tab, move to another in steps, release there.
  void Drag(int AFrom, int ATo) { test::MouseDrag(&tabs, Centre(AFrom), Centre(ATo)); }
  void Mouse(QEvent::Type AType, QPoint APos, Qt::MouseButtons AHeld) {
    test::SendMouse(&tabs, AType, APos, AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AHeld);
  }

  TTabControl tabs;
  std::vector<std::pair<Integer, Integer>> drops;
};

TEST_F(TabDrag, ATabDroppedOnAnotherFileTabMovesAndTheFirstTabNeitherMovesNorTakesADrop) {
  Drag(3, 1);
  EXPECT_EQ(drops, (std::vector<std::pair<Integer, Integer>>{{3, 1}}));
  EXPECT_EQ(tabs.DraggedIndex(), -1);
  EXPECT_FALSE(tabs.Dragging());

  Drag(2, 0);  // onto the first tab: refused
  Drag(0, 2);  // from the first tab: no drag starts
  Drag(2, 2);  // onto itself
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(TabDrag, APressWithinTheDragDistanceOrEscapeDropsNothing) {
  Mouse(QEvent::MouseButtonPress, Centre(1), Qt::LeftButton);
  EXPECT_EQ(tabs.DraggedIndex(), 1);
  EXPECT_FALSE(tabs.Dragging());
  Mouse(QEvent::MouseMove, Centre(1) + QPoint(1, 0), Qt::LeftButton);
  EXPECT_FALSE(tabs.Dragging());
  Mouse(QEvent::MouseButtonRelease, Centre(1) + QPoint(1, 0), Qt::NoButton);
  EXPECT_EQ(tabs.DraggedIndex(), -1);

  Mouse(QEvent::MouseButtonPress, Centre(3), Qt::LeftButton);
  Mouse(QEvent::MouseMove, Centre(2), Qt::LeftButton);
  EXPECT_TRUE(tabs.Dragging());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&tabs, &escape);
  EXPECT_FALSE(tabs.Dragging());
  Mouse(QEvent::MouseButtonRelease, Centre(1), Qt::NoButton);
  EXPECT_TRUE(drops.empty());
}

// A click is told once the change it asked for has run (or was refused), for the current tab too;
// a drag and a press released over another tab are no clicks.
TEST_F(TabDrag, AClickOnATabIsToldAfterItsChangeAndADragIsNoClick) {
  std::vector<std::pair<Integer, Integer>> clicks;  // (clicked tab, TabIndex then)
  tabs.OnTabClick = [this, &clicks](Integer AIndex) { clicks.emplace_back(AIndex, tabs.TabIndex()); };
  bool allow = true;
  tabs.OnChanging = [&allow](QObject*, bool& AllowChange) { AllowChange = allow; };
  const auto click = [this](int AIndex) {
    Mouse(QEvent::MouseButtonPress, Centre(AIndex), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Centre(AIndex), Qt::NoButton);
  };
  click(2);
  click(2);
  click(0);
  allow = false;
  click(3);
  EXPECT_EQ(clicks, (std::vector<std::pair<Integer, Integer>>{{2, 2}, {2, 2}, {0, 0}, {3, 0}}));

  clicks.clear();
  allow = true;
  Drag(3, 1);
  Mouse(QEvent::MouseButtonPress, Centre(0), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Centre(1), Qt::NoButton);
  test::SendMouse(&tabs, QEvent::MouseButtonPress, Centre(2), Qt::RightButton, Qt::RightButton);
  test::SendMouse(&tabs, QEvent::MouseButtonRelease, Centre(2), Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(drops.size(), 1u);
}

}  // namespace
}  // namespace hv
