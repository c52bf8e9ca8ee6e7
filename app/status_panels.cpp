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

struct TLabel {
  StringView Key;
  StringView Native;
};

constexpr TLabel kDaysLabel{u"TotalDaysDetails", u"Total Days:"};
constexpr TLabel kHoursLabel{u"TotalHoursDetails", u"Total Hours:"};
constexpr TLabel kAverageLabel{u"AverageHoursDayDetails", u"Average Hours / Day:"};
constexpr TLabel kMoneyLabel{u"TotalMoneyDetails", u"Total Money:"};

String Label(const TLabel& ALabel) {
  return ProgramText(kTransSect_MessageFrontMain, ALabel.Key, ALabel.Native);
}

String WeekDayText(TDateTime AStart) {
  const Integer day = DayOfTheWeek(AStart);
  String text =
      TransText(kTransFileGeneral, kTransSect_DateTime, WeekDayISO_Key(day), WeekDayISO_Native(day));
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
      u" " + Label(kDaysLabel) + u" " + FormatFloat(u"0", ATotals.F_WS_TotalDays, LibFormatSettings()) + u" ";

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
  out[tspHours] = u" " + Label(kHoursLabel) + u" " + hours;
  out[tspAverage] = u" " + Label(kAverageLabel) + u" " + average;
  out[tspMoney] = u" " + Label(kMoneyLabel) + u" " + AView.MoneySymbol +
                  TimeSheet_HoursText(ATotals.F_WS_TotalMoney) + u" " + AView.MoneyText + u" ";
  return out;
}

void TimeSheet_StatusSetNativeTexts(TvrlgLanguageController& AController) {
  for (const TLabel& label : {kDaysLabel, kHoursLabel, kAverageLabel, kMoneyLabel})
    AController.Set_TransResStr_Native(String(kTransFileProgram), String(kTransSect_MessageFrontMain),
                                       String(label.Key), String(label.Native), String());
}

}  // namespace hv
