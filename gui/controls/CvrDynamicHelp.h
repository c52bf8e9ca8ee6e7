#pragma once
// The "Dynamic help" pane of the option dialogs: a heading painted as a caption above a read-only
// memo that shows the help text of the control that has the focus. The dialog names a help key
// for each control; the pane follows the application's focus and asks the dialog for the text of
// the key, so translations and template values stay with the dialog.

#include "platform/rtl/RtlTypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace hv {

class TvrMemo;
class TvrPanel;

class TvrDynamicHelp : public QWidget {
  Q_OBJECT

 public:
  explicit TvrDynamicHelp(QWidget* AParent = nullptr);
  ~TvrDynamicHelp() override;

  TvrPanel* Heading() const { return FHeading; }
  TvrMemo* Memo() const { return FMemo; }
  void SetHeadingText(const String& AText);

  // AControl's help key; a control inside it (the edit of a spin box) counts as the control.
  void SetHelpKey(QWidget* AControl, const String& AKey);
  // The key of the nearest registered control at or above AWidget; empty when none.
  String HelpKeyOf(const QWidget* AWidget) const;
  // Shows the text of AWidget's key (the empty key for a control without one).
  void ShowHelpFor(const QWidget* AWidget);

  // The text of a key; the empty key asks for the text shown when a control has no help.
  std::function<String(const String& AKey)> OnHelpText;

  QSize minimumSizeHint() const override;

 private:
  void FocusChanged(QWidget* AOld, QWidget* ANow);

  struct TEntry {
    QPointer<QWidget> Control;
    String Key;
  };
  TvrPanel* FHeading = nullptr;
  TvrMemo* FMemo = nullptr;
  std::vector<TEntry> FEntries;
};

}  // namespace hv
