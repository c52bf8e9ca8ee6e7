/*
 * Exercises helpers that add keyboard and layout behaviour to Qt widgets: switching tab pages by
 * keys, placing a panel's children in columns, sizing tool bar buttons for a given screen DPI, and
 * painting strips on a TvrPanel. Each test builds real widgets, calls one helper and checks the
 * resulting page indices, geometry, styles or pixels.
 */
#include "gui/controls/UvrComponents.h"

#include "gui/controls/UvrControls.h"
#include "platform/ui/ScreenDpi.h"
#include "tests/support/ServiceSwap.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// The page keys go round from the last page to the first and back, past pages that are disabled
// or hidden, also from a control outside the pages and from a time field, which uses Ctrl+Tab.
TEST(PageKeys, GoRoundPastDisabledAndHiddenPagesFromAnyControlOfTheWindow) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* pages = new QTabWidget(&window);
  // The key handling is installed before any tab exists, so it must also cover pages added
  // afterwards.
  PageControl_SwitchPagesByKeys(*pages);
  for (const char* name : {"a", "b", "c", "d", "e"})
    pages->addTab(new QLabel(QString::fromLatin1(name)), name);
  // One time field sits on page 0 and another outside the tab widget, and both must pass the page
  // keys on.
  auto* time = new QTimeEdit(pages->widget(0));
  auto* outside = new QTimeEdit(&window);
  layout->addWidget(pages);
  layout->addWidget(outside);
  // With page 1 disabled and page 3 hidden, only pages 0, 2 and 4 can be reached, so each key
  // cycles through those three and wraps.
  pages->setTabEnabled(1, false);
  pages->setTabVisible(3, false);
  window.show();
  QApplication::setActiveWindow(&window);
  const struct {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    std::vector<int> Pages;  // from page 0, one key after the other
  } cases[] = {
      {Qt::Key_Tab, Qt::ControlModifier, {2, 4, 0, 2}},
      {Qt::Key_PageDown, Qt::ControlModifier, {2, 4, 0}},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, {4, 2, 0}},
      {Qt::Key_PageUp, Qt::ControlModifier, {4, 2, 0, 4}},
  };
  for (const auto& c : cases) {
    for (QWidget* keys : {static_cast<QWidget*>(time), static_cast<QWidget*>(outside)}) {
      pages->setCurrentIndex(0);
      keys->setFocus();
      std::vector<int> shown;
      for (size_t i = 0; i < c.Pages.size(); ++i) {
        // The key goes to whichever widget has focus, falling back to the window, as a real
        // keypress would.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key(c.Key),
                        c.Modifiers);
        shown.push_back(pages->currentIndex());
      }
      EXPECT_EQ(shown, c.Pages)
          << QKeySequence(QKeyCombination(c.Modifiers, Qt::Key(c.Key))).toString().toStdString();
    }
  }
}

TEST(ArrangeSideBySide, EqualColumnsFromTheMarginsVisibleOnesOnly) {
  QWidget panel;
  panel.resize(400, 100);
  QWidget* a = new QWidget(&panel);
  QWidget* b = new QWidget(&panel);
  QWidget* c = new QWidget(&panel);
  // For a panel 400 wide with margins of 8 and a gap of 4, (400 − 8 − 8 − 2·4) / 3 = 125.33, cut
  // to 125. The columns then start at 9, 9+125+4 = 138 and 267.
  Panel_ArrangeControlsSideBySide(panel, 8, 8, nullptr, true, 4);
  EXPECT_EQ(a->geometry().left(), 9);
  EXPECT_EQ(b->geometry().left(), 138);
  EXPECT_EQ(c->geometry().left(), 267);
  EXPECT_EQ(c->width(), 125);

  b->hide();
  // Hidden b takes no column, so the two visible controls get (384 − 4) / 2 = 190 each.
  Panel_ArrangeControlsSideBySide(panel, 8, 8, nullptr, true, 4);
  EXPECT_EQ(c->geometry().left(), 9 + 190 + 4);
  EXPECT_EQ(c->width(), 190);

  // Columns given by the caller: both controls of a column share its place.
  const TvrDynControlsArray2D columns{{a, b}, {c}};
  // With zero margins and no gap, the two given columns are 400 / 2 = 200 wide. b shares the first
  // column with a, and c starts at 201.
  Panel_ArrangeControlsSideBySide(panel, 0, 0, &columns, false, 0);
  EXPECT_EQ(b->geometry(), QRect(1, b->y(), 200, b->height()));
  EXPECT_EQ(c->geometry().left(), 201);
}

TEST(ToolBarSetup, ScalesTheBarAndPlainButtonsAndKeepsListedTextButtons) {
  test::ServiceSwap<IScreenDpi, SetScreenDpi> dpi{std::make_unique<TFixedScreenDpi>(144)};
  QToolBar bar;
  QAction* save = bar.addAction(QStringLiteral("Save"));
  QAction* help = bar.addAction(QStringLiteral("Help"));
  auto* helpButton = qobject_cast<QToolButton*>(bar.widgetForAction(help));
  helpButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // At DPI 144 the expected sizes scale by 1.5: 24 and 22 give the 36×33 button minimum, and 27
  // gives a bar height of 40.5. Help is listed, so it keeps its text-beside-icon style while Save
  // becomes icon-only.
  ToolBar_SetupButtons(bar, 27, true, 24, 22, {help}, true);
  auto* saveButton = qobject_cast<QToolButton*>(bar.widgetForAction(save));
  EXPECT_EQ(saveButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(saveButton->minimumSize(), QSize(36, 33));
  EXPECT_EQ(helpButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  EXPECT_EQ(bar.minimumHeight(), 41);  // 40.5 rounded
}

TEST(PanelStrips, HeadingPaintsTheHighlightGradientInsideTheBorder) {
  TvrPanel panel;
  panel.resize(100, 20);
  panel.OnPaint = [](TvrPanel* p) { Panel_PaintHeading(*p, u"", true, true); };
  const QImage img = panel.grab().toImage();
  const QColor highlight = panel.palette().color(QPalette::Active, QPalette::Highlight);
  // x = 1 and x = 98 lie just inside the one-pixel border. The gradient must start at the
  // highlight colour and end clearly lighter.
  const QColor start = img.pixelColor(1, 10), end = img.pixelColor(98, 10);
  EXPECT_NEAR(start.red(), highlight.red(), 3);
  EXPECT_NEAR(start.blue(), highlight.blue(), 3);
  EXPECT_GT(end.lightness(), start.lightness() + 20);

  panel.OnPaint = [](TvrPanel* p) { Panel_PaintInfo(*p, u"Info"); };
  // The info strip fills its inside with the tooltip base colour.
  EXPECT_EQ(panel.grab().toImage().pixel(1, 1), panel.palette().toolTipBase().color().rgb());
}

}  // namespace
}  // namespace hv
