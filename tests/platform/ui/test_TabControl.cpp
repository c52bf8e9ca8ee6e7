#include "platform/ui/TabControl.h"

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

}  // namespace
}  // namespace hv
