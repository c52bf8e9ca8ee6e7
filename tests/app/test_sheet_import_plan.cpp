// Each rule of the import's column planner alone, over a sheet described by hand: which column a
// field names, which first line is a caption line, how a line without one is placed, and what is
// left out and why.

#include "app/sheet_import_plan.h"

#include "base/UvrSysDeclars.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <map>

namespace hv {
namespace {

using Fields = std::vector<String>;
using LeftOut = std::vector<TSheetImportLeftOutField>;
using R = TSheetImportLeftOut;

// The constants are the positions of the columns in Sheet()'s default order, from cDate at 0 to
// cComment at 10. They serve both as indexes into sheet.Columns and as the column numbers a plan
// is expected to return. In those expectations, -1 marks a field that is placed in no column.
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
  // The captions are listed in the same order as the enum above. Each column keeps its English
  // caption even when AShown replaces the caption on screen, so a German sheet still lets English
  // words name its columns. AShown, when given, must have as many entries as this list, because it
  // is indexed by the same c.
  const Fields english = {u"Date",        u"Start", u"End",         u"Time",         u"Time @ Day", u"Units",
                          u"Units @ Day", u"Money", u"Money @ Day", u"Task / Group", u"Comment"};
  using K = TSheetImportCalculated;
  // This is the kind of calculation behind each column. Date, Duration and Number mark columns the
  // sheet works out itself. No marks the start, end, task and comment, which keep what the file
  // gives; a field whose caption names a calculated column is reported as Calculated.
  const K kinds[] = {K::Date,   K::No,     K::No,     K::Duration, K::Duration, K::Number,
                     K::Number, K::Number, K::Number, K::No,       K::No};
  TSheetImportSheet sheet;
  for (size_t c = 0; c < english.size(); ++c)
    sheet.Columns.push_back({AShown.empty() ? english[c] : AShown[c], english[c], c != cDate, kinds[c]});
  // These role indexes are the columns a line without a caption line falls back to, in the order
  // start, end, task, comment, whenever it cannot fill the shown columns in order.
  sheet.Start = cStart;
  sheet.End = cEnd;
  sheet.Task = cTask;
  sheet.Comment = cComment;
  return sheet;
}

// The sheet showing only the given columns.
TSheetImportSheet Showing(std::initializer_list<Integer> AColumns) {
  // Starting from Sheet() keeps the roles and kinds; only the Shown flags change. The indexes
  // given must lie in 0..10, since they are converted to size_t and used without a check.
  TSheetImportSheet sheet = Sheet();
  for (TSheetImportColumn& col : sheet.Columns) col.Shown = false;
  for (Integer c : AColumns) sheet.Columns[size_t(c)].Shown = true;
  return sheet;
}

// Restores the format settings a test sets.
class TFormatsScope {
 public:
  // The member initializer for FSaved runs before this body, so FSaved holds the settings in force
  // before the test's settings are installed. The destructor therefore puts those back even when
  // an expectation fails.
  explicit TFormatsScope(TFormatSettings (*ASettings)()) { SetLibFormatSettings(ASettings()); }
  ~TFormatsScope() { SetLibFormatSettings(FSaved); }

 private:
  TFormatSettings FSaved = LibFormatSettings();
};

// These are the German captions in the order of the English ones; Sheet(kGerman) shows them while
// the English captions still name the columns.
const Fields kGerman = {u"Datum",     u"Beginn",          u"Ende", u"Zeit",       u"Zeit @ Tag",
                        u"Einheiten", u"Einheiten @ Tag", u"Geld", u"Geld @ Tag", u"Aufgabe / Gruppe",
                        u"Kommentar"};

// A column's own caption (whole or a " / " part, either language) names it more strongly than
// another tracker's word; "+ time" is the start's and end's only.
TEST(SheetImportPlan, AFieldNamesTheColumnOfItsCaptionInEitherLanguageOrOfATrackersWord) {
  // none is a default TSheetImportNamed, the result expected for a field that names no column. In
  // the other results, the flag is true for a column's own caption (the whole caption or a " / "
  // part) and false for another tracker's word. For example, "start time" gives {cStart, false}.
  const TSheetImportSheet english = Sheet(), german = Sheet(kGerman);
  const TSheetImportNamed none;
  const struct {
    const char16_t* field;
    TSheetImportNamed underEnglish, underGerman;
  } cases[] = {
      {u"Start", {cStart, true}, {cStart, true}},
      {u"  tASK / group ", {cTask, true}, {cTask, true}},
      {u"Group", {cTask, true}, {cTask, true}},
      {u"Task", {cTask, true}, {cTask, true}},
      {u"\u00A0Start\u00A0", {cStart, true}, {cStart, true}},
      {u"start time", {cStart, false}, {cStart, false}},
      {u"End Time", {cEnd, false}, {cEnd, false}},
      {u"Time", {cTime, true}, {cTime, true}},
      {u"Time @ Day", {cDayTime, true}, {cDayTime, true}},
      {u"activity", {cTask, false}, {cTask, false}},
      {u"Project", {cTask, false}, {cTask, false}},
      {u"description", {cComment, false}, {cComment, false}},
      {u"NOTES", {cComment, false}, {cComment, false}},
      {u"Beginn", none, {cStart, true}},
      {u"aufgabe", none, {cTask, true}},
      {u"ende time", none, {cEnd, false}},
      {u"Task time", none, none},
      {u"comment time", none, none},
      {u"duration minutes", none, none},
      {u"time (minutes)", none, none},
      {u"Client", none, none},
      {u"Begin", none, none},
      {u"\u00A0", none, none},
      {u"", none, none},
  };
  // Each field is checked under both sheets, and its UTF-8 text is printed on failure. "Beginn"
  // names the start only under the German sheet, because only there is it a shown caption. "ende
  // time" names the end there through "+ time". "Task time" names nothing under either sheet,
  // because only the start and end take "+ time".
  for (const auto& c : cases) {
    EXPECT_EQ(SheetImportColumnNamedBy(english, c.field), c.underEnglish) << Utf16ToUtf8(c.field);
    EXPECT_EQ(SheetImportColumnNamedBy(german, c.field), c.underGerman) << Utf16ToUtf8(c.field);
  }
}

// US settings let "12/9/2026 9:00 AM" read as a date and time. A line holding one then stops the
// line being a caption line, as does an ISO date and time such as "2026-12-09 09:00", even beside
// captions.
TEST(SheetImportPlan, ACaptionLineNamesTwoColumnsAndHoldsNoDateTime) {
  const TFormatsScope us(UsFormatSettings);
  // When only one column is shown, that column's caption alone (or a part of it) makes a caption
  // line. When more columns are shown, one caption is not enough, and a hidden column's caption
  // does not count.
  const TSheetImportSheet oneShown = Showing({cTask}), startShown = Showing({cStart});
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
      {"a part of the one shown column's caption", oneShown, {u"Task"}, true},
      {"one caption where more are shown", Sheet(), {u"Task / Group"}, false},
      {"a hidden column's caption where one is shown", startShown, {u"Comment"}, false},
      {"the shown start's caption", startShown, {u"Start"}, true},
      {"captions with no-break spaces", Sheet(), {u"Start\u00A0", u"\u00A0End"}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetImportIsCaptionLine(c.sheet, c.line), c.caption) << c.what;
}

// SheetImportPlanCaptionLine returns one column per caption, or -1, and appends the reason,
// caption and 1-based field position for each caption it leaves out. In the second case, Project
// at field 5 loses to Task at field 6, because Task is an own caption and Project only a tracker's
// word. "Date" is left out as Calculated, because only the sheet's own export (all own captions,
// none twice) fills calculated columns.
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
      {"another program's line fills only the typed columns, its task before its project",
       {u"Date", u"Start", u"End", u"Duration", u"Project", u"Task", u"Description"},
       {-1, cStart, cEnd, -1, -1, cTask, cComment},
       {{R::Calculated, u"Date", 1}, {R::NoColumn, u"Duration", 4}, {R::ColumnTaken, u"Project", 5}}},
      {"the task's time takes no column",
       {u"Start", u"End", u"Task time", u"Task"},
       {cStart, cEnd, -1, cTask},
       {{R::NoColumn, u"Task time", 3}}},
      {"a start time after the start",
       {u"Start time", u"Start", u"End"},
       {-1, cStart, cEnd},
       {{R::ColumnTaken, u"Start time", 1}}},
      {"a caption that names no column, trimmed of no-break spaces",
       {u"\u00A0Begin\u00A0", u"End", u"Task", u"Comment"},
       {-1, cEnd, cTask, cComment},
       {{R::NoColumn, u"Begin", 1}}},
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
      {"an empty caption takes nothing and is told nothing",
       {u"Start", u"", u"End", u"\u00A0"},
       {cStart, -1, cEnd, -1},
       {}},
  };
  // Each case starts with an empty leftOut and the default sheet. An empty caption, or one of
  // no-break spaces, takes -1 and adds no reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LeftOut leftOut;
    EXPECT_EQ(SheetImportPlanCaptionLine(Sheet(), c.captions, leftOut), c.columns);
    EXPECT_EQ(leftOut, c.leftOut);
  }
}

// A line as wide as the shown columns fills them in order only when nothing it puts into a column
// the calculation fills would be written over: a length, a number, a date as the cells show them.
TEST(SheetImportPlan, ALineWithoutACaptionLineIsPlacedByItsOwnNumberOfFields) {
  // SheetImportPlanLine places a line without a caption line by its field count. It fills the
  // shown columns in order only if every field landing in a calculated column reads as that
  // column's cells show it; otherwise the line falls back to the four roles. Every non-empty field
  // past the fourth is then reported as BeyondFourth with its position.
  const TFormatsScope us(UsFormatSettings);
  const TSheetImportSheet timeShown = Showing({cStart, cEnd, cTime, cTask});
  const TSheetImportSheet moneyShown = Showing({cStart, cEnd, cMoney, cComment});
  const TSheetImportSheet allShown =
      Showing({cDate, cStart, cEnd, cTime, cDayTime, cUnits, cDayUnits, cMoney, cDayMoney, cTask, cComment});
  // These ISO starts and ends fill the start and end columns in both placements, so the cases
  // differ only in the fields after them.
  const String s = u"2026-12-01 09:00", e = u"2026-12-01 10:00";
  const std::vector<Integer> four = {cStart, cEnd, cTask, cComment};
  // These are the ten shown columns of the default sheet, with the date hidden, in order.
  const std::vector<Integer> ten = {cStart,    cEnd,   cTime,     cDayTime, cUnits,
                                    cDayUnits, cMoney, cDayMoney, cTask,    cComment};
  const struct {
    const char* what;
    TSheetImportSheet sheet;
    Fields line;
    std::vector<Integer> columns;
    LeftOut leftOut;
  } cases[] = {
      {"two fields", Sheet(), {u"a", u"b"}, {cStart, cEnd}, {}},
      {"four fields", Sheet(), {u"a", u"b", u"c", u"d"}, four, {}},
      {"five fields", Sheet(), {u"a", u"b", u"c", u"d", u"e"}, four, {{R::BeyondFourth, u"", 5}}},
      {"an empty fifth field loses nothing", Sheet(), {u"a", u"b", u"c", u"d", u" \u00A0"}, four, {}},
      {"a task where the time is shown", timeShown, {s, e, u"Build", u"ok"}, four, {}},
      {"a length where the time is shown",
       timeShown,
       {s, e, u"01:00:00", u"Build"},
       {cStart, cEnd, cTime, cTask},
       {}},
      {"a length of many hours",
       timeShown,
       {s, e, u"2000:00:00", u"Build"},
       {cStart, cEnd, cTime, cTask},
       {}},
      {"nothing where the time is shown", timeShown, {s, e, u"", u"Build"}, {cStart, cEnd, cTime, cTask}, {}},
      {"a task where the money is shown", moneyShown, {s, e, u"Build", u"ok"}, four, {}},
      {"an amount where the money is shown",
       moneyShown,
       {s, e, u"12.50", u"ok"},
       {cStart, cEnd, cMoney, cComment},
       {}},
      {"the sheet's own export of ten shown columns",
       Sheet(),
       {s, e, u"01:00:00", u"01:00:00", u"1.00", u"1.00", u"20.00", u"20.00", u"Build", u"ok"},
       ten,
       {}},
      {"another program's ten fields",
       Sheet(),
       {s, e, u"Build", u"ok", u"ACME", u"yes", u"3.5", u"Work", u"phone", u"note"},
       four,
       {{R::BeyondFourth, u"", 5},
        {R::BeyondFourth, u"", 6},
        {R::BeyondFourth, u"", 7},
        {R::BeyondFourth, u"", 8},
        {R::BeyondFourth, u"", 9},
        {R::BeyondFourth, u"", 10}}},
      {"a date as the date column shows it",
       allShown,
       {u"12/1/2026", s, e, u"", u"", u"", u"", u"", u"", u"Build", u"ok"},
       {cDate, cStart, cEnd, cTime, cDayTime, cUnits, cDayUnits, cMoney, cDayMoney, cTask, cComment},
       {}},
      {"a date in another form",
       allShown,
       {u"2026-12-01", s, e, u"", u"", u"", u"", u"", u"", u"Build", u"ok"},
       four,
       {{R::BeyondFourth, u"", 10}, {R::BeyondFourth, u"", 11}}},
  };
  // In "a date in another form", "2026-12-01" does not match the US form "12/1/2026", so the
  // eleven fields fall back to four. Fields 5 to 9 are empty, so only fields 10 and 11 are
  // reported.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LeftOut leftOut;
    EXPECT_EQ(SheetImportPlanLine(c.sheet, c.line, leftOut), c.columns);
    EXPECT_EQ(leftOut, c.leftOut);
  }
}

// A text holds periods when a line puts a start with a time of day into the start column; a
// date alone starts none, so totals per day are no periods.
TEST(SheetImportPlan, AWholeTextIsPlacedLineByLineAndHoldsPeriodsOnlyWithAReadableStart) {
  // The defaults give most cases US settings, the default sheet and an openQuoteLine of 0; only
  // the case with 3 expects an OpenQuote reason. A fourth value of true in a LeftOut entry means
  // every line that had that field lost it. For NoStart and similar reasons, the number is the
  // line, counted from 1 with the caption line included; for field reasons it is the field
  // position.
  const String s = u"2026-12-12 09:00", e = u"2026-12-12 10:00";
  const std::vector<Integer> four = {cStart, cEnd, cTask, cComment};
  const struct {
    const char* what;
    std::vector<Fields> lines;
    bool caption;
    std::vector<std::vector<Integer>> columns;
    LeftOut leftOut;
    bool periods;
    TFormatSettings (*settings)() = UsFormatSettings;
    TSheetImportSheet sheet = Sheet();
    size_t openQuoteLine = 0;
  } cases[] = {
      {"a line of five among lines of four",
       {{s, e, u"Build", u"ok"}, {s, e, u"Build", u"ok", u"x"}, {s, e, u"Test", u"fine"}},
       false,
       {four, four, four},
       {{R::BeyondFourth, u"", 5}},
       true},
      {"five fields on every line",
       {{s, e, u"Build", u"ok", u"x"}, {s, e, u"Test", u"fine", u"y", u""}},
       false,
       {four, four},
       {{R::BeyondFourth, u"", 5, true}},
       true},
      {"five fields on every line with data, an empty line between",
       {{s, e, u"Build", u"ok", u"x"}, {u""}, {u" ", u"\u00A0"}, {s, e, u"Test", u"fine", u"y"}},
       false,
       {four, {cStart}, {cStart, cEnd}, four},
       {{R::BeyondFourth, u"", 5, true}},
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
       {{R::NoColumn, u"", 2, true}},
       true},
      {"a start at midnight",
       {{u"12/1/2026 12:00 AM", u"12/1/2026 1:00 AM"}},
       false,
       {{cStart, cEnd}},
       {},
       true},
      {"totals per task",
       {{u"\"Entwicklung\"", u"0.00", u"0.00", u"2.50", u"2.50"}},
       false,
       {four},
       {{R::BeyondFourth, u"", 5, true}},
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
      {"totals per day",
       {{u"Day", u"Hours"}, {u"12/1/2026", u"7.50"}, {u"12/2/2026", u"6.00"}},
       false,
       {{cStart, cEnd}, {cStart, cEnd}, {cStart, cEnd}},
       {},
       false},
      {"totals per day without their captions",
       {{u"12/1/2026", u"7.50"}, {u"12/2/2026", u"6.00"}},
       false,
       {{cStart, cEnd}, {cStart, cEnd}},
       {},
       false},
      {"totals per day in German form",
       {{u"01.12.2026", u"7,50"}, {u"02.12.2026", u"6,00"}},
       false,
       {{cStart, cEnd}, {cStart, cEnd}},
       {},
       false,
       GermanFormatSettings},
      {"periods in German form",
       {{u"01.12.2026 09:00:00", u"01.12.2026 10:00:00"}},
       false,
       {{cStart, cEnd}},
       {},
       true,
       GermanFormatSettings},
      {"the start's caption names no column",
       {{u"Begin", u"End", u"Task", u"Comment"}, {s, e, u"Build", u"ok"}},
       true,
       {{}, {-1, cEnd, cTask, cComment}},
       {{R::NoColumn, u"Begin", 1}},
       false},
      {"a hidden column's caption over a start where only the start is shown",
       {{u"Comment"}, {u"6/1/2026 9:00 AM"}},
       false,
       {{cStart}, {cStart}},
       {{R::NoStart, u"", 1}},
       true,
       UsFormatSettings,
       Showing({cStart})},
      {"lines whose start cannot be read or has no time of day, among an empty line and a note",
       {{s, e, u"Build", u"ok"},
        {u"soon", e},
        {u"", u"x", u"", u"x", u""},
        {u""},
        {u" ", u"", u"Review"},
        {u"12/1/2026", e},
        {u"1/1/1850 9:00 AM", e}},
       false,
       {four, {cStart, cEnd}, four, {cStart}, {cStart, cEnd, cTask}, {cStart, cEnd}, {cStart, cEnd}},
       {{R::NoStart, u"", 2}, {R::NoStart, u"", 3}, {R::StartWithoutTime, u"", 6}, {R::NoStart, u"", 7}},
       true},
      {"lines whose end cannot be counted, among a midnight that ends the day and a running start",
       {{s, u"2026-12-12 24:00"},
        {s, u"later"},
        {s, u"12/12/2026"},
        {s, u"2026-12-12 08:59"},
        {s, u"1/1/1850 10:00 AM"},
        {s, u"\u00A0" + e + u"\u202F"},
        {s}},
       false,
       {{cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd},
        {cStart}},
       {{R::NoEnd, u"", 2}, {R::EndWithoutTime, u"", 3}, {R::EndBeforeStart, u"", 4}, {R::NoEnd, u"", 5}},
       true},
      {"dates alone in the form other programs write them",
       {{s, e}, {u"2026-12-12", e}, {s, u"2026-12-12"}, {u" 2026-12-12 ", u"2026-12-12"}},
       false,
       {{cStart, cEnd}, {cStart, cEnd}, {cStart, cEnd}, {cStart, cEnd}},
       {{R::StartWithoutTime, u"", 2}, {R::EndWithoutTime, u"", 3}, {R::StartWithoutTime, u"", 4}},
       true},
      {"starts and ends between no-break spaces",
       {{u"\u00A0" + s + u"\u00A0", u"\u202F" + e}},
       false,
       {{cStart, cEnd}},
       {},
       true},
      {"starts before 1900 only",
       {{u"1/1/1850 9:00 AM", u"1/1/1850 10:00 AM"}, {u"1899-12-31 09:00", u"1899-12-31 10:00"}},
       false,
       {{cStart, cEnd}, {cStart, cEnd}},
       {},
       false},
      {"a file that ends inside a quoted field",
       {{u"Start", u"End", u"Comment"}, {s, e, u"ok"}, {s, e, u"call, then\r\nwrite"}},
       true,
       {{}, {cStart, cEnd, cComment}, {cStart, cEnd, cComment}},
       {{R::OpenQuote, u"", 3}},
       true,
       UsFormatSettings,
       Sheet(),
       3},
      {"lines counted from the caption line",
       {{u"Start", u"End"}, {s, e}, {u"x", e}},
       true,
       {{}, {cStart, cEnd}, {cStart, cEnd}},
       {{R::NoStart, u"", 3}},
       true},
      {"ends of 24:00 after dates the sheet reads or not, and no-break spaces inside",
       {{s, u"12/12/2026 24:00"},
        {s, u"2026-12-12T24:00"},
        {s, u"2026-12-1 24:00"},
        {s, u"12-12 24:00"},
        {s, u"12/31/9999 24:00"},
        {s, u"12/12/2026 10:00\u202FAM"},
        {s, u"2026-12-12\u00A010:00"}},
       false,
       {{cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd},
        {cStart, cEnd}},
       {{R::NoEnd, u"", 3}, {R::NoEnd, u"", 4}, {R::NoEnd, u"", 5}},
       true},
  };
  // The settings are installed per case before planning, so dates like "01.12.2026" read under
  // German settings. HoldsPeriods is expected true only when some line puts a start with a time of
  // day after 1899 into the start column. For example, "12/1/2026" alone gives StartWithoutTime,
  // and "1/1/1850 9:00 AM" gives NoStart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TFormatsScope formats(c.settings);
    const TSheetImportPlan plan = SheetImportPlan(c.sheet, c.lines, c.openQuoteLine);
    EXPECT_EQ(plan.CaptionLine, c.caption);
    EXPECT_EQ(plan.Columns, c.columns);
    EXPECT_EQ(plan.LeftOut, c.leftOut);
    EXPECT_EQ(plan.HoldsPeriods, c.periods);
  }
}

// A line without any text in its fields makes no row; the lines that stay keep what was told of
// them by the numbers of the text's lines, and which of them were told for themselves.
TEST(SheetImportPlan, LinesWithoutTextAreTakenOutAndTheToldLinesStayMarked) {
  // Of the seven lines, the empty one and those with only spaces, tabs or no-break spaces are
  // dropped, leaving four.
  const TFormatsScope formats(UsFormatSettings);
  const String s = u"2026-12-12 09:00", e = u"2026-12-12 10:00";
  std::vector<Fields> lines = {{u"Start", u"End"},       {s, e},           {u""},
                               {u" ", u"\u00A0", u"\t"}, {u"", u"\u202F"}, {s, u"12/12/2026"},
                               {u"", u"", u"x"}};
  TSheetImportPlan plan = SheetImportPlan(Sheet(), lines);
  SheetImportDropLinesWithoutText(plan, lines);
  EXPECT_EQ(lines, (std::vector<Fields>{{u"Start", u"End"}, {s, e}, {s, u"12/12/2026"}, {u"", u"", u"x"}}));
  EXPECT_EQ(plan.Columns,
            (std::vector<std::vector<Integer>>{{}, {cStart, cEnd}, {cStart, cEnd}, {cStart, cEnd}}));
  EXPECT_EQ(plan.Told, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(plan.LeftOut, (LeftOut{{R::BeyondCaptions, u"", 3}, {R::EndWithoutTime, u"", 6}}));
}

// A field in a column the calculation fills is told only when the cell, once calculated, shows
// another value than the field: the same value in another form is kept.
TEST(SheetImportPlan, AFieldTheCalculationWroteOverIsToldAsTheCellsShowThem) {
  // SheetImportRecalculated compares each field in a calculated column with the cell as the
  // calculation leaves it. Here the plan is built by hand: it counts as having a caption line when
  // the first line's columns are empty.
  const TFormatsScope us(UsFormatSettings);
  const TSheetImportSheet sheet =
      Showing({cDate, cStart, cEnd, cTime, cDayTime, cUnits, cDayUnits, cMoney, cDayMoney, cTask, cComment});
  const String s = u"12/1/2026 9:00 AM", e = u"12/1/2026 10:00 AM";
  const std::vector<Integer> money = {cStart, cEnd, cMoney, cComment};
  // The cells as the calculation leaves them for the one period of every line; it leaves the others
  // as the file gave them.
  const std::map<Integer, String> after = {{cDate, u"12/1/2026"}, {cTime, u"01:00:00"}, {cUnits, u"1.00"},
                                           {cMoney, u"20.00"},    {cTask, u""},         {cComment, u"ok"}};
  const struct {
    const char* what;
    std::vector<Fields> lines;
    std::vector<std::vector<Integer>> columns;
    LeftOut told;
  } cases[] = {
      {"another amount on every line",
       {{s, e, u"12.50", u"ok"}, {s, e, u"99", u"ok"}},
       {money, money},
       {{R::Recalculated, u"", 3, true}}},
      {"another amount on some lines",
       {{s, e, u"20.00", u"ok"}, {s, e, u"99", u"ok"}, {s, e, u"", u"ok"}},
       {money, money, money},
       {{R::Recalculated, u"", 3}}},
      {"the same values in other forms",
       {{u"12/01/2026", s, e, u"1:00", u"1", u"20", u"ok"}},
       {{cDate, cStart, cEnd, cTime, cUnits, cMoney, cComment}},
       {}},
      {"a length and a date the sheet works out otherwise",
       {{u"12/2/2026", s, e, u"03:00:00", u"\u00A0"}},
       {{cDate, cStart, cEnd, cTime, cUnits}},
       {{R::Recalculated, u"", 1, true}, {R::Recalculated, u"", 4, true}}},
      {"a text the calculation left as it stood", {{s, u"", u"Build"}}, {{cStart, cEnd, cDayTime}}, {}},
      {"under a caption line, by its caption",
       {{u"Start", u"End", u"Money", u"Units"}, {s, e, u"12.50", u" 1.00 "}},
       {{}, {cStart, cEnd, cMoney, cUnits}},
       {{R::Recalculated, u"Money", 3, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSheetImportPlan plan;
    plan.CaptionLine = c.columns.front().empty();
    plan.Columns = c.columns;
    // The cell after calculation is the value from `after` for the columns listed there; otherwise
    // it is the file's own field in that column, found by the column's position in the line's
    // plan. The column must therefore be in that line's plan.
    const auto cellAfter = [&](size_t ALine, Integer AColumn) {
      if (const auto it = after.find(AColumn); it != after.end()) return it->second;
      const std::vector<Integer>& columns = c.columns.at(ALine);
      return c.lines.at(ALine).at(
          size_t(std::find(columns.begin(), columns.end(), AColumn) - columns.begin()));
    };
    EXPECT_EQ(SheetImportRecalculated(sheet, plan, c.lines, cellAfter), c.told);
  }
}

// An empty list gives an empty text. Otherwise the reasons appear grouped in the order the
// expected text shows, with quoted captions before field positions and line reasons last.
// Positions and lines are listed in ascending order, and "of some lines" is added only when the
// flag is false.
TEST(SheetImportPlan, TheMessageTellsEachFieldWithItsReason) {
  EXPECT_EQ(SheetImportLeftOutText({}), u"");
  // In the second call, fields 5, 6 and 7, all flagged true, join into the run "field 5-7". Fields
  // 9 and 10 are flagged false and form their own entry with "of some lines".
  EXPECT_EQ(SheetImportLeftOutText({{R::BeyondFourth, u"", 5},
                                    {R::NoStart, u"", 4},
                                    {R::Recalculated, u"", 3},
                                    {R::Recalculated, u"Money", 8, true},
                                    {R::NoColumn, u"Client", 5},
                                    {R::ColumnTaken, u"Task", 4},
                                    {R::NoColumn, u"Billable", 6},
                                    {R::Calculated, u"Date", 1},
                                    {R::BeyondCaptions, u"", 3},
                                    {R::BeyondCaptions, u"", 4}}),
            u"Not all of the file was taken into the sheet as it stood:\r\n"
            u"\"Client\", \"Billable\": the sheet has no column of that name\r\n"
            u"\"Date\": a column the sheet works out itself\r\n"
            u"\"Task\": its column already took another field\r\n"
            u"field 3, field 4 of some lines: beyond the fields of the caption line\r\n"
            u"field 5 of some lines: beyond the fourth field of a line without a caption line\r\n"
            u"\"Money\": the sheet worked it out anew\r\n"
            u"field 3 of some lines: the sheet worked it out anew\r\n"
            u"line 4: no start that the sheet can read");
  // A line of many fields is told in a few words, and "of some lines" only where not every line had
  // the field.
  EXPECT_EQ(SheetImportLeftOutText({{R::BeyondFourth, u"", 9},
                                    {R::BeyondFourth, u"", 7, true},
                                    {R::BeyondFourth, u"", 5, true},
                                    {R::BeyondFourth, u"", 6, true},
                                    {R::BeyondFourth, u"", 10},
                                    {R::BeyondCaptions, u"", 3, true}}),
            u"Not all of the file was taken into the sheet as it stood:\r\n"
            u"field 3: beyond the fields of the caption line\r\n"
            u"field 5-7: beyond the fourth field of a line without a caption line\r\n"
            u"field 9, field 10 of some lines: beyond the fourth field of a line without a caption line");
  // Each line the calculation cannot count says why.
  EXPECT_EQ(SheetImportLeftOutText({{R::OpenQuote, u"", 9},
                                    {R::EndBeforeStart, u"", 6},
                                    {R::StartWithoutTime, u"", 2},
                                    {R::NoEnd, u"", 3},
                                    {R::EndWithoutTime, u"", 4},
                                    {R::StartWithoutTime, u"", 5}}),
            u"Not all of the file was taken into the sheet as it stood:\r\n"
            u"line 2, line 5: the start has no time of day\r\n"
            u"line 3: no end that the sheet can read\r\n"
            u"line 4: the end has no time of day\r\n"
            u"line 6: the end lies before the start\r\n"
            u"line 9: the file ends inside a quoted field that opens there");
}

// However many fields a file leaves out, and however long their captions, each reason names a few
// and counts the rest in the locale's digits, so that the message fits a box on any screen.
TEST(SheetImportPlan, TheMessageNamesAFewFieldsPerReasonAndCountsTheRest) {
  LeftOut everyOther, lines;
  for (Integer n = 5; n <= 4001; n += 2) everyOther.push_back({R::BeyondFourth, u"", n});
  for (Integer n = 3; n <= 2001; n += 2) lines.push_back({R::NoStart, u"", n});
  // A 300-character caption shows how a long caption is cut. "x\r\ny" turns its CR and LF into two
  // spaces, and the text stops after 39 characters with an ellipsis: the 4 of "x  y" plus 35 w.
  const String longCaption(300, u'w');
  const struct {
    const char* what;
    TFormatSettings (*settings)();
    LeftOut leftOut;
    String reason;
  } cases[] = {
      {"1,999 positions", UsFormatSettings, everyOther,
       u"field 5, field 7 and 1,997 more of some lines: beyond the fourth field of a line without a caption "
       u"line"},
      {"in German digits", GermanFormatSettings, everyOther,
       u"field 5, field 7 and 1.997 more of some lines: beyond the fourth field of a line without a caption "
       u"line"},
      {"1,000 lines", UsFormatSettings, lines,
       u"line 3, line 5 and 998 more: no start that the sheet can read"},
      {"three captions are all named",
       UsFormatSettings,
       {{R::NoColumn, u"a", 1}, {R::NoColumn, u"b", 2}, {R::NoColumn, u"c", 3}},
       u"\"a\", \"b\", \"c\": the sheet has no column of that name"},
      {"captions before positions, runs counted by their fields",
       UsFormatSettings,
       {{R::NoColumn, u"", 9},
        {R::NoColumn, u"", 10},
        {R::NoColumn, u"", 11},
        {R::NoColumn, u"a", 1},
        {R::NoColumn, u"b", 2},
        {R::NoColumn, u"", 4}},
       u"\"a\", \"b\" and 4 more: the sheet has no column of that name"},
      {"a long caption is cut, its line breaks flattened",
       UsFormatSettings,
       {{R::NoColumn, u"x\r\ny" + longCaption, 1}},
       u"\"x  y" + String(35, u'w') + u"\u2026\": the sheet has no column of that name"},
      {"line and paragraph separators are flattened as line breaks are",
       UsFormatSettings,
       {{R::NoColumn, u"a\u2028b\u2029c\u0085d", 1}},
       u"\"a b c d\": the sheet has no column of that name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The count uses the locale's thousands separator: "1,997" under US settings and "1.997" under
    // German ones. In "runs counted by their fields", the run 9-11 counts as three fields, which
    // with field 4 gives "4 more".
    const TFormatsScope formats(c.settings);
    EXPECT_EQ(SheetImportLeftOutText(c.leftOut),
              u"Not all of the file was taken into the sheet as it stood:\r\n" + c.reason);
  }
}

// A text refused for holding no periods says which of its fields found no place, which tells why
// no start reached the sheet.
TEST(SheetImportPlan, ARefusalTellsTheFieldsLeftOutWithTheirReasons) {
  // SheetImportRefusalText gives an empty text for a plan with a readable period. With no readable
  // start at all, it says the file holds no periods. When a caption line exists but no start
  // reached the sheet, it lists each left-out field with its reason.
  const TFormatsScope us(UsFormatSettings);
  const String s = u"12/1/2026 9:00 AM", e = u"12/1/2026 10:00 AM";
  EXPECT_EQ(SheetImportRefusalText(SheetImportPlan(Sheet(), {{s, e}})), u"");
  EXPECT_EQ(SheetImportRefusalText(SheetImportPlan(Sheet(), {{u"Entwicklung", u"2.50"}})),
            u"The file holds no periods: none of its lines has a start (a date with a time of day) that the "
            u"sheet can read. The sheet was left as it was.");
  // Neither "Begin" nor "From" names a column of the default sheet, so the start column stays
  // empty and the refusal names that caption.
  for (const char16_t* start : {u"Begin", u"From"}) {
    SCOPED_TRACE(Utf16ToUtf8(start));
    const String text =
        SheetImportRefusalText(SheetImportPlan(Sheet(), {{start, u"End", u"Task"}, {s, e, u"Build"}}));
    EXPECT_EQ(text,
              u"The file was not imported: no start (a date with a time of day) reached the sheet. The sheet "
              u"was left as it was. These fields of the file found no place:\r\n\"" +
                  String(start) + u"\": the sheet has no column of that name");
  }
}

}  // namespace
}  // namespace hv
