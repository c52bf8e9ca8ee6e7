/*
 * Builds two modeless Qt dialogs: TFindDialog lays out the find field, the two option boxes, the
 * Up/Down group and the Find Next and Cancel buttons. TReplaceDialog reuses the protected widgets
 * and layouts to add a replace row and two more buttons. Button clicks become the std::function
 * callbacks OnFind, OnReplace and OnClose, each handed the dialog itself so the handler can read
 * the options back through the getters. The find text decides whether the action buttons are
 * enabled, and the captions come from a TFindReplaceTexts value passed to SetTexts.
 */
#include "platform/ui/FindReplaceDialog.h"

#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace hv {

namespace {

// Puts the controls one after the other in the Tab order, so that Tab follows the layout.
void ChainTabs(std::initializer_list<QWidget*> AControls) {
  QWidget* previous = nullptr;
  for (QWidget* control : AControls) {
    if (previous) QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

}  // namespace

// ---- TFindDialog ----

TFindDialog::TFindDialog(QWidget* AParent) : QDialog(AParent) {
  setModal(false);
  FFindLabel = new QLabel(this);
  FFindEdit = new QLineEdit(this);
  FFindLabel->setBuddy(FFindEdit);
  FMatchCase = new QCheckBox(this);
  FWholeWord = new QCheckBox(this);
  FDirection = new QGroupBox(this);
  FUp = new QRadioButton(FDirection);
  FDown = new QRadioButton(FDirection);
  // Down is the starting direction; the two radio buttons share FDirection as parent, so Qt keeps
  // them mutually exclusive.
  FDown->setChecked(true);
  auto* dirLayout = new QHBoxLayout(FDirection);
  dirLayout->addWidget(FUp);
  dirLayout->addWidget(FDown);

  FFindNext = new QPushButton(this);
  // As the default button, Find Next is pressed by Enter in the find field.
  FFindNext->setDefault(true);
  FCancel = new QPushButton(this);

  // Kept as a member so TReplaceDialog can put its row at grid row 1; FButtons likewise lets it
  // insert buttons between Find Next and Cancel.
  FFields = new QGridLayout;
  FFields->addWidget(FFindLabel, 0, 0);
  FFields->addWidget(FFindEdit, 0, 1);
  auto* options = new QVBoxLayout;
  options->addWidget(FWholeWord);
  options->addWidget(FMatchCase);
  auto* lower = new QHBoxLayout;
  lower->addLayout(options);
  lower->addWidget(FDirection);
  auto* left = new QVBoxLayout;
  left->addLayout(FFields);
  left->addLayout(lower);
  left->addStretch(1);
  FButtons = new QVBoxLayout;
  FButtons->addWidget(FFindNext);
  FButtons->addWidget(FCancel);
  FButtons->addStretch(1);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left, 1);
  top->addLayout(FButtons);

  ChainTabs({FFindEdit, FWholeWord, FMatchCase, FUp, FDown, FFindNext, FCancel});

  connect(FFindEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(FFindNext, &QPushButton::clicked, this, [this] {
    // Checked here as well as through the enabled state, so OnFind is raised only with a non-empty
    // find text.
    if (OnFind && !FindText().empty()) OnFind(*this);
  });
  connect(FCancel, &QPushButton::clicked, this, &TFindDialog::reject);
  TFindDialog::SetTexts(TFindReplaceTexts());
  UpdateButtons();
}

TFindDialog::~TFindDialog() = default;

String TFindDialog::FindText() const { return FromQ(FFindEdit->text()); }
void TFindDialog::SetFindText(const String& AValue) { FFindEdit->setText(ToQ(AValue)); }
bool TFindDialog::Down() const { return FDown->isChecked(); }
void TFindDialog::SetDown(bool AValue) { (AValue ? FDown : FUp)->setChecked(true); }
bool TFindDialog::MatchCase() const { return FMatchCase->isChecked(); }
void TFindDialog::SetMatchCase(bool AValue) { FMatchCase->setChecked(AValue); }
bool TFindDialog::WholeWord() const { return FWholeWord->isChecked(); }
void TFindDialog::SetWholeWord(bool AValue) { FWholeWord->setChecked(AValue); }

void TFindDialog::SetTexts(const TFindReplaceTexts& ATexts) {
  setWindowTitle(ToQ(ATexts.FindCaption));
  FFindLabel->setText(ToQ(ATexts.FindWhat));
  FMatchCase->setText(ToQ(ATexts.MatchCase));
  FWholeWord->setText(ToQ(ATexts.WholeWord));
  FDirection->setTitle(ToQ(ATexts.Direction));
  FUp->setText(ToQ(ATexts.Up));
  FDown->setText(ToQ(ATexts.Down));
  FFindNext->setText(ToQ(ATexts.FindNext));
  FCancel->setText(ToQ(ATexts.Cancel));
}

void TFindDialog::Execute() {
  show();
  raise();
  activateWindow();
  FFindEdit->setFocus();
  FFindEdit->selectAll();
}

void TFindDialog::CloseDialog() {
  // A hidden dialog returns without raising OnClose, so closing it twice raises OnClose once.
  if (!isVisible()) return;
  hide();
  if (OnClose) OnClose(*this);
}

void TFindDialog::reject() {
  // QDialog::reject hides the dialog before OnClose runs, so the handler sees it already closed.
  QDialog::reject();
  if (OnClose) OnClose(*this);
}

void TFindDialog::UpdateButtons() {
  const bool has = !FFindEdit->text().isEmpty();
  FFindNext->setEnabled(has);
  // findChildren also finds the Replace and Replace All buttons that the subclass adds, so this
  // one textChanged handler keeps them in step; only Cancel stays enabled on an empty field.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b != FCancel) b->setEnabled(has);
}

// ---- TReplaceDialog ----

TReplaceDialog::TReplaceDialog(QWidget* AParent) : TFindDialog(AParent) {
  // The replace dialog searches downwards only.
  FDirection->hide();
  SetDown(true);
  FReplaceLabel = new QLabel(this);
  FReplaceEdit = new QLineEdit(this);
  FReplaceLabel->setBuddy(FReplaceEdit);
  FFields->addWidget(FReplaceLabel, 1, 0);
  FFields->addWidget(FReplaceEdit, 1, 1);
  FReplace = new QPushButton(this);
  FReplaceAllButton = new QPushButton(this);
  // Index 1 puts Replace right after Find Next, and index 2 puts Replace All before Cancel and the
  // stretch.
  FButtons->insertWidget(1, FReplace);
  FButtons->insertWidget(2, FReplaceAllButton);
  // setTabOrder moves the second widget right after the first, so these chains place the replace
  // field after the find field and the new buttons after Find Next, keeping the base order.
  ChainTabs({FFindEdit, FReplaceEdit});
  ChainTabs({FFindNext, FReplace, FReplaceAllButton});
  // The base constructor's UpdateButtons ran before these buttons existed, so they copy Find
  // Next's state once here; later text changes reach them through findChildren.
  FReplace->setEnabled(FFindNext->isEnabled());
  FReplaceAllButton->setEnabled(FFindNext->isEnabled());
  const auto raise = [this](bool AAll) {
    if (FindText().empty()) return;
    // Set before OnReplace so the handler reads it through ReplaceAll(); it keeps its value until
    // the next button press or SetReplaceAll.
    FReplaceAll = AAll;
    if (OnReplace) OnReplace(*this);
  };
  connect(FReplace, &QPushButton::clicked, this, [raise] { raise(false); });
  connect(FReplaceAllButton, &QPushButton::clicked, this, [raise] { raise(true); });
  TReplaceDialog::SetTexts(TFindReplaceTexts());
}

TReplaceDialog::~TReplaceDialog() = default;

String TReplaceDialog::ReplaceText() const { return FromQ(FReplaceEdit->text()); }
void TReplaceDialog::SetReplaceText(const String& AValue) { FReplaceEdit->setText(ToQ(AValue)); }

void TReplaceDialog::SetTexts(const TFindReplaceTexts& ATexts) {
  TFindDialog::SetTexts(ATexts);
  // Comes after the base call so the replace caption overwrites the find caption set there.
  setWindowTitle(ToQ(ATexts.ReplaceCaption));
  FReplaceLabel->setText(ToQ(ATexts.ReplaceWith));
  FReplace->setText(ToQ(ATexts.Replace));
  FReplaceAllButton->setText(ToQ(ATexts.ReplaceAll));
}

}  // namespace hv
