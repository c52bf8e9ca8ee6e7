/*
 * Tests how the time sheet's status bar is built from a TSumTotals and a TTimeSheetStatusView.
 * TimeSheet_StatusPanelTexts gives one text per panel, and TimeSheet_StatusPanelForms gives each
 * panel's shorter forms. StatusPanels_Fit picks one form per panel for a given width.
 * StatusBar_AddTextPanels turns the texts into panels sized by the bar's font. The translated
 * cases register the program's native texts with a language controller first, then switch the
 * primary language, so the panel labels come from the written ini files.
 */
#include "app/status_panels.h"

#include "app/program_texts.h"
#include "app/timesheet_core.h"
#include "gui/controls/UvrControls.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/QtText.h"
#include "tests/support/ScratchDir.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace hv {
namespace {

// 12.5 hours over two worked days, earning 125.
TSumTotals TwelveAndAHalfHours() {
  TSumTotals t;
  t.F_WS_TotalDays = 2;
  // Used time is in days and unit time in hours: 12.5 / 24 shows as 12:30:00, and 12.5 shows as
  // (12.50).
  t.F_WS_TotalUsed = 12.5 / 24;
  t.F_WS_TotalTime = 12.5;
  t.F_WS_TotalMoney = 125;
  t.F_WS_AverageUsedPerDayWorked = 6.25 / 24;
  t.F_WS_AverageTimePerDayWorked = 6.25;
  return t;
}

TTimeSheetStatusView View() {
  TTimeSheetStatusView v;
  v.Row = 3;
  // With Row 3 and VisibleCol 1 the position panel reads " 3 : 2 ", so the column is shown one
  // higher while the row stands as given.
  v.VisibleCol = 1;
  // By the expected texts, this start falls on a Monday in ISO week 25.
  v.Start = EncodeDateTime(2026, 6, 15, 8, 0, 0, 0);
  v.MoneySymbol = u"$";
  v.MoneyText = u"(USD)";
  return v;
}

TEST(StatusPanels, TextsOfTheDefaultColumns) {
  const TTimeSheetStatusTexts texts = TimeSheet_StatusPanelTexts(TwelveAndAHalfHours(), View());
  const TTimeSheetStatusTexts expected = {
      u" 3 : 2 ",
      u" Week: 25 ",
      u" Monday ",
      u" Total Days: 2 ",
      u" Total Hours: 12:30:00 (12.50) ",
      u" Average Hours / Day: 06:15:00 (6.25) ",
      u" Total Money: $125.00 (USD) ",
  };
  EXPECT_EQ(texts, expected);
}

TEST(StatusPanels, HoursAndAverageFollowTheShownColumns) {
  struct Case {
    const char* label;
    bool used, dayUsed, time, dayTime;
    const char16_t* hours;
    const char16_t* average;
  };
  const Case cases[] = {
      {"units columns hidden: the duration only, no blank after it", true, true, false, false,
       u" Total Hours: 12:30:00", u" Average Hours / Day: 06:15:00"},
      {"one used and one units column are enough", false, true, true, false,
       u" Total Hours: 12:30:00 (12.50) ", u" Average Hours / Day: 06:15:00 (6.25) "},
      {"both used columns hidden: the units", false, false, true, true, u" Total Hours: 12.50 ",
       u" Average Hours / Day: 6.25 "},
      {"nothing of it shown: still the units", false, false, false, false, u" Total Hours: 12.50 ",
       u" Average Hours / Day: 6.25 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TTimeSheetStatusView v = View();
    v.UsedShown = c.used;
    v.DayUsedShown = c.dayUsed;
    v.TimeShown = c.time;
    v.DayTimeShown = c.dayTime;
    const TTimeSheetStatusTexts texts = TimeSheet_StatusPanelTexts(TwelveAndAHalfHours(), v);
    EXPECT_EQ(texts[tspHours], c.hours);
    EXPECT_EQ(texts[tspAverage], c.average);
  }
}

// Panels take their next form, or go, in the order given, only as far as the width needs.
TEST(StatusPanels, PanelsGiveWayInOrderUntilTheyFit) {
  // Each inner list holds one panel's form widths from longest to shortest. The last panel has no
  // form, so it is -1 at every width.
  const std::vector<std::vector<Integer>> widths = {{50}, {100, 60}, {80}, {}};
  // Each entry names the panel that next shortens or goes. Entry 7 names no panel and changes
  // nothing in these cases.
  const Integer order[] = {1, 0, 1, 7, 2, 2};
  const struct {
    Integer Width;
    std::vector<Integer> Chosen;
  } cases[] = {
      {1000, {0, 0, 0, -1}},  {230, {0, 0, 0, -1}},   {229, {0, 1, 0, -1}},   {190, {0, 1, 0, -1}},
      {189, {-1, 1, 0, -1}},  {140, {-1, 1, 0, -1}},  {139, {-1, -1, 0, -1}}, {80, {-1, -1, 0, -1}},
      {79, {-1, -1, -1, -1}}, {-5, {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    EXPECT_EQ(StatusPanels_Fit(widths, order, c.Width), c.Chosen);
  }
}

// The shorter forms of the totals keep their values, the money its symbol and words.
TEST(StatusPanels, ShorterFormsOfTheTotals) {
  const auto forms = TimeSheet_StatusPanelForms(TwelveAndAHalfHours(), View());
  const TTimeSheetStatusTexts full = TimeSheet_StatusPanelTexts(TwelveAndAHalfHours(), View());
  // Each panel's first form is exactly its full text.
  for (Integer p = 0; p < kTimeSheetStatusPanelCount; ++p)
    EXPECT_EQ(forms[size_t(p)].front(), full[size_t(p)]);
  // The position panel has no shorter form.
  EXPECT_EQ(forms[tspPosition].size(), 1u);
  EXPECT_EQ(forms[tspDays], (std::vector<String>{u" Total Days: 2 ", u" Days: 2 "}));
  EXPECT_EQ(forms[tspHours], (std::vector<String>{u" Total Hours: 12:30:00 (12.50) ",
                                                  u" Hours: 12:30:00 (12.50) ", u" Hours: 12:30:00"}));
  EXPECT_EQ(forms[tspAverage], (std::vector<String>{u" Average Hours / Day: 06:15:00 (6.25) ",
                                                    u" Per Day: 06:15:00 (6.25) ", u" Per Day: 06:15:00"}));
  EXPECT_EQ(forms[tspMoney],
            (std::vector<String>{u" Total Money: $125.00 (USD) ", u" Money: $125.00 (USD) "}));
}

TEST(StatusPanels, AYearOfWorkShowsItsTrueTotal) {
  // Money is left at its default, so only hours, average and days are checked here.
  TSumTotals t;
  t.F_WS_TotalDays = 250;
  t.F_WS_TotalUsed = 2000.0 / 24;
  t.F_WS_TotalTime = 2000;
  t.F_WS_AverageUsedPerDayWorked = 8.0 / 24;
  t.F_WS_AverageTimePerDayWorked = 8;
  const TTimeSheetStatusTexts texts = TimeSheet_StatusPanelTexts(t, View());
  // Hours above 24 are not wrapped to a day count.
  EXPECT_EQ(texts[tspHours], u" Total Hours: 2000:00:00 (2000.00) ");
  EXPECT_EQ(texts[tspAverage], u" Average Hours / Day: 08:00:00 (8.00) ");
  EXPECT_EQ(texts[tspDays], u" Total Days: 250 ");
}

TEST(StatusPanels, WeekAndWeekdayNeedAStart) {
  TTimeSheetStatusView v = View();
  // A zero start leaves the week and weekday panels empty while the totals still format.
  v.Start = 0;
  TTimeSheetStatusTexts texts = TimeSheet_StatusPanelTexts(TSumTotals(), v);
  EXPECT_EQ(texts[tspWeek], u"");
  EXPECT_EQ(texts[tspWeekDay], u"");
  EXPECT_EQ(texts[tspHours], u" Total Hours: 00:00:00 (0.00) ");
  EXPECT_EQ(texts[tspMoney], u" Total Money: $0.00 (USD) ");
  // A start beyond the date range has no week either.
  v.Start = MaxDateTime + 10;
  texts = TimeSheet_StatusPanelTexts(TSumTotals(), v);
  EXPECT_EQ(texts[tspWeek], u"");
  // The ISO week of the last days of a year can be the next year's first.
  v.Start = EncodeDateTime(2024, 12, 30, 23, 0, 0, 0);
  texts = TimeSheet_StatusPanelTexts(TSumTotals(), v);
  EXPECT_EQ(texts[tspWeek], u" Week: 1 ");
  EXPECT_EQ(texts[tspWeekDay], u" Monday ");
  // 3 January 2021 is a Sunday still in ISO week 53 of the year before.
  v.Start = EncodeDate(2021, 1, 3);
  texts = TimeSheet_StatusPanelTexts(TSumTotals(), v);
  EXPECT_EQ(texts[tspWeek], u" Week: 53 ");
  EXPECT_EQ(texts[tspWeekDay], u" Sunday ");
}

TEST(StatusPanels, LabelsAndWeekdaysAreTranslated) {
  test::ScratchDir dir;
  // Each ini file starts with a UTF-8 byte order mark and CRLF lines. Only Monday, Sunday and two
  // labels are given.
  test::ScratchDir::Write(dir / u"trans/de/UTF8_general.ini",
                          "\xEF\xBB\xBF[StrsRes__MixedText__DateTime]\r\nWeekDay1ISO__Value=montag\r\n"
                          "WeekDay7ISO__Value=Sonntag\r\n");
  test::ScratchDir::Write(dir / u"trans/de/UTF8_program.ini",
                          "\xEF\xBB\xBF[StrsRes__MessageText__FrontMain]\r\nTotalDaysDetails__Value=Tage:\r\n"
                          "TotalMoneyDetails__Value=Betrag:\r\n");
  TvrlgLanguageController controller;
  controller.Config_WorkRoot(dir.Slashed() + u"trans");
  controller.Config_ControllerAsGlobalDefault();
  // The native texts must be registered before the language switch so untranslated keys can fall
  // back to English. The read below confirms one such key in the en-us file.
  RegisterNativeTexts(controller, ProgramNativeTexts());
  TMemIniFile& native =
      controller.TranslationDoc(controller.EnsureCacheTrans(u"en-us|UTF8_program.ini", lgotGet));
  EXPECT_EQ(native.ReadString(u"StrsRes__MessageText__FrontMain", u"AverageHoursDayDetails__Value", u""),
            u"Average Hours / Day:");
  controller.Config_Language_Primary(u"de", false);

  TTimeSheetStatusTexts texts = TimeSheet_StatusPanelTexts(TwelveAndAHalfHours(), View());
  // The first letter of a weekday is upper-cased.
  EXPECT_EQ(texts[tspWeekDay], u" Montag ");
  // The week label has no German entry, so it stays English.
  EXPECT_EQ(texts[tspWeek], u" Week: 25 ");
  EXPECT_EQ(texts[tspDays], u" Tage: 2 ");
  EXPECT_EQ(texts[tspMoney], u" Betrag: $125.00 (USD) ");
  // Keys the language does not have keep their English texts.
  EXPECT_EQ(texts[tspHours], u" Total Hours: 12:30:00 (12.50) ");
  TTimeSheetStatusView v = View();
  v.Start = EncodeDate(2026, 6, 16);
  // The German file has no Tuesday key, so that weekday falls back to English as well.
  EXPECT_EQ(TimeSheet_StatusPanelTexts(TSumTotals(), v)[tspWeekDay], u" Tuesday ");
}

TEST(StatusPanels, PanelsAreAsWideAsTheirTexts) {
  TvrStatusBar bar;
  const String texts[] = {u" 1 : 1 ", u"", u" Total Days: 2 "};
  StatusBar_AddTextPanels(bar, texts);
  ASSERT_EQ(bar.PanelCount(), 3);
  const QFontMetrics metrics = bar.fontMetrics();
  // A panel is its text's advance in the bar's font plus 6 pixels.
  EXPECT_EQ(bar.Panels(0).Width, metrics.horizontalAdvance(QStringLiteral(" 1 : 1 ")) + 6);
  EXPECT_EQ(bar.Panels(1).Width, 0);
  EXPECT_EQ(bar.Panels(2).Text, u" Total Days: 2 ");
  // An empty text gives zero width rather than the padding alone.
  EXPECT_EQ(StatusPanel_Width(metrics, u""), 0);
}

}  // namespace
}  // namespace hv
