/*
 * Builds the texts of the time sheet's status bar panels (cursor position, week, weekday, and the
 * day, hour, average and money totals) and fits them to the bar's width. TotalsValues formats the
 * totals once, StatusPanelTexts puts long labels before them, and TimeSheet_StatusPanelForms adds
 * shorter forms per panel. TimeSheet_AddStatusPanels measures every form, lets StatusPanels_Fit
 * shorten or hide panels in the order kTimeSheetStatusGiveWay gives, and adds one panel per slot
 * so each panel keeps its position.
 */
#include "app/status_panels.h"

#include "app/program_texts.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_core.h"
#include "base/UvrDateTime.h"
#include "gui/controls/UvrControls.h"
#include "gui/language/UvrSysLan_TransCore_General.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/QtText.h"

#include <QFontMetrics>

#include <limits>

namespace hv {

namespace {

String WeekDayText(TDateTime AStart) {
  const Integer day = DayOfTheWeek(AStart);
  String text = TransText(kTransFileGeneral, kTransSect_DateTime, WeekDayISO_Key(day), WeekDayISO_Native(day));
  // Only an ASCII lowercase first letter is raised, by subtracting the case offset; any other
  // first character stays as the translation gives it.
  if (!text.empty() && text[0] >= u'a' && text[0] <= u'z') text[0] = Char(text[0] - (u'a' - u'A'));
  return text;
}

// The totals' values as the panels write them after their labels; the "bare" hours and average
// are without the units in brackets.
struct TTotalsValues {
  String Days, Hours, Average, HoursBare, AverageBare, Money;
};

TTotalsValues TotalsValues(const TSumTotals& ATotals, const TTimeSheetStatusView& AView) {
  TTotalsValues v;
  v.Days = FormatFloat(u"0", ATotals.F_WS_TotalDays, LibFormatSettings()) + u" ";
  // With neither used-time column shown, the hours are the plain time total; otherwise the used
  // duration leads and the plain hours follow in brackets only if a time column is shown too, so
  // only that case makes the bare form differ.
  if (!AView.UsedShown && !AView.DayUsedShown) {
    v.Hours = v.HoursBare = TimeSheet_HoursText(ATotals.F_WS_TotalTime) + u" ";
    v.Average = v.AverageBare = TimeSheet_HoursText(ATotals.F_WS_AverageTimePerDayWorked) + u" ";
  } else {
    v.Hours = v.HoursBare = TimeSheet_DurationText(DateTimeToMSecs(ATotals.F_WS_TotalUsed));
    v.Average = v.AverageBare = TimeSheet_DurationText(DateTimeToMSecs(ATotals.F_WS_AverageUsedPerDayWorked));
    if (AView.TimeShown || AView.DayTimeShown) {
      v.Hours += u" (" + TimeSheet_HoursText(ATotals.F_WS_TotalTime) + u") ";
      v.Average += u" (" + TimeSheet_HoursText(ATotals.F_WS_AverageTimePerDayWorked) + u") ";
    }
  }
  // The money total goes through the same hours formatter as the times, between the symbol and the
  // money text.
  v.Money = AView.MoneySymbol + TimeSheet_HoursText(ATotals.F_WS_TotalMoney) + u" " + AView.MoneyText + u" ";
  return v;
}

// The leading and middle blanks are part of every panel text, so they count in the width
// StatusPanel_Width measures.
String Labelled(StringView ALabelKey, const String& AValue) {
  return u" " + ProgramText(ALabelKey) + u" " + AValue;
}

}  // namespace

Integer StatusPanel_Width(const QFontMetrics& AMetrics, const String& AText) {
  // An empty text gets width 0, and the 6 pixels pad any other text.
  return AText.empty() ? 0 : AMetrics.horizontalAdvance(ToQ(AText)) + 6;
}

void StatusBar_AddTextPanels(TvrStatusBar& ABar, std::span<const String> ATexts) {
  const QFontMetrics metrics = ABar.fontMetrics();
  for (const String& text : ATexts) ABar.AddPanel(StatusPanel_Width(metrics, text), text);
}

// Returns, per panel, the index of the form it shows or -1 for hidden. All panels start at form 0;
// each entry of AGiveWay, while the total is too wide, moves that panel to its next form or hides
// it after its last. For example, widths {100,60} and {80} with AWidth 150 and AGiveWay {0} give
// total 180, then 140 with panel 0 on form 1.
std::vector<Integer> StatusPanels_Fit(const std::vector<std::vector<Integer>>& AFormWidths,
                                      std::span<const Integer> AGiveWay, Integer AWidth) {
  std::vector<Integer> chosen(AFormWidths.size(), 0);
  Int64 total = 0;
  for (size_t p = 0; p < AFormWidths.size(); ++p) {
    // A panel without forms is hidden from the start and never counted.
    if (AFormWidths[p].empty())
      chosen[p] = -1;
    else
      total += AFormWidths[p][0];
  }
  for (const Integer step : AGiveWay) {
    if (total <= AWidth) break;
    // Indexes out of range and panels already hidden are skipped, so a panel named again in
    // AGiveWay steps down once per entry.
    if (step < 0 || size_t(step) >= chosen.size() || chosen[size_t(step)] < 0) continue;
    const std::vector<Integer>& forms = AFormWidths[size_t(step)];
    Integer& form = chosen[size_t(step)];
    total -= forms[size_t(form)];
    form = size_t(form) + 1 < forms.size() ? form + 1 : -1;
    if (form >= 0) total += forms[size_t(form)];
  }
  return chosen;
}

namespace {

TTimeSheetStatusTexts StatusPanelTexts(const TTotalsValues& v, const TTimeSheetStatusView& AView) {
  TTimeSheetStatusTexts out;
  // The column is shown 1-based, the row as given.
  out[tspPosition] = u" " + IntToStr(AView.Row) + u" : " + IntToStr(AView.VisibleCol + 1) + u" ";
  // A value beyond the date range has no weekday either.
  if (AView.Start != 0 && DayOfTheWeek(AView.Start) != 0) {
    out[tspWeek] = u" Week: " + IntToStr(Integer(WeekOfTheYear(AView.Start))) + u" ";
    out[tspWeekDay] = u" " + WeekDayText(AView.Start) + u" ";
  }
  out[tspDays] = Labelled(u"TotalDaysDetails", v.Days);
  out[tspHours] = Labelled(u"TotalHoursDetails", v.Hours);
  out[tspAverage] = Labelled(u"AverageHoursDayDetails", v.Average);
  out[tspMoney] = Labelled(u"TotalMoneyDetails", v.Money);
  return out;
}

}  // namespace

TTimeSheetStatusTexts TimeSheet_StatusPanelTexts(const TSumTotals& ATotals,
                                                 const TTimeSheetStatusView& AView) {
  return StatusPanelTexts(TotalsValues(ATotals, AView), AView);
}

std::array<std::vector<String>, kTimeSheetStatusPanelCount> TimeSheet_StatusPanelForms(
    const TSumTotals& ATotals, const TTimeSheetStatusView& AView) {
  const TTotalsValues v = TotalsValues(ATotals, AView);
  const TTimeSheetStatusTexts full = StatusPanelTexts(v, AView);
  std::array<std::vector<String>, kTimeSheetStatusPanelCount> forms;
  // Form 0 of every panel is its full text; the short-label forms follow in the order
  // StatusPanels_Fit steps through them.
  for (Integer p = 0; p < kTimeSheetStatusPanelCount; ++p) forms[size_t(p)] = {full[size_t(p)]};
  forms[tspDays].push_back(Labelled(u"TotalDaysShort", v.Days));
  forms[tspHours].push_back(Labelled(u"TotalHoursShort", v.Hours));
  // The last hours and average form also drops the bracketed plain hours.
  forms[tspHours].push_back(Labelled(u"TotalHoursShort", v.HoursBare));
  forms[tspAverage].push_back(Labelled(u"AverageHoursDayShort", v.Average));
  forms[tspAverage].push_back(Labelled(u"AverageHoursDayShort", v.AverageBare));
  forms[tspMoney].push_back(Labelled(u"TotalMoneyShort", v.Money));
  return forms;
}

void TimeSheet_AddStatusPanels(TvrStatusBar& ABar, const TSumTotals& ATotals,
                               const TTimeSheetStatusView& AView) {
  const auto forms = TimeSheet_StatusPanelForms(ATotals, AView);
  const QFontMetrics metrics = ABar.fontMetrics();
  std::vector<std::vector<Integer>> widths;
  for (const std::vector<String>& panel : forms) {
    std::vector<Integer>& w = widths.emplace_back();
    for (const String& text : panel) w.push_back(StatusPanel_Width(metrics, text));
  }
  // A bar not on screen has no width of its own yet: it is fitted once it shows.
  const Integer width =
      ABar.isVisible() ? ABar.width() - 2 * ABar.BorderWidth() : std::numeric_limits<Integer>::max();
  const std::vector<Integer> chosen = StatusPanels_Fit(widths, kTimeSheetStatusGiveWay, width);
  for (size_t p = 0; p < forms.size(); ++p) {
    // A hidden panel is still added, with width 0, so the panels after it keep their indexes.
    if (chosen[p] < 0)
      ABar.AddPanel(0);
    else
      ABar.AddPanel(widths[p][size_t(chosen[p])], forms[p][size_t(chosen[p])]);
  }
}

}  // namespace hv
