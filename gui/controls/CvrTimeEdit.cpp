#include "gui/controls/CvrTimeEdit.h"

#include "base/UvrSysDeclars.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace hv {

namespace {

constexpr std::array<int, 3> kSectionMax = {23, 59, 59};
constexpr std::array<QDateTimeEdit::Section, 3> kSections = {
    QDateTimeEdit::HourSection, QDateTimeEdit::MinuteSection, QDateTimeEdit::SecondSection};

bool IsModifierKey(int AKey) {
  switch (AKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

}  // namespace

// --- the entry -------------------------------------------------------------------------------

void TvrTimeEntry::Begin(int AHours, int AMinutes, int ASeconds, int AFirst) {
  FBegun = {AHours, AMinutes, ASeconds};
  FValues = FBegun;
  FFirst = std::clamp(AFirst, 0, 2);
  FSection = FFirst;
  FKeys.clear();
  FDigits = 0;
  FTyped = false;
  FActive = true;
}

void TvrTimeEntry::NextSection() {
  ++FSection;
  FDigits = 0;
}

bool TvrTimeEntry::TypeDigit(int ADigit) { return ADigit >= 0 && ADigit <= 9 && Type(ADigit); }

bool TvrTimeEntry::TypeSeparator() { return Type(kSeparator); }

bool TvrTimeEntry::LeavesFirstSection(int AKey) const {
  if (!FTyped) return false;
  if (FSection > FFirst) return true;
  return AKey == kSeparator
             ? FDigits > 0
             : FDigits > 0 && FValues[size_t(FSection)] * 10 + AKey > kSectionMax[size_t(FSection)];
}

bool TvrTimeEntry::BeginsTime(const std::vector<int>& AKeys) {
  TvrTimeEntry fresh;
  fresh.Begin(0, 0, 0, 0);
  int minuteDigits = 0;
  for (const int key : AKeys) {
    const bool inMinutes = fresh.FSection == 1;
    if (!fresh.Take(key)) return false;
    if (inMinutes && key != kSeparator) ++minuteDigits;
  }
  return minuteDigits == 2;
}

bool TvrTimeEntry::Type(int AKey) {
  if (!FActive) return false;
  if (FFirst == 0 && FSection == 2 && FDigits == 0) {
    // Hours and minutes typed: a whole time. What follows is typed as into its seconds, so that a
    // time typed after it is taken from the hours once it goes on beyond them ("0715", "8:00").
    Begin(FValues[0], FValues[1], FValues[2], 2);
  }
  if (FFirst > 0 && LeavesFirstSection(AKey) && FValues[size_t(FFirst)] <= kSectionMax[0]) {
    // More than one section's worth, beginning with an hour: a whole time, typed from its hours.
    // "30:15" after a click on the minutes begins with no hour: minutes and seconds as typed.
    std::vector<int> keys = FKeys;
    keys.push_back(AKey);
    if (FFirst == 2 && AKey != kSeparator && !BeginsTime(keys)) {
      // Digits after full seconds are a stray key until they make hours and minutes of their own
      // ("0800001" stays 08:00:00, "0815201" 08:15:20); kept, as they may yet begin one.
      FKeys = std::move(keys);
      return true;
    }
    FKeys.clear();
    const std::array<int, 3> begun = FBegun;
    Begin(begun[0], begun[1], begun[2], 0);
    for (const int key : keys)
      if (Take(key)) FKeys.push_back(key);
    return true;
  }
  if (!Take(AKey)) return false;
  FKeys.push_back(AKey);
  return true;
}

bool TvrTimeEntry::Take(int AKey) {
  if (AKey == kSeparator) {
    if (FSection > 2) return false;
    // After a section that filled itself the separator is already behind the caret.
    if (FDigits > 0) NextSection();
    return true;
  }
  if (FSection > 2) return false;
  if (FDigits > 0 && FValues[size_t(FSection)] * 10 + AKey > kSectionMax[size_t(FSection)]) {
    // "245" is 2:45: the digit that does not fit begins the next section.
    if (FSection == 2) return false;
    NextSection();
  }
  if (!FTyped) {
    // A time typed from a section on means that time: the sections after it start from 0.
    for (size_t s = size_t(FSection) + 1; s < FValues.size(); ++s) FValues[s] = 0;
    FTyped = true;
  }
  int& value = FValues[size_t(FSection)];
  value = FDigits == 0 ? AKey : value * 10 + AKey;
  ++FDigits;
  // Full: two digits, or one that no second digit can follow.
  if (FDigits == 2 || value * 10 > kSectionMax[size_t(FSection)]) NextSection();
  return true;
}

// --- the field -------------------------------------------------------------------------------

TvrTimeEdit::TvrTimeEdit(QWidget* AParent) : QTimeEdit(AParent) {
  setDisplayFormat(QStringLiteral("HH:mm:ss"));
  lineEdit()->installEventFilter(this);
}

TvrTimeEdit::~TvrTimeEdit() { lineEdit()->removeEventFilter(this); }

void TvrTimeEdit::SelectSectionIndex(int AIndex) {
  setSelectedSection(kSections[size_t(std::clamp(AIndex, 0, 2))]);
}

void TvrTimeEdit::keyPressEvent(QKeyEvent* AEvent) {
  const QString text = AEvent->text();
  const bool plain = !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  const QChar ch = text.size() == 1 ? text.at(0) : QChar();
  const bool digit = plain && ch >= u'0' && ch <= u'9';
  const bool separator = plain && !ch.isNull() &&
                         (ch == u':' || ch == u'.' || ch.unicode() == LibFormatSettings().TimeSeparator);
  if (!digit && !separator) {
    // Shift pressed for the ":" of "9:00" is part of the typing, not the end of it.
    if (!IsModifierKey(AEvent->key())) FEntry.End();
    QTimeEdit::keyPressEvent(AEvent);
    return;
  }
  AEvent->accept();
  if (!FEntry.Active()) {
    const QLineEdit* edit = lineEdit();
    const bool whole = edit->hasSelectedText() && edit->selectedText() == edit->text();
    const QTime now = time();
    FEntry.Begin(now.hour(), now.minute(), now.second(), whole ? 0 : currentSectionIndex());
  }
  if (!(digit ? FEntry.TypeDigit(ch.unicode() - u'0') : FEntry.TypeSeparator())) return;
  setTime(QTime(FEntry.Hours(), FEntry.Minutes(), FEntry.Seconds()));
  SelectSectionIndex(FEntry.Section());
}

void TvrTimeEdit::focusInEvent(QFocusEvent* AEvent) {
  QTimeEdit::focusInEvent(AEvent);
  FEntry.End();
  // Entered from the keyboard, the field is typed into from its hours.
  if (AEvent->reason() == Qt::TabFocusReason || AEvent->reason() == Qt::BacktabFocusReason)
    SelectSectionIndex(0);
}

void TvrTimeEdit::focusOutEvent(QFocusEvent* AEvent) {
  FEntry.End();
  QTimeEdit::focusOutEvent(AEvent);
}

bool TvrTimeEdit::focusNextPrevChild(bool ANext) {
  // Past the time edit's own Tab, which steps through the sections and so took three Tabs to
  // cross one field: the sections are reached by a click, the arrows or typing.
  return QWidget::focusNextPrevChild(ANext);
}

bool TvrTimeEdit::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // The press has put the caret where the click was: its section is selected, unless the mouse
  // selected text itself (a drag). A click in the room beside the text aims at the field, not at
  // its last section: the time is typed from its hours.
  if (AWatched == lineEdit() && AEvent->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
    FEntry.End();
    const QLineEdit* edit = lineEdit();
    if (!edit->hasSelectedText()) {
      // A caret after the last digit stands where the line edit draws the text's end.
      const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      const bool besideText = (alignment() & Qt::AlignRight) == 0 &&
                              edit->cursorPosition() == edit->text().size() &&
                              static_cast<QMouseEvent*>(AEvent)->position().x() >
                                  caret.center().x() + edit->fontMetrics().averageCharWidth();
      SelectSectionIndex(besideText ? 0 : currentSectionIndex());
    }
  }
  return QTimeEdit::eventFilter(AWatched, AEvent);
}

}  // namespace hv
