/*
 * Turns key presses into shortcut values and shows them in a read-only line edit that keeps every
 * key except Tab and Backtab for itself.
 */
#include "platform/ui/HotKeyEdit.h"

#include "platform/ui/QtText.h"

#include <QKeyEvent>

namespace hv {

TShortCut HotKey_FromKeyPress(int AKey, Qt::KeyboardModifiers AModifiers) {
  switch (AKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_unknown:
      return 0;
    default:
      break;
  }
  // Meta is dropped, and a key without modifiers gets the default: T alone becomes Shift+Ctrl+T.
  Qt::KeyboardModifiers mods = AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (!mods) mods = Qt::ShiftModifier | Qt::ControlModifier;
  const TShortCut combined = QKeyCombination(mods, Qt::Key(AKey)).toCombined();
  // A combination that ShortCutToText gives no text for is refused as 0.
  return ShortCutToText(combined).empty() ? 0 : combined;
}

THotKeyEdit::THotKeyEdit(QWidget* AParent) : QLineEdit(AParent) {
  // The text only shows the combination; typing never edits it.
  setReadOnly(true);
  setContextMenuPolicy(Qt::NoContextMenu);
  SetHotKey(0);
}

void THotKeyEdit::SetHotKey(TShortCut AValue) {
  FHotKey = AValue;
  const String text = ShortCutToText(AValue);
  // Any value with no text, 0 included, shows as "None".
  setText(text.empty() ? QStringLiteral("None") : ToQ(text));
}

bool THotKeyEdit::event(QEvent* AEvent) {
  // Shortcuts of the window (its default button, its menu keys) must not take a combination
  // meant for the field.
  if (AEvent->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    // Tab and Backtab are left to the normal handling, so focus can still move out of the field.
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
      AEvent->accept();
      return true;
    }
  }
  return QLineEdit::event(AEvent);
}

void THotKeyEdit::keyPressEvent(QKeyEvent* AEvent) {
  const TShortCut hotKey = HotKey_FromKeyPress(AEvent->key(), AEvent->modifiers());
  AEvent->accept();
  // Refused or unchanged combinations are still consumed but raise no OnChange.
  if (!hotKey || hotKey == FHotKey) return;
  SetHotKey(hotKey);
  if (OnChange) OnChange(this);
}

}  // namespace hv
