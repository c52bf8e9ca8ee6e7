#include "gui/controls/CvrDynamicHelp.h"

#include "gui/controls/CvrMemo.h"
#include "gui/controls/UvrControls.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace hv {
namespace {

// A window with two explained edits, a spin box (its inner edit takes the focus) and one edit
// without help; the pane asks the window for the texts.
struct HelpWindow {
  HelpWindow() {
    auto* layout = new QHBoxLayout(&window);
    for (QWidget* w :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(spin),
          static_cast<QWidget*>(plain), static_cast<QWidget*>(help)})
      layout->addWidget(w);
    help->SetHeadingText(u"Dynamic help");
    help->SetHelpKey(first, u"First");
    help->SetHelpKey(second, u"Second");
    help->SetHelpKey(spin, u"Order");
    help->OnHelpText = [](const String& AKey) {
      return AKey.empty() ? String(u"No help.") : u"Text of " + AKey;
    };
    window.show();
    QApplication::setActiveWindow(&window);
  }
  QWidget window;
  QLineEdit* first = new QLineEdit(&window);
  QLineEdit* second = new QLineEdit(&window);
  QSpinBox* spin = new QSpinBox(&window);
  QLineEdit* plain = new QLineEdit(&window);
  TvrDynamicHelp* help = new TvrDynamicHelp(&window);
};

TEST(DynamicHelp, TheMemoFollowsTheFocusedControl) {
  HelpWindow w;
  EXPECT_TRUE(w.help->Memo()->isReadOnly());
  EXPECT_EQ(w.help->Heading()->Caption(), u"Dynamic help");
  w.first->setFocus();
  EXPECT_EQ(w.help->Memo()->Text(), u"Text of First");
  // Tabbing moves the focus as a person would, and the text follows.
  QTest::keyClick(w.first, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w.second);
  EXPECT_EQ(w.help->Memo()->Text(), u"Text of Second");
  w.spin->setFocus();
  EXPECT_EQ(w.help->HelpKeyOf(QApplication::focusWidget()), u"Order");
  EXPECT_EQ(w.help->Memo()->Text(), u"Text of Order");
  w.plain->setFocus();
  EXPECT_EQ(w.help->Memo()->Text(), u"No help.");
}

TEST(DynamicHelp, FocusInAnotherWindowLeavesTheTextAndAKeyCanBeChanged) {
  HelpWindow w;
  w.second->setFocus();
  QWidget other;
  QLineEdit elsewhere(&other);
  other.show();
  QApplication::setActiveWindow(&other);
  elsewhere.setFocus();
  EXPECT_EQ(w.help->Memo()->Text(), u"Text of Second");
  w.help->SetHelpKey(w.second, u"Changed");
  EXPECT_EQ(w.help->HelpKeyOf(w.second), u"Changed");
  // A control that is gone is forgotten, not read.
  delete w.first;
  EXPECT_EQ(w.help->HelpKeyOf(w.plain), u"");
}

}  // namespace
}  // namespace hv
