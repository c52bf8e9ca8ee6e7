/*
 * Tests how a key press becomes a hot key, both in HotKey_FromKeyPress and in the THotKeyEdit
 * field. A key pressed with neither Shift nor Alt gets Shift+Ctrl added, while modifier keys alone
 * and keys without a name give 0. The widget test places the field in a dialog with a default
 * button and sends it key events directly. It checks the shown text, the stored value, how often
 * OnChange runs, and that Return stays in the field instead of clicking the button.
 */
#include "platform/ui/HotKeyEdit.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace hv {
namespace {

// With no modifier, T becomes Shift+Ctrl+T, and a keypad key is treated the same, since the keypad
// flag is not a modifier. Shift or Alt alone keeps the key as pressed, so Shift+Q stays Shift+Q.
// Control, Shift, Alt and Meta keys, and VolumeUp even with Ctrl, give 0.
TEST(HotKeyEdit, APlainKeyGetsShiftCtrlAndModifiersAloneAreRefused) {
  const struct {
    const char* Label;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TShortCut Expected;
  } cases[] = {
      {"plain letter", Qt::Key_T, Qt::NoModifier, (Qt::SHIFT | Qt::CTRL | Qt::Key_T).toCombined()},
      {"plain function key", Qt::Key_F9, Qt::NoModifier, (Qt::SHIFT | Qt::CTRL | Qt::Key_F9).toCombined()},
      {"with Alt", Qt::Key_P, Qt::AltModifier, (Qt::ALT | Qt::Key_P).toCombined()},
      {"Shift alone is a modifier", Qt::Key_Q, Qt::ShiftModifier, (Qt::SHIFT | Qt::Key_Q).toCombined()},
      {"all three", Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
       (Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_Home).toCombined()},
      {"keypad flag does not count", Qt::Key_5, Qt::KeypadModifier,
       (Qt::SHIFT | Qt::CTRL | Qt::Key_5).toCombined()},
      {"Ctrl key alone", Qt::Key_Control, Qt::ControlModifier, 0},
      {"Shift key alone", Qt::Key_Shift, Qt::ShiftModifier, 0},
      {"Alt key with Ctrl held", Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier, 0},
      {"Meta key", Qt::Key_Meta, Qt::MetaModifier, 0},
      {"key without a name", Qt::Key_VolumeUp, Qt::ControlModifier, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(HotKey_FromKeyPress(c.Key, c.Modifiers), c.Expected) << c.Label;
}

TEST(HotKeyEdit, TypedCombinationsThroughTheWidget) {
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  // The layout parents the field and the button to the window, which deletes them.
  auto* field = new THotKeyEdit;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  // As the default button, OK would normally take Return. The field must keep Return for itself.
  ok->setDefault(true);
  layout->addWidget(field);
  layout->addWidget(ok);
  int okClicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
  int changes = 0;
  field->OnChange = [&](THotKeyEdit*) { ++changes; };
  // SetHotKey from code does not run OnChange, so the change count stays 0 here.
  field->SetHotKey((Qt::SHIFT | Qt::CTRL | Qt::Key_T).toCombined());
  EXPECT_EQ(field->text(), QStringLiteral("Shift+Ctrl+T"));
  window.show();
  QApplication::setActiveWindow(&window);
  field->setFocus();

  // sendEvent delivers both events at once, without the event loop.
  auto press = [&](int AKey, Qt::KeyboardModifiers AModifiers) {
    QKeyEvent down(QEvent::KeyPress, AKey, AModifiers);
    QApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, AKey, AModifiers);
    QApplication::sendEvent(field, &up);
  };
  // Holding Ctrl and Alt without a key changes nothing.
  press(Qt::Key_Control, Qt::ControlModifier);
  press(Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(field->HotKey(), Qt::SHIFT | Qt::CTRL | Qt::Key_T);
  EXPECT_EQ(changes, 0);
  press(Qt::Key_K, Qt::NoModifier);
  EXPECT_EQ(field->HotKey(), Qt::SHIFT | Qt::CTRL | Qt::Key_K);
  EXPECT_EQ(field->text(), QStringLiteral("Shift+Ctrl+K"));
  press(Qt::Key_F5, Qt::AltModifier);
  EXPECT_EQ(field->text(), QStringLiteral("Alt+F5"));
  // Only K and Alt+F5 count as changes. The presses of modifier keys alone made none.
  EXPECT_EQ(changes, 2);
  // Enter is a combination here, not the window's default button.
  press(Qt::Key_Return, Qt::NoModifier);
  // Return without modifiers gets Shift+Ctrl like any plain key and is shown as Enter. okClicks
  // stays 0 because the field consumed it.
  EXPECT_EQ(field->text(), QStringLiteral("Shift+Ctrl+Enter"));
  EXPECT_EQ(okClicks, 0);

  field->SetHotKey(0);
  // 0 is shown as "None".
  EXPECT_EQ(field->text(), QStringLiteral("None"));
}

}  // namespace
}  // namespace hv
