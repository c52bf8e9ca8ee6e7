#pragma once
// The pages' panels in the main window's status bar. Every panel is as wide as its text in the
// bar's font plus a frame. The time sheet's seven texts (selection, week, weekday, days, hours,
// average per worked day, money) are a plain function of the sheet's totals and of what its grid
// shows, so that the screen, the printout and other pages that show a sheet's totals agree.

#include "platform/rtl/RtlTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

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

// Which form each panel takes so that the panels together are no wider than AWidth. AFormWidths
// holds each panel's forms, widest first, as wide as they need (StatusPanel_Width); every panel
// starts with its first form, and while the panels are too wide the next step of AGiveWay (a
// panel's index) takes that panel to its next form, or, after its last form, out of the bar (-1).
std::vector<Integer> StatusPanels_Fit(const std::vector<std::vector<Integer>>& AFormWidths,
                                      std::span<const Integer> AGiveWay, Integer AWidth);

// The seven texts in panel order, with the labels in the current language. The week and weekday
// are empty without a start. Hours and average are units ("12.50 ") when neither "used" column
// is shown, else durations ("12:30:00", the true total however long), followed by the units in
// brackets (" (12.50) ") when a "time" column is shown.
TTimeSheetStatusTexts TimeSheet_StatusPanelTexts(const TSumTotals& ATotals,
                                                 const TTimeSheetStatusView& AView);

// Each panel's forms, the first being TimeSheet_StatusPanelTexts' text: the totals follow with
// short labels ("Hours: 12:30:00 (12.50)"), then the hours and average without the units in
// brackets.
std::array<std::vector<String>, kTimeSheetStatusPanelCount> TimeSheet_StatusPanelForms(
    const TSumTotals& ATotals, const TTimeSheetStatusView& AView);
// The order in which the time sheet's panels give way in a narrow bar: the weekday and the week,
// then the labels of the totals grow short, then the cell's position goes, the units in brackets,
// the days, the average, the hours, and the money last.
inline constexpr std::array<Integer, 13> kTimeSheetStatusGiveWay = {
    tspWeekDay, tspWeek,  tspAverage, tspHours,   tspDays,  tspMoney, tspPosition,
    tspAverage, tspHours, tspDays,    tspAverage, tspHours, tspMoney};
// The time sheet's panels in ABar, each in the widest form that lets the totals show whole at the
// bar's width (every first form while the bar is not shown); a panel that gave way is there
// without text or width.
void TimeSheet_AddStatusPanels(TvrStatusBar& ABar, const TSumTotals& ATotals,
                               const TTimeSheetStatusView& AView);

}  // namespace hv
