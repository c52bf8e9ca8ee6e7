#pragma once
// The hot-key entry field: it shows a key combination as the program writes it ("Shift+Ctrl+T")
// and takes the next combination typed into it. A key typed without a modifier gets Shift+Ctrl,
// and modifiers pressed without a key change nothing, so the field always holds a combination a
// system-wide hot key can use. Tab and Shift+Tab still move the focus.

#include "platform/ui/ShortCut.h"

#include <QLineEdit>

#include <functional>

namespace hv {

// The combination a key press makes in the field: AKey with AModifiers (Shift, Ctrl and Alt
// count), Shift+Ctrl when none of them is held; 0 (refused) for a modifier key alone and for a
// key that has no name.
TShortCut HotKey_FromKeyPress(int AKey, Qt::KeyboardModifiers AModifiers);

class THotKeyEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit THotKeyEdit(QWidget* AParent = nullptr);

  TShortCut HotKey() const { return FHotKey; }
  void SetHotKey(TShortCut AValue);

  // After a typed combination changed the hot key.
  std::function<void(THotKeyEdit*)> OnChange;

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool event(QEvent* AEvent) override;

 private:
  TShortCut FHotKey = 0;
};

}  // namespace hv
