#pragma once
// The pages' panels in the main window's status bar. Every panel is as wide as its text in the
// bar's font plus a frame. The time sheet's seven texts (selection, week, weekday, days, hours,
// average per worked day, money) are a plain function of the sheet's totals and of what its grid
// shows, so that the screen, the printout and other pages that show a sheet's totals agree.

#include "platform/rtl/RtlTypes.h"

#include <array>
#include <cstdint>
#include <span>

class QFontMetrics;

namespace hv {

class TSumTotals;
class TvrStatusBar;

// AText's width in the bar's font plus 6 pixels of frame; 0 for an empty text.
Integer StatusPanel_Width(const QFontMetrics& AMetrics, const String& AText);
// Appends one panel per text, each StatusPanel_Width wide in the bar's font.
void StatusBar_AddTextPanels(TvrStatusBar& ABar, std::span<const String> ATexts);

// What the time sheet's panels show besides its totals.
struct TTimeSheetStatusView {
  Integer Row = 0;         // the selected row's index
  Integer VisibleCol = 0;  // the selected column's position among the shown columns, from 0
  TDateTime Start = 0;     // the selected data row's start; 0 when empty or not a date-time
  bool UsedShown = true;   // the columns "used", "dayused", "time" and "daytime" are shown
  bool DayUsedShown = true;
  bool TimeShown = true;
  bool DayTimeShown = true;
  String MoneySymbol;  // the project's
  String MoneyText;
};

enum TTimeSheetStatusPanel : uint8_t {
  tspPosition,
  tspWeek,
  tspWeekDay,
  tspDays,
  tspHours,
  tspAverage,
  tspMoney
};
inline constexpr Integer kTimeSheetStatusPanelCount = 7;
using TTimeSheetStatusTexts = std::array<String, kTimeSheetStatusPanelCount>;

// The seven texts in panel order, with the labels in the current language. The week and weekday
// are empty without a start. Hours and average are units ("12.50 ") when neither "used" column
// is shown, else durations ("12:30:00", the true total however long), followed by the units in
// brackets (" (12.50) ") when a "time" column is shown.
TTimeSheetStatusTexts TimeSheet_StatusPanelTexts(const TSumTotals& ATotals,
                                                 const TTimeSheetStatusView& AView);

}  // namespace hv
