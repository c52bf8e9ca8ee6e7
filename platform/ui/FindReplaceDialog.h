#pragma once
// Modeless find and replace dialogs.
//
// The find dialog holds the text to find and the options Down, MatchCase and WholeWord; Find Next
// raises OnFind. The replace dialog adds the replace text; Find Next raises OnFind, Replace raises
// OnReplace with ReplaceAll off and Replace All raises it with ReplaceAll on (the flag stays as
// the last button left it). Both search downwards from the replace dialog. Closing either (Cancel,
// Escape or the frame) hides it and raises OnClose. Every caption can be translated.

#include "platform/rtl/RtlTypes.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGridLayout;
class QVBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hv {

struct TFindReplaceTexts {
  String FindCaption = u"Find";
  String ReplaceCaption = u"Replace";
  String FindWhat = u"Fi&nd what:";
  String ReplaceWith = u"Re&place with:";
  String MatchCase = u"Match &case";
  String WholeWord = u"Match &whole word only";
  String Direction = u"Direction";
  String Up = u"&Up";
  String Down = u"&Down";
  String FindNext = u"&Find Next";
  String Replace = u"&Replace";
  String ReplaceAll = u"Replace &All";
  String Cancel = u"Cancel";
};

class TFindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFindDialog(QWidget* AParent = nullptr);
  ~TFindDialog() override;

  String FindText() const;
  void SetFindText(const String& AValue);
  bool Down() const;
  void SetDown(bool AValue);
  bool MatchCase() const;
  void SetMatchCase(bool AValue);
  bool WholeWord() const;
  void SetWholeWord(bool AValue);
  // Only a replace dialog replaces; a find dialog answers false.
  virtual bool IsReplaceDialog() const { return false; }
  virtual String ReplaceText() const { return String(); }
  virtual bool ReplaceAll() const { return false; }

  virtual void SetTexts(const TFindReplaceTexts& ATexts);

  // Shows the dialog without blocking, or brings it to the front when it is shown.
  void Execute();
  // Hides it (raising OnClose when it was shown).
  void CloseDialog();

  // Find Next pressed (with a find text).
  std::function<void(TFindDialog& ASender)> OnFind;
  std::function<void(TFindDialog& ASender)> OnClose;

  QPushButton* FindNextButton() const { return FFindNext; }
  QPushButton* CancelButton() const { return FCancel; }

 public slots:
  void reject() override;

 protected:
  // The rows the replace dialog adds below the find text, and the buttons beside Find Next.
  QLineEdit* FFindEdit = nullptr;
  QLabel* FFindLabel = nullptr;
  QCheckBox* FMatchCase = nullptr;
  QCheckBox* FWholeWord = nullptr;
  QGroupBox* FDirection = nullptr;
  QRadioButton* FUp = nullptr;
  QRadioButton* FDown = nullptr;
  QPushButton* FFindNext = nullptr;
  QPushButton* FCancel = nullptr;
  QGridLayout* FFields = nullptr;
  QVBoxLayout* FButtons = nullptr;

 private:
  void UpdateButtons();
};

class TReplaceDialog : public TFindDialog {
  Q_OBJECT

 public:
  explicit TReplaceDialog(QWidget* AParent = nullptr);
  ~TReplaceDialog() override;

  bool IsReplaceDialog() const override { return true; }
  String ReplaceText() const override;
  void SetReplaceText(const String& AValue);
  bool ReplaceAll() const override { return FReplaceAll; }
  void SetReplaceAll(bool AValue) { FReplaceAll = AValue; }

  void SetTexts(const TFindReplaceTexts& ATexts) override;

  // Replace (ReplaceAll off) or Replace All (ReplaceAll on) pressed.
  std::function<void(TReplaceDialog& ASender)> OnReplace;

  QPushButton* ReplaceButton() const { return FReplace; }
  QPushButton* ReplaceAllButton() const { return FReplaceAllButton; }

 private:
  QLabel* FReplaceLabel = nullptr;
  QLineEdit* FReplaceEdit = nullptr;
  QPushButton* FReplace = nullptr;
  QPushButton* FReplaceAllButton = nullptr;
  bool FReplaceAll = false;
};

}  // namespace hv
