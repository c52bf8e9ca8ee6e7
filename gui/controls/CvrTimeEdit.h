#pragma once
// The time field: hours, minutes and seconds ("HH:mm:ss") that take a time as a person types it,
// "9:00", "0900", "08:15:00" or "081530" alike. A click selects the section under it (a click
// beside the text, the hours), entering by Tab selects the hours and a selection of the whole text
// counts from the hours; typed digits fill the selected section and move on to the next when it is
// full, a separator moves on at once, and what follows the first section typed into starts from 0.
// Typing that goes on beyond a later section it began in, and began with what reads as an hour, is
// a whole time: it is taken from the hours. Once hours and minutes are typed, what follows goes on
// as if begun in the seconds, so a time typed after a whole one starts again from the hours
// ("0715" then "8:00" is 08:00:00, "081530" stays 08:15:30) once it is a time of its own: a
// separator, or digits enough for its hours and minutes ("0800001" stays 08:00:00, "081520"
// then "0800" is 08:00:00). The arrow keys step the selected
// section as in any time field; Tab and Shift+Tab leave the field as they leave any other.

#include "platform/rtl/RtlTypes.h"

#include <QTimeEdit>

#include <array>
#include <vector>

namespace hv {

// One time being typed, without a widget: each typed digit or separator goes to the section being
// filled (0 hours, 1 minutes, 2 seconds).
class TvrTimeEntry {
 public:
  // A new entry over AHours:AMinutes:ASeconds, typed from section AFirst on.
  void Begin(int AHours, int AMinutes, int ASeconds, int AFirst);
  void End() { FActive = false; }
  bool Active() const { return FActive; }
  // Takes a digit or a separator: false when there is no room left for it or no entry, and then
  // nothing changes. A digit that would make its section too large (hours above 23, minutes or
  // seconds above 59) starts the next section instead. Begun at the minutes or seconds, a key
  // that would leave that section after it was typed into means a whole time was typed ("9:00",
  // "0900" after a click on the minutes): everything typed is taken again from the hours, unless
  // what that section holds is no hour ("30:15" stays minutes and seconds). Typed from the hours,
  // what follows the minutes is taken as begun at the seconds. Digits after full seconds change
  // nothing until, with the seconds, they give hours and two digits of minutes; they are kept.
  bool TypeDigit(int ADigit);
  bool TypeSeparator();
  int Hours() const { return FValues[0]; }
  int Minutes() const { return FValues[1]; }
  int Seconds() const { return FValues[2]; }
  // The section typed into next; 3 when the seconds are full.
  int Section() const { return FSection; }

 private:
  static constexpr int kSeparator = -1;
  bool Type(int AKey);
  bool Take(int AKey);
  // Whether AKeys, typed from the hours of a new entry, give hours and two digits of minutes: a
  // time of its own rather than stray keys after whole seconds.
  static bool BeginsTime(const std::vector<int>& AKeys);
  bool LeavesFirstSection(int AKey) const;
  void NextSection();

  std::array<int, 3> FBegun{};
  int FFirst = 0;
  std::vector<int> FKeys;  // typed since Begin, kSeparator for a separator
  std::array<int, 3> FValues{};
  int FSection = 0;
  int FDigits = 0;  // typed into the current section
  bool FTyped = false;
  bool FActive = false;
};

class TvrTimeEdit : public QTimeEdit {
  Q_OBJECT

 public:
  explicit TvrTimeEdit(QWidget* AParent = nullptr);
  ~TvrTimeEdit() override;

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // Tab and Shift+Tab go to the next and previous control, as from any other field.
  bool focusNextPrevChild(bool ANext) override;

 private:
  void SelectSectionIndex(int AIndex);

  TvrTimeEntry FEntry;
};

}  // namespace hv
