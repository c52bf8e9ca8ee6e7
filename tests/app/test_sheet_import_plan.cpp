// Each rule of the import's column planner alone, over a sheet described by hand: which column a
// field names, which first line is a caption line, how a line without one is placed, and what is
// left out and why.

#include "app/sheet_import_plan.h"

#include "base/UvrSysDeclars.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using Fields = std::vector<String>;
using LeftOut = std::vector<TSheetImportLeftOutField>;
using R = TSheetImportLeftOut;

enum : Integer {
  cDate,
  cStart,
  cEnd,
  cTime,
  cDayTime,
  cUnits,
  cDayUnits,
  cMoney,
  cDayMoney,
  cTask,
  cComment
};

// The sheet in its default order; the date column hidden, as a new project has it. AShown, when
// given, are the captions shown in another language.
TSheetImportSheet Sheet(const std::vector<String>& AShown = {}) {
  const Fields english = {u"Date",        u"Start", u"End",         u"Time",         u"Time @ Day", u"Units",
                          u"Units @ Day", u"Money", u"Money @ Day", u"Task / Group", u"Comment"};
  TSheetImportSheet sheet;
  for (size_t c = 0; c < english.size(); ++c) {
    const bool typed = c == cStart || c == cEnd || c == cTask || c == cComment;
    sheet.Columns.push_back({AShown.empty() ? english[c] : AShown[c], english[c], c != cDate, !typed});
  }
  sheet.Start = cStart;
  sheet.End = cEnd;
  sheet.Task = cTask;
  sheet.Comment = cComment;
  return sheet;
}

const Fields kGerman = {u"Datum",     u"Beginn",          u"Ende", u"Zeit",       u"Zeit @ Tag",
                        u"Einheiten", u"Einheiten @ Tag", u"Geld", u"Geld @ Tag", u"Aufgabe / Gruppe",
                        u"Kommentar"};

TEST(SheetImportPlan, AFieldNamesTheColumnOfItsCaptionInEitherLanguageOrOfATrackersWord) {
  const TSheetImportSheet english = Sheet(), german = Sheet(kGerman);
  const struct {
    const char16_t* field;
    Integer underEnglish, underGerman;
  } cases[] = {
      {u"Start", cStart, cStart},
      {u"  tASK / group ", cTask, cTask},
      {u"Group", cTask, cTask},
      {u"start time", cStart, cStart},
      {u"End Time", cEnd, cEnd},
      {u"Time", cTime, cTime},
      {u"Time @ Day", cDayTime, cDayTime},
      {u"activity", cTask, cTask},
      {u"Project", cTask, cTask},
      {u"description", cComment, cComment},
      {u"NOTES", cComment, cComment},
      {u"Beginn", -1, cStart},
      {u"aufgabe", -1, cTask},
      {u"ende time", -1, cEnd},
      {u"duration minutes", -1, -1},
      {u"time (minutes)", -1, -1},
      {u"Client", -1, -1},
      {u"", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SheetImportColumnNamedBy(english, c.field), c.underEnglish) << Utf16ToUtf8(c.field);
    EXPECT_EQ(SheetImportColumnNamedBy(german, c.field), c.underGerman) << Utf16ToUtf8(c.field);
  }
}

TEST(SheetImportPlan, ACaptionLineNamesTwoColumnsAndHoldsNoDateTime) {
  const TScopeExit restore{[settings = LibFormatSettings()] { SetLibFormatSettings(settings); }};
  SetLibFormatSettings(UsFormatSettings());
  TSheetImportSheet oneShown = Sheet();
  for (TSheetImportColumn& col : oneShown.Columns) col.Shown = false;
  oneShown.Columns[cTask].Shown = true;
  const struct {
    const char* what;
    TSheetImportSheet sheet;
    Fields line;
    bool caption;
  } cases[] = {
      {"two captions", Sheet(), {u"Start", u"End"}, true},
      {"one caption and words", Sheet(), {u"task", u"time (minutes)"}, false},
      {"a tracker's header", Sheet(), {u"activity", u"start time", u"end time", u"duration minutes"}, true},
      {"captions beside a date and time", Sheet(), {u"Time", u"Money", u"12/9/2026 9:00 AM"}, false},
      {"captions beside a stored date and time", Sheet(), {u"Group", u"Date", u"2026-12-09 09:00"}, false},
      {"a period", Sheet(), {u"12/9/2026 9:00 AM", u"12/9/2026 10:00 AM", u"Time", u"Money"}, false},
      {"the one shown column's caption", oneShown, {u"Task / Group"}, true},
      {"one caption where more are shown", Sheet(), {u"Task / Group"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetImportIsCaptionLine(c.sheet, c.line), c.caption) << c.what;
}

TEST(SheetImportPlan, UnderACaptionLineEachFieldTakesTheColumnItNamesOrIsToldWhyNot) {
  const struct {
    const char* what;
    Fields captions;
    std::vector<Integer> columns;
    LeftOut leftOut;
  } cases[] = {
      {"the sheet's own export fills the columns the calculation fills too",
       {u"Start", u"End", u"Time", u"Task / Group"},
       {cStart, cEnd, cTime, cTask},
       {}},
      {"another program's line fills only the typed columns",
       {u"Date", u"Start", u"End", u"Duration", u"Project", u"Task", u"Description"},
       {-1, cStart, cEnd, -1, cTask, -1, cComment},
       {{R::Calculated, u"Date", 1}, {R::NoColumn, u"Duration", 4}, {R::ColumnTaken, u"Task", 6}}},
      {"a group before the task",
       {u"Start", u"End", u"Group", u"Task"},
       {cStart, cEnd, cTask, -1},
       {{R::ColumnTaken, u"Task", 4}}},
      {"a caption twice",
       {u"Start", u"Comment", u"comment"},
       {cStart, cComment, -1},
       {{R::ColumnTaken, u"comment", 3}}},
      {"an own caption twice is no own line",
       {u"Start", u"Time", u"Time"},
       {cStart, -1, -1},
       {{R::Calculated, u"Time", 2}, {R::Calculated, u"Time", 3}}},
      {"an empty caption takes nothing and is told nothing", {u"Start", u"", u"End"}, {cStart, -1, cEnd}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LeftOut leftOut;
    EXPECT_EQ(SheetImportPlanCaptionLine(Sheet(), c.captions, leftOut), c.columns);
    EXPECT_EQ(leftOut, c.leftOut);
  }
}

TEST(SheetImportPlan, ALineWithoutACaptionLineIsPlacedByItsOwnNumberOfFields) {
  TSheetImportSheet fourShown = Sheet();
  for (TSheetImportColumn& col : fourShown.Columns) col.Shown = false;
  for (Integer c : {cStart, cEnd, cTime, cTask}) fourShown.Columns[size_t(c)].Shown = true;
  const Fields ten(10, u"x");
  const struct {
    const char* what;
    TSheetImportSheet sheet;
    Fields line;
    std::vector<Integer> columns;
    LeftOut leftOut;
  } cases[] = {
      {"two fields", Sheet(), {u"a", u"b"}, {cStart, cEnd}, {}},
      {"four fields", Sheet(), {u"a", u"b", u"c", u"d"}, {cStart, cEnd, cTask, cComment}, {}},
      {"five fields",
       Sheet(),
       {u"a", u"b", u"c", u"d", u"e"},
       {cStart, cEnd, cTask, cComment},
       {{R::BeyondFourth, u"", 5}}},
      {"an empty fifth field loses nothing",
       Sheet(),
       {u"a", u"b", u"c", u"d", u" "},
       {cStart, cEnd, cTask, cComment},
       {}},
      {"as many fields as shown columns",
       Sheet(),
       ten,
       {cStart, cEnd, cTime, cDayTime, cUnits, cDayUnits, cMoney, cDayMoney, cTask, cComment},
       {}},
      {"four fields under four shown columns",
       fourShown,
       {u"a", u"b", u"c", u"d"},
       {cStart, cEnd, cTime, cTask},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LeftOut leftOut;
    EXPECT_EQ(SheetImportPlanLine(c.sheet, c.line, leftOut), c.columns);
    EXPECT_EQ(leftOut, c.leftOut);
  }
}

TEST(SheetImportPlan, AWholeTextIsPlacedLineByLineAndHoldsPeriodsOnlyWithAReadableStart) {
  const TScopeExit restore{[settings = LibFormatSettings()] { SetLibFormatSettings(settings); }};
  SetLibFormatSettings(UsFormatSettings());
  const String s = u"2026-12-12 09:00", e = u"2026-12-12 10:00";
  const std::vector<Integer> four = {cStart, cEnd, cTask, cComment};
  const struct {
    const char* what;
    std::vector<Fields> lines;
    bool caption;
    std::vector<std::vector<Integer>> columns;
    LeftOut leftOut;
    bool periods;
  } cases[] = {
      {"a line of five among lines of four",
       {{s, e, u"Build", u"ok"}, {s, e, u"Build", u"ok", u"x"}, {s, e, u"Test", u"fine"}},
       false,
       {four, four, four},
       {{R::BeyondFourth, u"", 5}},
       true},
      {"two captions over four fields",
       {{u"Start", u"End"}, {s, e, u"Build", u"ok"}, {s, e}},
       true,
       {{}, {cStart, cEnd}, {cStart, cEnd}},
       {{R::BeyondCaptions, u"", 3}, {R::BeyondCaptions, u"", 4}},
       true},
      {"a field under an empty caption",
       {{u"Start", u"", u"End"}, {s, u"lost", e}},
       true,
       {{}, {cStart, -1, cEnd}},
       {{R::NoColumn, u"", 2}},
       true},
      {"totals per task",
       {{u"\"Entwicklung\"", u"0.00", u"0.00", u"2.50", u"2.50"}},
       false,
       {four},
       {{R::BeyondFourth, u"", 5}},
       false},
      {"minutes per task under a line of one caption",
       {{u"task", u"time (minutes)"}, {u"Kunde A: Entwicklung", u"150"}},
       false,
       {{cStart, cEnd}, {cStart, cEnd}},
       {},
       false},
      {"a start only in the task's place",
       {{u"Start", u"Task"}, {u"x", s}},
       true,
       {{}, {cStart, cTask}},
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TSheetImportPlan plan = SheetImportPlan(Sheet(), c.lines);
    EXPECT_EQ(plan.CaptionLine, c.caption);
    EXPECT_EQ(plan.Columns, c.columns);
    EXPECT_EQ(plan.LeftOut, c.leftOut);
    EXPECT_EQ(plan.HoldsPeriods, c.periods);
  }
}

TEST(SheetImportPlan, TheMessageTellsEachFieldWithItsReason) {
  EXPECT_EQ(SheetImportLeftOutText({}), u"");
  EXPECT_EQ(SheetImportLeftOutText({{R::BeyondFourth, u"", 5},
                                    {R::NoColumn, u"Client", 5},
                                    {R::ColumnTaken, u"Task", 4},
                                    {R::NoColumn, u"Billable", 6},
                                    {R::Calculated, u"Date", 1},
                                    {R::BeyondCaptions, u"", 3},
                                    {R::BeyondCaptions, u"", 4}}),
            u"These fields of the file were not imported:\r\n"
            u"\"Client\", \"Billable\": the sheet has no column of that name\r\n"
            u"\"Date\": a column the sheet works out itself\r\n"
            u"\"Task\": its column already took another field\r\n"
            u"field 3, field 4 of some lines: beyond the fields of the caption line\r\n"
            u"field 5 of some lines: beyond the fourth field of a line without a caption line");
  // A line of many fields is told in a few words.
  EXPECT_EQ(SheetImportLeftOutText({{R::BeyondFourth, u"", 9},
                                    {R::BeyondFourth, u"", 7},
                                    {R::BeyondFourth, u"", 5},
                                    {R::BeyondFourth, u"", 6},
                                    {R::BeyondFourth, u"", 10}}),
            u"These fields of the file were not imported:\r\n"
            u"field 5-7, field 9, field 10 of some lines: beyond the fourth field of a line without a "
            u"caption line");
}

}  // namespace
}  // namespace hv
