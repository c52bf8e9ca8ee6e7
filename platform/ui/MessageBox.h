#pragma once
// Message boxes as plain data, and the one replaceable service that shows them.
//
// A box is built from its type and button set (CreateMessageBox): caption and icon by type,
// buttons in their fixed order, the button that Enter presses and the one that Escape presses.
// Callers may change the texts (translation) and hand the box to the presenter, which shows it
// modally and answers the modal result of the button pressed; closing a box by its window frame
// answers mrCancel. The program shows boxes with Qt; tests install a fake that records each box
// and answers it as told.

#include "platform/rtl/RtlTypes.h"

#include <QDialog>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QFont;
class QPushButton;

namespace hv {

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons; a set of them has bit b for button b, which is also their order from left to right.
enum TMsgDlgBtn : uint8_t {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
};
inline constexpr int kMsgDlgBtnCount = mbHelp + 1;
using TMsgDlgButtons = uint16_t;

constexpr TMsgDlgButtons MsgDlgButtonBit(TMsgDlgBtn AButton) { return TMsgDlgButtons(1u << AButton); }

// The button sets the program asks with.
inline constexpr TMsgDlgButtons mbsOK = 4;
inline constexpr TMsgDlgButtons mbsYesNo = 3;
inline constexpr TMsgDlgButtons mbsYesNoCancel = 11;
inline constexpr TMsgDlgButtons mbsOKCancel = 12;
inline constexpr TMsgDlgButtons mbsYesNoCancelAll = 139;
inline constexpr TMsgDlgButtons mbsYesNoNoToAllYesToAll = 771;
inline constexpr TMsgDlgButtons mbsYesNoCancelNoToAllYesToAll = 779;

// Modal results.
inline constexpr Integer mrNone = 0;
inline constexpr Integer mrOk = 1;
inline constexpr Integer mrCancel = 2;
inline constexpr Integer mrAbort = 3;
inline constexpr Integer mrRetry = 4;
inline constexpr Integer mrIgnore = 5;
inline constexpr Integer mrYes = 6;
inline constexpr Integer mrNo = 7;
inline constexpr Integer mrAll = 12;
inline constexpr Integer mrNoToAll = 13;
inline constexpr Integer mrYesToAll = 14;

// The untranslated texts: "Warning", "Error", "Information", "Confirm" (a custom box: empty,
// shown as the application's name) and "&Yes", "&No", "OK", "Cancel", ... ("&" marks the
// accelerator).
String MsgDlgTypeCaption(TMsgDlgType AType);
String MsgDlgButtonCaption(TMsgDlgBtn AButton);
// mrNone for Help, which shows help and does not close the box.
Integer MsgDlgButtonResult(TMsgDlgBtn AButton);

struct TMessageBoxButton {
  TMsgDlgBtn Kind = mbOK;
  String Caption;
  Integer ModalResult = mrNone;
};

struct TMessageBox {
  String Caption;
  String Text;
  TMsgDlgType Kind = mtCustom;
  std::vector<TMessageBoxButton> Buttons;  // left to right
  Integer DefaultButton = -1;              // index into Buttons pressed by Enter; -1: none
  Integer EscapeButton = -1;               // index into Buttons pressed by Escape; -1: none
  Integer HelpContext = 0;

  // The answer when Escape is pressed: the escape button's result, else that of closing the box.
  Integer EscapeResult() const;
  Integer DefaultResult() const;
};

// The box with the type's caption and icon and the buttons of the set in their fixed order.
// Enter presses OK when present, else Yes, else Retry; Escape presses Cancel when present, else
// No, else OK. Bits above the last button are ignored.
TMessageBox CreateMessageBox(const String& AText, TMsgDlgType AType, TMsgDlgButtons AButtons,
                             Integer AHelpCtx);
// Makes AButton the one Enter presses, when the box has it; otherwise the box stays as it is.
void MessageBox_SetDefaultButton(TMessageBox& ABox, TMsgDlgBtn AButton);

class IMessageBoxPresenter {
 public:
  virtual ~IMessageBoxPresenter() = default;
  // Shows the box modally; answers the modal result (mrCancel when it is closed by its frame).
  virtual Integer Show(const TMessageBox& ABox) = 0;
};

IMessageBoxPresenter& MessageBoxPresenter();
// Installs `APresenter` (nullptr restores the Qt presenter); answers the previous one.
std::unique_ptr<IMessageBoxPresenter> SetMessageBoxPresenter(
    std::unique_ptr<IMessageBoxPresenter> APresenter);

// How wide the text of a box is laid out: as wide as its longest line, but at most
// kMessageBoxLineChars average characters (longer lines are hard to read) and two thirds of the
// screen's width; a longer text wraps.
inline constexpr int kMessageBoxLineChars = 90;
int MessageBox_TextWidth(const QString& AText, const QFont& AFont, int AScreenWidth);
// The width a window titled ATitle needs for the title bar to show the title whole: the title in
// the title bar's font (bold, as window managers tend to draw it) and room for the window's icon,
// its buttons and the bar's ends, kMessageBoxTitleBarButtons title bar heights.
inline constexpr int kMessageBoxTitleBarButtons = 5;
int MessageBox_TitleWidth(const QString& ATitle, const QWidget& ABox);

// Shows boxes as Qt dialogs centred on the screen, as wide as their texts and titles need.
class TQtMessageBoxPresenter : public IMessageBoxPresenter {
 public:
  Integer Show(const TMessageBox& ABox) override;
};

// The dialog the Qt presenter shows: icon and text above one row of buttons in the box's order.
class TMessageBoxDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TMessageBoxDialog(const TMessageBox& ABox, QWidget* AParent = nullptr);
  ~TMessageBoxDialog() override;

  // The buttons in the box's order.
  const std::vector<QPushButton*>& Buttons() const { return FButtons; }

 public slots:
  // Closing by the frame or by Escape without an escape button.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  // Places the dialog in the middle of its screen's available area once its size is known.
  void showEvent(QShowEvent* AEvent) override;

 private:
  std::vector<QPushButton*> FButtons;
  QPushButton* FEscapeButton = nullptr;
};

// What a test does with the next box.
struct TMessageBoxAnswer {
  enum Kind : uint8_t { Press, Enter, Escape, Close };
  Kind Action = Close;
  TMsgDlgBtn Button = mbOK;  // for Press

  static TMessageBoxAnswer PressButton(TMsgDlgBtn AButton) { return {Press, AButton}; }
  static TMessageBoxAnswer PressEnter() { return {Enter, mbOK}; }
  static TMessageBoxAnswer PressEscape() { return {Escape, mbOK}; }
  static TMessageBoxAnswer CloseBox() { return {Close, mbOK}; }
};

// Records every box and answers the queued actions in order; without one queued, a box is closed.
// Pressing a button the box does not have is a test error and answers mrNone.
class TFakeMessageBoxPresenter : public IMessageBoxPresenter {
 public:
  Integer Show(const TMessageBox& ABox) override;

  void Queue(TMessageBoxAnswer AAnswer) { FAnswers.push_back(AAnswer); }
  const std::vector<TMessageBox>& Shown() const { return FShown; }

 private:
  std::deque<TMessageBoxAnswer> FAnswers;
  std::vector<TMessageBox> FShown;
};

// Installs a fake presenter for the scope and restores the previous one afterwards.
class TFakeMessageBoxScope {
 public:
  TFakeMessageBoxScope();
  ~TFakeMessageBoxScope();
  TFakeMessageBoxScope(const TFakeMessageBoxScope&) = delete;
  TFakeMessageBoxScope& operator=(const TFakeMessageBoxScope&) = delete;

  TFakeMessageBoxPresenter& Fake() { return *FFake; }

 private:
  TFakeMessageBoxPresenter* FFake;
  std::unique_ptr<IMessageBoxPresenter> FPrevious;
};

}  // namespace hv
