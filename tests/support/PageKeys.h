#pragma once
// The keys that switch the pages of a window's page control, and the controls of a page that
// they are pressed in, for the tests of the windows with pages.

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hv::test {

struct TPageKey {
  const char* Name;
  int Key;
  Qt::KeyboardModifiers Modifiers;
  int Step;  // +1 the next page, -1 the one before
};

// Shift+Tab arrives as Backtab, as the desktop sends it.
inline const TPageKey kPageKeys[] = {
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
    {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
    {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
};

// The controls of APage that Tab stops at while the page is shown.
inline std::vector<QWidget*> TabStops(QWidget& APage) {
  std::vector<QWidget*> stops;
  for (QWidget* w : APage.findChildren<QWidget*>())
    if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->isVisibleTo(&APage))
      stops.push_back(w);
  return stops;
}

// The page a key pressed on page APage of APages leads to.
inline int PageAfter(const QTabWidget& APages, int APage, const TPageKey& AKey) {
  return (APage + AKey.Step + APages.count()) % APages.count();
}

// Presses every page key in every control of every page of APages and in the controls AOutside
// the pages, each time from that page with the keys in that control; ACheck then looks at the
// result.
inline void PressPageKeysEverywhere(
    QTabWidget& APages, const std::vector<QWidget*>& AOutside,
    const std::function<void(int APage, QWidget* AControl, const TPageKey& AKey)>& ACheck) {
  for (int page = 0; page < APages.count(); ++page) {
    APages.setCurrentIndex(page);
    std::vector<QWidget*> controls = TabStops(*APages.widget(page));
    ASSERT_GE(controls.size(), 1u);
    controls.insert(controls.end(), AOutside.begin(), AOutside.end());
    for (QWidget* control : controls) {
      for (const TPageKey& key : kPageKeys) {
        SCOPED_TRACE(std::string(key.Name) + " in " + control->metaObject()->className() + " " +
                     control->objectName().toStdString() + " on page " + std::to_string(page));
        APages.setCurrentIndex(page);
        QApplication::setActiveWindow(APages.window());
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, Qt::Key(key.Key), key.Modifiers);
        ACheck(page, control, key);
      }
    }
  }
}

}  // namespace hv::test
