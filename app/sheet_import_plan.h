#pragma once
// Where the fields of a separated text go in a time sheet: which first line names the columns,
// which column a field names, how a line without such a first line is placed, what is left out and
// why, and whether the text holds any period at all. Plain functions over a description of the
// sheet's columns, so that each rule is read and tested without a sheet.

#include "platform/rtl/RtlTypes.h"

#include <vector>

namespace hv {

// A column of the sheet as an import sees it.
struct TSheetImportColumn {
  String Caption;         // as the caption row shows it, in the language shown
  String EnglishCaption;  // the program's own
  bool Shown = true;
  bool Calculated = false;  // the calculation fills it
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
};

// A field that was not imported: the caption line's field by its text, another by its position.
struct TSheetImportLeftOutField {
  TSheetImportLeftOut Reason = TSheetImportLeftOut::NoColumn;
  String Caption;      // trimmed; empty for a field of a data line
  Integer Number = 0;  // 1-based position in its line
  friend bool operator==(const TSheetImportLeftOutField&, const TSheetImportLeftOutField&) = default;
};

// The column a field names, -1 for none. Letter case and blanks around do not count; a field names
// a column by its caption in the language shown or in English, by a part of a caption written with
// " / ", by such a caption followed by the word "time", and the task and comment columns also by
// the words other trackers use for them. A whole caption is preferred over the other ways.
Integer SheetImportColumnNamedBy(const TSheetImportSheet& ASheet, const String& AField);

// Whether a field holds a start or end the sheet can read (a date and time).
bool SheetImportReadsAsDateTime(const String& AField);

// A first line that names the sheet's columns: at least two of its fields name columns and none
// reads as a date and time; or the very captions of the shown columns, as the sheet's own export
// writes them.
bool SheetImportIsCaptionLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields);

// A caption line as this program writes one: each field a whole caption of another column. Only
// such a line fills the columns the calculation fills.
bool SheetImportIsOwnCaptionLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields);

// Where the fields under a caption line go: each to the column it names, the first of two fields
// naming one column taking it. The fields no column takes are added to ALeftOut.
std::vector<Integer> SheetImportPlanCaptionLine(const TSheetImportSheet& ASheet,
                                                const std::vector<String>& AFields,
                                                std::vector<TSheetImportLeftOutField>& ALeftOut);

// Where the fields of a line go in a text without a caption line, by the line's own number of
// fields: exactly as many as the sheet shows columns fill them in order (the exports written before
// caption lines); any other number fills start, end, task and comment, and the rest are left out.
// The filled fields that land nowhere are added to ALeftOut.
std::vector<Integer> SheetImportPlanLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields,
                                         std::vector<TSheetImportLeftOutField>& ALeftOut);

// The whole text: the column of each field of each line (the caption line's own entry empty), and
// what was left out, each field once, in the order met (a filled field under an empty caption has
// no column of that name).
struct TSheetImportPlan {
  bool CaptionLine = false;
  std::vector<std::vector<Integer>> Columns;
  std::vector<TSheetImportLeftOutField> LeftOut;
  bool HoldsPeriods = false;  // a line puts a readable start into the start column
};
TSheetImportPlan SheetImportPlan(const TSheetImportSheet& ASheet,
                                 const std::vector<std::vector<String>>& ALines);

// The one message after an import that tells what was left out and why; empty when nothing was.
String SheetImportLeftOutText(const std::vector<TSheetImportLeftOutField>& ALeftOut);

}  // namespace hv
