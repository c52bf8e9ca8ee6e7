#pragma once
// The string grid's cell editor: a text field laid over the current cell, with an optional button
// at its right end that either opens a pick list or calls the owner (the ellipsis style).
//
// The text field is rebuilt by RecreateWnd whenever its kind changes: a one-line field, or a
// wrapping multi-line field when WantMultiLine() says so.

#include "platform/rtl/RtlTypes.h"
#include "platform/ui/StringGrid.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace hv {

class TInplaceEdit : public QWidget {
  Q_OBJECT

 public:
  explicit TInplaceEdit(TStringGrid* AGrid);
  ~TInplaceEdit() override;

  TStringGrid* Grid() const { return FGrid; }

  String Text() const;
  void SetText(const String& AText);
  void SelectAll();

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  Char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(Char AValue);

  TEditStyle EditStyle() const { return FEditStyle; }
  void SetEditStyle(TEditStyle AValue);
  // Items of the pick list (the drop-down list of the pick-list style).
  QStringList PickListItems() const { return FPickItems; }
  void SetPickListItems(const QStringList& AItems) { FPickItems = AItems; }
  // Rows the pick list shows when it drops down.
  int DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(int AValue) { FDropDownRows = AValue; }
  bool ListVisible() const;
  // Height of one pick-list row.
  int ItemHeight() const;
  // Called by the ellipsis button.
  std::function<void(QObject* Sender)> OnEditButtonClick;

  // Takes text and style from the grid's current cell.
  virtual void UpdateContents();
  // Opens the pick list (pick-list style) below the editor.
  virtual void DropDown();
  void CloseUp(bool AAccept);
  // Presses the button as a click would.
  void ClickButton();

  // Rebuilds the text field with the current kind, alignment, read-only state and mask.
  void RecreateWnd();

  // The cell the editor was last filled from.
  int EditCol() const { return FCol; }
  int EditRow() const { return FRow; }

 protected:
  virtual bool WantMultiLine() const { return false; }
  virtual Qt::Alignment TextAlignment() const { return Qt::AlignLeft; }

  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void TextChanged();
  void LayoutChildren();
  QWidget* Field() const;

  TStringGrid* FGrid;
  QLineEdit* FLine = nullptr;
  QPlainTextEdit* FMemo = nullptr;
  QToolButton* FButton = nullptr;
  QListWidget* FList = nullptr;
  QStringList FPickItems;
  TEditStyle FEditStyle = TEditStyle::esSimple;
  bool FReadOnly = false;
  Char FPasswordChar = 0;
  int FDropDownRows = 7;
  bool FSettingText = false;
  String FOriginalText;
  int FCol = -1;
  int FRow = -1;
};

}  // namespace hv
