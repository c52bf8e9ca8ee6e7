#pragma once
// The comment editor: a small modal window with a rich edit and OK / Cancel that stays on top and
// closes when it loses activation. Escape anywhere in it cancels, which also puts the start text
// back into the editor. The caller shows it modally and reads EditorText() after OK.

#include "gui/controls/UvrRichEdit.h"
#include "platform/rtl/RtlTypes.h"

#include <QDialog>

class QPushButton;

namespace hv {

class TvrStrEditorDialog : public QDialog {
  Q_OBJECT

 public:
  // With ALeft and ATop both other than -1 the window is placed there, else centred on the main
  // window (AOwner's window, or the active one). The start text's line breaks become CR LF.
  TvrStrEditorDialog(QWidget* AOwner, Integer ALeft, Integer ATop, const String& ATitle, const String& AOK,
                     const String& ACancel, const String& AEditorStr, const QFont& AFont);
  ~TvrStrEditorDialog() override;

  TvrRichEdit* memEditor() const { return FEditor; }
  QPushButton* btnOK() const { return FOK; }
  QPushButton* btnCancel() const { return FCancel; }
  const String& StartStr() const { return FStartStr; }
  // The editor's text with CR LF line breaks.
  String EditorText() const;

 public slots:
  // Cancel: the start text goes back into the editor before the window closes.
  void reject() override;
  void done(int AResult) override;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  bool event(QEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;

 private:
  String FStartStr;
  bool FPlaceCentred = true;
  bool FAnswered = false;  // OK or Cancel (or a lost activation) has closed the window shown last
  TvrRichEdit* FEditor = nullptr;
  QPushButton* FOK = nullptr;
  QPushButton* FCancel = nullptr;
};

}  // namespace hv
