#pragma once
// Where the fields of a separated text go in a time sheet: which first line names the columns,
// which column a field names, how a line without such a first line is placed, what is left out and
// why, and whether the text holds any period at all. Plain functions over a description of the
// sheet's columns, so that each rule is read and tested without a sheet.

#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <vector>

namespace hv {

// What the calculation writes into a column; a column a person types holds anything.
enum class TSheetImportCalculated { No, Date, Duration, Number };

// A column of the sheet as an import sees it.
struct TSheetImportColumn {
  String Caption;         // as the caption row shows it, in the language shown
  String EnglishCaption;  // the program's own
  bool Shown = true;
  TSheetImportCalculated Calculated = TSheetImportCalculated::No;
};

// The sheet's columns in grid order, and where the four typed ones are.
struct TSheetImportSheet {
  std::vector<TSheetImportColumn> Columns;
  Integer Start = -1, End = -1, Task = -1, Comment = -1;
};

enum class TSheetImportLeftOut {
  NoColumn,        // no column of that name
  Calculated,      // a column the sheet works out itself
  ColumnTaken,     // its column already took another field
  BeyondCaptions,  // beyond the fields of the caption line
  BeyondFourth,    // beyond the fourth field of a line without a caption line
  Recalculated,    // imported, then replaced by what the calculation worked out
  // Whole lines, imported as rows the calculation cannot count as the periods they hold:
  NoStart,           // a start it cannot read, or an end without a start
  StartWithoutTime,  // a date alone for the start
  NoEnd,             // an end it cannot read
  EndWithoutTime,    // a date alone for the end
  EndBeforeStart,    // an end before the start
  OpenQuote,         // a line whose quoted field the end of the file left open
};

// A field that was not imported or not kept: the caption line's field by its text, another by its
// position; or a line told for itself.
struct TSheetImportLeftOutField {
  TSheetImportLeftOut Reason = TSheetImportLeftOut::NoColumn;
  String Caption;          // trimmed; empty for a field of a data line
  Integer Number = 0;      // 1-based position in its line, or of the line in the text
  bool EveryLine = false;  // a field of a data line that every data line left out for its reason
  friend bool operator==(const TSheetImportLeftOutField&, const TSheetImportLeftOutField&) = default;
};

// The column a field names (-1 for none), and whether it names it by the column's own caption:
// whole or a part written with " / ", in the language shown or in English. Letter case and blanks
// around, no-break spaces included, do not count. The other ways are the start or end caption
// followed by the word "time", and the words other trackers use for the task and the comment. A
// whole caption is preferred over the other ways.
struct TSheetImportNamed {
  Integer Column = -1;
  bool OwnCaption = false;
  friend bool operator==(const TSheetImportNamed&, const TSheetImportNamed&) = default;
};
TSheetImportNamed SheetImportColumnNamedBy(const TSheetImportSheet& ASheet, const String& AField);

// Whether a field holds a date and time the sheet can read.
bool SheetImportReadsAsDateTime(const String& AField);
// Whether a field holds a start of a period: a date and time the sheet can read, with a time of day
// (a date alone starts no period), in 1900 or later. Blanks around, no-break spaces included, do
// not count.
bool SheetImportReadsAsStart(const String& AField);

// A first line that names the sheet's columns: at least two of its fields name columns and none
// reads as a date and time; or the very captions of the shown columns, as the sheet's own export
// writes them.
bool SheetImportIsCaptionLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields);

// A caption line as this program writes one: each field a whole caption of another column. Only
// such a line fills the columns the calculation fills.
bool SheetImportIsOwnCaptionLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields);

// Where the fields under a caption line go: each to the column it names. A field naming a column by
// its own caption takes it before one naming it another way; among equals the first takes it. The
// fields no column takes are added to ALeftOut.
std::vector<Integer> SheetImportPlanCaptionLine(const TSheetImportSheet& ASheet,
                                                const std::vector<String>& AFields,
                                                std::vector<TSheetImportLeftOutField>& ALeftOut);

// Where the fields of a line go in a text without a caption line: a line of as many fields as the
// sheet shows columns fills them in order (the exports written before caption lines) when every
// filled field that lands in a column the calculation fills reads as what the calculation writes
// there; any other line fills start, end, task and comment, and the rest are left out. The filled
// fields that land nowhere are added to ALeftOut.
std::vector<Integer> SheetImportPlanLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields,
                                         std::vector<TSheetImportLeftOutField>& ALeftOut);

// The whole text: the column of each field of each line (the caption line's own entry empty), and
// what was left out, each field once, in the order met (a filled field under an empty caption has
// no column of that name; a line without data counts for no "every line"), then, in a text that
// holds periods, the lines whose period the calculation cannot count (not an empty line, nor one
// without start and end, nor one with a start alone), each for its first fault, then the line
// whose quoted field the end of the text left open, AOpenQuoteLine (counted from 1; 0: none).
// Told says, per entry of Columns, whether LeftOut tells that line for itself.
struct TSheetImportPlan {
  bool CaptionLine = false;
  std::vector<std::vector<Integer>> Columns;
  std::vector<TSheetImportLeftOutField> LeftOut;
  bool HoldsPeriods = false;  // a line puts a start into the start column
  std::vector<bool> Told;
};
TSheetImportPlan SheetImportPlan(const TSheetImportSheet& ASheet,
                                 const std::vector<std::vector<String>>& ALines, size_t AOpenQuoteLine = 0);

// Takes the data lines without any text in their fields (empty, blanks, delimiters alone) out of
// ALines and out of the plan's entries: such a line is no line of the sheet and makes no row, as
// it counts for no field. What the plan tells keeps the numbers of the lines in the text.
void SheetImportDropLinesWithoutText(TSheetImportPlan& APlan, std::vector<std::vector<String>>& ALines);

// Writes each start and end that the plan puts into the sheet, where the sheet reads it as a date
// with a time of day, in the form the sheet shows starts and ends in (the locale's), as a calculation
// leaves them; any other text, and every text of a line told for itself, stays as the file gave it,
// where the user finds what was told of it.
void SheetImportInSheetForm(const TSheetImportSheet& ASheet, const TSheetImportPlan& APlan,
                            std::vector<std::vector<String>>& ALines);

// The filled fields the plan put into columns the calculation fills whose value the calculation
// replaced, compared as the cells show them; ACellAfter answers the text the calculation left in a
// column for a line of ALines. Each field once, told as replaced in every line when it was.
std::vector<TSheetImportLeftOutField> SheetImportRecalculated(
    const TSheetImportSheet& ASheet, const TSheetImportPlan& APlan,
    const std::vector<std::vector<String>>& ALines,
    const std::function<String(size_t ALine, Integer AColumn)>& ACellAfter);

// The one message after an import that tells what was left out or replaced and why, and the lines
// imported without a start that can be read; empty when there is nothing to tell.
// Each reason names a few fields and counts the rest.
String SheetImportLeftOutText(const std::vector<TSheetImportLeftOutField>& ALeftOut);
// Why a text that holds no periods is refused, with the fields left out and their reasons, which
// may be why no start reached the start column; empty for a text that holds periods.
String SheetImportRefusalText(const TSheetImportPlan& APlan);

}  // namespace hv
