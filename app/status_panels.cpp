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

namespace hv {

namespace {

String WeekDayText(TDateTime AStart) {
  const Integer day = DayOfTheWeek(AStart);
  String text = TransText(kTransFileGeneral, kTransSect_DateTime, WeekDayISO_Key(day), WeekDayISO_Native(day));
  if (!text.empty() && text[0] >= u'a' && text[0] <= u'z') text[0] = Char(text[0] - (u'a' - u'A'));
  return text;
}

}  // namespace

Integer StatusPanel_Width(const QFontMetrics& AMetrics, const String& AText) {
  return AText.empty() ? 0 : AMetrics.horizontalAdvance(ToQ(AText)) + 6;
}

void StatusBar_AddTextPanels(TvrStatusBar& ABar, std::span<const String> ATexts) {
  const QFontMetrics metrics = ABar.fontMetrics();
  for (const String& text : ATexts) ABar.AddPanel(StatusPanel_Width(metrics, text), text);
}

TTimeSheetStatusTexts TimeSheet_StatusPanelTexts(const TSumTotals& ATotals,
                                                 const TTimeSheetStatusView& AView) {
  TTimeSheetStatusTexts out;
  out[tspPosition] = u" " + IntToStr(AView.Row) + u" : " + IntToStr(AView.VisibleCol + 1) + u" ";
  // A value beyond the date range has no weekday either.
  if (AView.Start != 0 && DayOfTheWeek(AView.Start) != 0) {
    out[tspWeek] = u" Week: " + IntToStr(Integer(WeekOfTheYear(AView.Start))) + u" ";
    out[tspWeekDay] = u" " + WeekDayText(AView.Start) + u" ";
  }
  out[tspDays] =
      u" " + ProgramText(u"TotalDaysDetails") + u" " + FormatFloat(u"0", ATotals.F_WS_TotalDays, LibFormatSettings()) + u" ";

  String hours, average;
  if (!AView.UsedShown && !AView.DayUsedShown) {
    hours = TimeSheet_HoursText(ATotals.F_WS_TotalTime) + u" ";
    average = TimeSheet_HoursText(ATotals.F_WS_AverageTimePerDayWorked) + u" ";
  } else {
    hours = TimeSheet_DurationText(DateTimeToMSecs(ATotals.F_WS_TotalUsed));
    average = TimeSheet_DurationText(DateTimeToMSecs(ATotals.F_WS_AverageUsedPerDayWorked));
    if (AView.TimeShown || AView.DayTimeShown) {
      hours += u" (" + TimeSheet_HoursText(ATotals.F_WS_TotalTime) + u") ";
      average += u" (" + TimeSheet_HoursText(ATotals.F_WS_AverageTimePerDayWorked) + u") ";
    }
  }
  out[tspHours] = u" " + ProgramText(u"TotalHoursDetails") + u" " + hours;
  out[tspAverage] = u" " + ProgramText(u"AverageHoursDayDetails") + u" " + average;
  out[tspMoney] = u" " + ProgramText(u"TotalMoneyDetails") + u" " + AView.MoneySymbol +
                  TimeSheet_HoursText(ATotals.F_WS_TotalMoney) + u" " + AView.MoneyText + u" ";
  return out;
}

}  // namespace hv
