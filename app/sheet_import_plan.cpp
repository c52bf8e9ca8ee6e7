#include "app/sheet_import_plan.h"

#include "app/program_texts.h"
#include "app/timesheet_calc.h"
#include "base/UvrDateTime.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LocaleFormat.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace hv {

namespace {

// Spreadsheets write no-break spaces around captions and values where a person sees blanks; a
// line break or TAB around a quoted field is no text either.
StringView Trimmed(StringView AText) {
  const auto blank = [](Char c) { return c < u' ' || IsBlankChar(c); };
  size_t a = 0, b = AText.size();
  while (a < b && blank(AText[a])) ++a;
  while (b > a && blank(AText[b - 1])) --b;
  return AText.substr(a, b - a);
}

bool IsFilled(const String& AField) { return !IsBlankText(AField); }

String Key(StringView AText) { return LowerCaseStr(Trimmed(AText)); }

// The words other time trackers head their typed columns with.
constexpr std::array<StringView, 2> kTaskWords = {u"activity", u"project"};
constexpr std::array<StringView, 2> kCommentWords = {u"description", u"notes"};

template <size_t N>
bool IsOneOf(const String& AKey, const std::array<StringView, N>& AWords) {
  return std::find(AWords.begin(), AWords.end(), StringView(AKey)) != AWords.end();
}

// Whether AKey is one of the column's whole captions.
bool IsWholeCaption(const TSheetImportColumn& ACol, const String& AKey) {
  return !AKey.empty() && (AKey == Key(ACol.Caption) || AKey == Key(ACol.EnglishCaption));
}

// The column's captions and the parts of those written with " / ", as keys.
std::vector<String> CaptionNames(const TSheetImportColumn& ACol) {
  std::vector<String> names;
  for (const String* caption : {&ACol.Caption, &ACol.EnglishCaption}) {
    names.push_back(Key(*caption));
    if (caption->find(u" / ") != String::npos)
      for (const String& part : SplitStrToDynStrArr(*caption, u" / ", false)) names.push_back(Key(part));
  }
  std::erase(names, String());
  return names;
}

bool IsCaptionPart(const TSheetImportColumn& ACol, const String& AKey) {
  const std::vector<String> names = CaptionNames(ACol);
  return std::find(names.begin(), names.end(), AKey) != names.end();
}

// "Start time" and "End time" head the start and end columns of other trackers.
bool IsCaptionAndTime(const TSheetImportColumn& ACol, const String& AKey) {
  for (const String& name : CaptionNames(ACol))
    if (AKey == name + u" time") return true;
  return false;
}

// A length in milliseconds as a cell of the sheet shows one, hours without bound ("2000:00:00"),
// or a time of day.
std::optional<Int64> ReadDuration(StringView AField) {
  const TFormatSettings& fs = LibFormatSettings();
  TDateTime value = 0;
  if (TryStrToTime(AField, value, fs)) return std::llround(value * 86400000.0);
  const std::vector<String> parts = SplitStrToDynStrArr(String(AField), String(1, fs.TimeSeparator), false);
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  // Nine digits of hours keep the milliseconds far inside their range.
  if (parts[0].size() > 9) return std::nullopt;
  // Hours, then minutes, then seconds when there are three parts.
  Int64 count = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool digits = !parts[i].empty() && std::all_of(parts[i].begin(), parts[i].end(),
                                                         [](Char c) { return c >= u'0' && c <= u'9'; });
    if (!digits || (i > 0 && (parts[i].size() != 2 || parts[i] >= u"60"))) return std::nullopt;
    Int64 part = 0;
    for (const Char c : parts[i]) part = part * 10 + (c - u'0');
    count = count * 60 + part;
  }
  return count * (parts.size() == 2 ? 60000 : 1000);
}

std::optional<TDateTime> ReadDate(StringView AField) {
  TDateTime value = 0;
  if (!TryStrToDate(AField, value, LibFormatSettings()) || DateTime_TruncDays(value) == 0)
    return std::nullopt;
  return value;
}

// A filled field as the cell of a column the calculation fills would show its value; none when it
// does not read as what the calculation writes there.
std::optional<String> ShownAsCalculated(TSheetImportCalculated AKind, const String& AField) {
  const StringView field = Trimmed(AField);
  switch (AKind) {
    case TSheetImportCalculated::No:
      return String(field);
    case TSheetImportCalculated::Date:
      if (const auto date = ReadDate(field)) return TimeSheet_DateText(DateOf(*date));
      break;
    case TSheetImportCalculated::Duration:
      if (const auto ms = ReadDuration(field)) return TimeSheet_DurationText(*ms);
      break;
    case TSheetImportCalculated::Number:
      if (Extended number = 0; TryStrToFloat(field, number, LibFormatSettings()))
        return TimeSheet_HoursText(number);
      break;
  }
  return std::nullopt;
}

// Whether a filled field reads as what the calculation writes into the column.
bool ReadsAsCalculated(TSheetImportCalculated AKind, const String& AField) {
  return ShownAsCalculated(AKind, AField).has_value();
}

std::vector<Integer> ShownColumns(const TSheetImportSheet& ASheet) {
  std::vector<Integer> shown;
  for (size_t c = 0; c < ASheet.Columns.size(); ++c)
    if (ASheet.Columns[c].Shown) shown.push_back(Integer(c));
  return shown;
}

// The captions of the shown columns in their order, as the sheet's own export writes them, each
// whole or a part written with " / ".
bool IsShownCaptions(const TSheetImportSheet& ASheet, const std::vector<String>& AFields) {
  const std::vector<Integer> shown = ShownColumns(ASheet);
  if (shown.size() != AFields.size()) return false;
  for (size_t j = 0; j < shown.size(); ++j)
    if (!IsCaptionPart(ASheet.Columns[size_t(shown[j])], Key(AFields[j]))) return false;
  return true;
}

// Whether the line fills the shown columns in order without a text landing where the calculation
// would write over it.
bool FillsShownColumns(const TSheetImportSheet& ASheet, const std::vector<String>& AFields,
                       const std::vector<Integer>& AShown) {
  if (AFields.size() != AShown.size()) return false;
  for (size_t j = 0; j < AFields.size(); ++j) {
    const TSheetImportCalculated kind = ASheet.Columns[size_t(AShown[j])].Calculated;
    if (IsFilled(AFields[j]) && !ReadsAsCalculated(kind, AFields[j])) return false;
  }
  return true;
}

// Fields of a data line that land nowhere lose nothing when they are empty.
void AddLeftOutPositions(std::vector<TSheetImportLeftOutField>& AList, TSheetImportLeftOut AReason,
                         const std::vector<String>& AFields, size_t AFrom) {
  for (size_t j = AFrom; j < AFields.size(); ++j)
    if (IsFilled(AFields[j])) AList.push_back({AReason, String(), Integer(j + 1)});
}

// The columns of a data line under the caption line: each field that of its caption, the fields
// beyond the captions and the filled ones under an empty caption left out.
std::vector<Integer> PlanUnderCaptions(const std::vector<Integer>& ANamed,
                                       const std::vector<String>& ACaptions,
                                       const std::vector<String>& AFields,
                                       std::vector<TSheetImportLeftOutField>& ALeftOut) {
  std::vector<Integer> columns(ANamed.begin(),
                               ANamed.begin() + std::ptrdiff_t(std::min(ANamed.size(), AFields.size())));
  for (size_t j = 0; j < columns.size(); ++j)
    if (!IsFilled(ACaptions[j]) && IsFilled(AFields[j]))
      ALeftOut.push_back({TSheetImportLeftOut::NoColumn, String(), Integer(j + 1)});
  AddLeftOutPositions(ALeftOut, TSheetImportLeftOut::BeyondCaptions, AFields, ANamed.size());
  return columns;
}

// The field a line puts into a column; empty when it puts none there.
String FieldIn(Integer AColumn, const std::vector<Integer>& AColumns, const std::vector<String>& AFields) {
  for (size_t j = 0; j < AColumns.size() && j < AFields.size(); ++j)
    if (AColumns[j] == AColumn) return AFields[j];
  return String();
}

bool StartsAPeriod(const TSheetImportSheet& ASheet, const std::vector<Integer>& AColumns,
                   const std::vector<String>& AFields) {
  return SheetImportReadsAsStart(FieldIn(ASheet.Start, AColumns, AFields));
}

// A start or end as the calculation takes it; 0 when it cannot read it, and for a date alone,
// which it would take for that day's midnight.
TDateTime PeriodDateTime(StringView AField) {
  const String field(Trimmed(AField));
  return TimeSheet_ReadsAsDateAlone(field) ? 0 : TimeSheet_ReadPeriodDateTime(field);
}

// Why the calculation cannot count a line as the period it holds: a start it cannot read or one
// without a time of day, an end without a start, an end it cannot read or one without a time of
// day, or an end before the start. A line with neither start nor end is a note, as the sheet's own
// export writes its rows of a task or a comment alone; a start without an end runs on.
std::optional<TSheetImportLeftOut> LineFault(const TSheetImportSheet& ASheet,
                                             const std::vector<Integer>& AColumns,
                                             const std::vector<String>& AFields) {
  using R = TSheetImportLeftOut;
  const String start(Trimmed(FieldIn(ASheet.Start, AColumns, AFields)));
  const String end(Trimmed(FieldIn(ASheet.End, AColumns, AFields)));
  if (start.empty()) return end.empty() ? std::nullopt : std::optional(R::NoStart);
  if (TimeSheet_ReadsAsDateAlone(start)) return R::StartWithoutTime;
  const TDateTime s = TimeSheet_ReadPeriodDateTime(start);
  if (s == 0) return R::NoStart;
  if (end.empty()) return std::nullopt;
  if (TimeSheet_ReadsAsDateAlone(end)) return R::EndWithoutTime;
  const TDateTime e = TimeSheet_ReadPeriodDateTime(end);
  if (e == 0) return R::NoEnd;
  if (e < s) return R::EndBeforeStart;
  return std::nullopt;
}

bool HoldsData(const std::vector<String>& AFields) {
  return std::any_of(AFields.begin(), AFields.end(), IsFilled);
}

// The fields of data lines left out, each once in the order met, told as left out of every line
// when each data line left it out for its reason. A line without data (an empty line between
// others) leaves nothing out and does not count.
class TLeftOutOfLines {
 public:
  void Add(const std::vector<String>& AFields, const std::vector<TSheetImportLeftOutField>& ALine) {
    if (!HoldsData(AFields)) return;
    ++FLines;
    for (const TSheetImportLeftOutField& f : ALine) {
      const auto [it, fresh] = FIndex.try_emplace({f.Reason, f.Number}, FFields.size());
      if (fresh) {
        FFields.push_back(f);
        FCounts.push_back(0);
      }
      ++FCounts[it->second];
    }
  }
  void AppendTo(std::vector<TSheetImportLeftOutField>& AList) {
    for (size_t i = 0; i < FFields.size(); ++i) {
      FFields[i].EveryLine = FCounts[i] == FLines;
      AList.push_back(std::move(FFields[i]));
    }
  }

 private:
  size_t FLines = 0;
  std::map<std::pair<TSheetImportLeftOut, Integer>, size_t> FIndex;
  std::vector<TSheetImportLeftOutField> FFields;
  std::vector<size_t> FCounts;
};

// --- the message ---------------------------------------------------------------------------------

// Whether a reason tells whole lines, which the message names by their place in the file.
bool IsLineReason(TSheetImportLeftOut AReason) {
  using R = TSheetImportLeftOut;
  switch (AReason) {
    case R::NoStart:
    case R::StartWithoutTime:
    case R::NoEnd:
    case R::EndWithoutTime:
    case R::EndBeforeStart:
    case R::OpenQuote:
      return true;
    default:
      return false;
  }
}

// How many fields a reason names before it counts the rest.
constexpr size_t kNamedFields = 2;

// A field by its place in its line, or a line by its place in the file.
String NumberText(bool ALines, const String& ANumber) {
  if (ALines) return ProgramText(u"ImportLineNumber", {{u"dynImportLineNumber", ANumber}});
  return ProgramText(u"ImportFieldNumber", {{u"dynImportFieldNumber", ANumber}});
}

// Fields or lines known by their position, in order: a run of three and more as one "first-last",
// the others one by one.
std::vector<TListedItem> PositionsNamed(std::vector<Integer> ANumbers, bool ALines) {
  std::sort(ANumbers.begin(), ANumbers.end());
  std::vector<TListedItem> named;
  for (size_t first = 0, last = 0; first < ANumbers.size(); first = last + 1) {
    last = first;
    while (last + 1 < ANumbers.size() && ANumbers[last + 1] == ANumbers[last] + 1) ++last;
    const size_t count = last - first + 1;
    if (count >= 3) {
      named.push_back(
          {NumberText(ALines, IntToStr(ANumbers[first]) + u"-" + IntToStr(ANumbers[last])), count});
      continue;
    }
    for (size_t k = first; k <= last; ++k) named.push_back({NumberText(ALines, IntToStr(ANumbers[k]))});
  }
  return named;
}

// The first few, then how many more fields there are.
String BoundedList(const std::vector<TListedItem>& ANamed) {
  return BoundedListText(ANamed, kNamedFields,
                         {u"ImportFieldsAndMore", u"dynImportFields", u"dynImportFieldCount"});
}

// Whether a text of a reason says that some lines, every line, or no line in particular held the
// field.
enum class TLines { Any, Every, Some };

// One line per reason, each beginning with a line break.
String ReasonLines(const std::vector<TSheetImportLeftOutField>& ALeftOut) {
  using R = TSheetImportLeftOut;
  struct TReasonText {
    R Reason;
    TLines Lines;
    StringView Key;
  };
  constexpr std::array<TReasonText, 15> kReasons = {{
      {R::NoColumn, TLines::Any, u"ImportLeftOutNoColumn"},
      {R::Calculated, TLines::Any, u"ImportLeftOutCalculated"},
      {R::ColumnTaken, TLines::Any, u"ImportLeftOutColumnTaken"},
      {R::BeyondCaptions, TLines::Every, u"ImportLeftOutBeyondCaptionsEveryLine"},
      {R::BeyondCaptions, TLines::Some, u"ImportLeftOutBeyondCaptions"},
      {R::BeyondFourth, TLines::Every, u"ImportLeftOutBeyondFourthEveryLine"},
      {R::BeyondFourth, TLines::Some, u"ImportLeftOutBeyondFourth"},
      {R::Recalculated, TLines::Every, u"ImportLeftOutRecalculatedEveryLine"},
      {R::Recalculated, TLines::Some, u"ImportLeftOutRecalculated"},
      {R::NoStart, TLines::Any, u"ImportLineNoStart"},
      {R::StartWithoutTime, TLines::Any, u"ImportLineStartWithoutTime"},
      {R::NoEnd, TLines::Any, u"ImportLineNoEnd"},
      {R::EndWithoutTime, TLines::Any, u"ImportLineEndWithoutTime"},
      {R::EndBeforeStart, TLines::Any, u"ImportLineEndBeforeStart"},
      {R::OpenQuote, TLines::Any, u"ImportLineOpenQuote"},
  }};
  String lines;
  for (const TReasonText& reason : kReasons) {
    // Named fields first, in the order met, then the fields known by their place.
    std::vector<TListedItem> named;
    std::vector<Integer> positions;
    for (const TSheetImportLeftOutField& f : ALeftOut) {
      if (f.Reason != reason.Reason) continue;
      if (reason.Lines != TLines::Any && f.EveryLine != (reason.Lines == TLines::Every)) continue;
      if (f.Caption.empty())
        positions.push_back(f.Number);
      else
        named.push_back({QuotedInMessage(f.Caption)});
    }
    for (TListedItem& n : PositionsNamed(std::move(positions), IsLineReason(reason.Reason)))
      named.push_back(std::move(n));
    if (named.empty()) continue;
    lines += u"\r\n" + ProgramText(reason.Key, {{u"dynImportFields", BoundedList(named)}});
  }
  return lines;
}

}  // namespace

TSheetImportNamed SheetImportColumnNamedBy(const TSheetImportSheet& ASheet, const String& AField) {
  const String key = Key(AField);
  if (key.empty()) return {};
  const auto& cols = ASheet.Columns;
  for (size_t c = 0; c < cols.size(); ++c)
    if (IsWholeCaption(cols[c], key)) return {Integer(c), true};
  for (size_t c = 0; c < cols.size(); ++c)
    if (IsCaptionPart(cols[c], key)) return {Integer(c), true};
  for (const Integer c : {ASheet.Start, ASheet.End})
    if (c >= 0 && size_t(c) < cols.size() && IsCaptionAndTime(cols[size_t(c)], key)) return {c, false};
  if (IsOneOf(key, kTaskWords)) return {ASheet.Task, false};
  if (IsOneOf(key, kCommentWords)) return {ASheet.Comment, false};
  return {};
}

bool SheetImportReadsAsDateTime(const String& AField) {
  return TimeSheet_ReadDateTime(String(Trimmed(AField))) != 0;
}

bool SheetImportReadsAsStart(const String& AField) { return PeriodDateTime(AField) != 0; }

bool SheetImportIsOwnCaptionLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields) {
  if (AFields.empty()) return false;
  std::vector<bool> taken(ASheet.Columns.size(), false);
  for (const String& field : AFields) {
    const String key = Key(field);
    size_t c = 0;
    while (c < ASheet.Columns.size() && (taken[c] || !IsWholeCaption(ASheet.Columns[c], key))) ++c;
    if (c == ASheet.Columns.size()) return false;
    taken[c] = true;
  }
  return true;
}

bool SheetImportIsCaptionLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields) {
  Integer naming = 0;
  for (const String& field : AFields) {
    if (SheetImportReadsAsDateTime(field)) return false;
    if (SheetImportColumnNamedBy(ASheet, field).Column >= 0) ++naming;
  }
  // A sheet that shows one column exports a caption line of one field: that column's caption.
  return naming >= 2 || IsShownCaptions(ASheet, AFields);
}

std::vector<Integer> SheetImportPlanCaptionLine(const TSheetImportSheet& ASheet,
                                                const std::vector<String>& AFields,
                                                std::vector<TSheetImportLeftOutField>& ALeftOut) {
  // A text of another program put into a column the calculation fills would only be replaced
  // unseen.
  const bool own = SheetImportIsOwnCaptionLine(ASheet, AFields);
  std::vector<TSheetImportNamed> named;
  for (const String& field : AFields) named.push_back(SheetImportColumnNamedBy(ASheet, field));
  const auto takes = [&](const TSheetImportNamed& n) {
    return own || ASheet.Columns[size_t(n.Column)].Calculated == TSheetImportCalculated::No;
  };
  std::vector<Integer> columns(AFields.size(), -1);
  std::vector<bool> taken(ASheet.Columns.size(), false);
  for (const bool ownCaption : {true, false}) {
    for (size_t j = 0; j < named.size(); ++j) {
      const TSheetImportNamed& n = named[j];
      if (n.Column < 0 || n.OwnCaption != ownCaption || taken[size_t(n.Column)] || !takes(n)) continue;
      taken[size_t(n.Column)] = true;
      columns[j] = n.Column;
    }
  }
  for (size_t j = 0; j < AFields.size(); ++j) {
    const String caption(Trimmed(AFields[j]));
    if (columns[j] >= 0 || caption.empty()) continue;
    const TSheetImportNamed& n = named[j];
    const TSheetImportLeftOut reason = n.Column < 0 ? TSheetImportLeftOut::NoColumn
                                       : !takes(n)  ? TSheetImportLeftOut::Calculated
                                                    : TSheetImportLeftOut::ColumnTaken;
    ALeftOut.push_back({reason, caption, Integer(j + 1)});
  }
  return columns;
}

std::vector<Integer> SheetImportPlanLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields,
                                         std::vector<TSheetImportLeftOutField>& ALeftOut) {
  std::vector<Integer> columns = ShownColumns(ASheet);
  if (FillsShownColumns(ASheet, AFields, columns)) return columns;
  columns = {ASheet.Start, ASheet.End, ASheet.Task, ASheet.Comment};
  columns.resize(std::min(columns.size(), AFields.size()));
  AddLeftOutPositions(ALeftOut, TSheetImportLeftOut::BeyondFourth, AFields, columns.size());
  return columns;
}

TSheetImportPlan SheetImportPlan(const TSheetImportSheet& ASheet,
                                 const std::vector<std::vector<String>>& ALines, size_t AOpenQuoteLine) {
  TSheetImportPlan plan;
  plan.Columns.reserve(ALines.size());
  plan.CaptionLine = !ALines.empty() && SheetImportIsCaptionLine(ASheet, ALines.front());
  std::vector<Integer> named;
  if (plan.CaptionLine) {
    named = SheetImportPlanCaptionLine(ASheet, ALines.front(), plan.LeftOut);
    plan.Columns.emplace_back();
  }
  TLeftOutOfLines leftOut;
  std::vector<TSheetImportLeftOutField> ofLine, faults;
  for (size_t i = plan.CaptionLine ? 1 : 0; i < ALines.size(); ++i) {
    const std::vector<String>& fields = ALines[i];
    ofLine.clear();
    plan.Columns.push_back(plan.CaptionLine ? PlanUnderCaptions(named, ALines.front(), fields, ofLine)
                                            : SheetImportPlanLine(ASheet, fields, ofLine));
    leftOut.Add(fields, ofLine);
    plan.HoldsPeriods = plan.HoldsPeriods || StartsAPeriod(ASheet, plan.Columns.back(), fields);
    if (const auto fault = LineFault(ASheet, plan.Columns.back(), fields))
      faults.push_back({*fault, String(), Integer(i + 1)});
  }
  leftOut.AppendTo(plan.LeftOut);
  // A text without periods is refused as a whole, which says that no line has a start.
  if (plan.HoldsPeriods) plan.LeftOut.insert(plan.LeftOut.end(), faults.begin(), faults.end());
  // Its last field took the rest of the text, lines and delimiters included.
  if (AOpenQuoteLine > 0)
    plan.LeftOut.push_back({TSheetImportLeftOut::OpenQuote, String(), Integer(AOpenQuoteLine)});
  plan.Told.assign(plan.Columns.size(), false);
  for (const TSheetImportLeftOutField& f : plan.LeftOut)
    if (IsLineReason(f.Reason) && f.Number >= 1 && size_t(f.Number) <= plan.Told.size())
      plan.Told[size_t(f.Number) - 1] = true;
  return plan;
}

void SheetImportDropLinesWithoutText(TSheetImportPlan& APlan, std::vector<std::vector<String>>& ALines) {
  size_t kept = APlan.CaptionLine ? 1 : 0;
  for (size_t i = kept; i < ALines.size(); ++i) {
    if (!HoldsData(ALines[i])) continue;
    if (i != kept) {
      ALines[kept] = std::move(ALines[i]);
      if (i < APlan.Columns.size()) APlan.Columns[kept] = std::move(APlan.Columns[i]);
      if (i < APlan.Told.size()) APlan.Told[kept] = APlan.Told[i];
    }
    ++kept;
  }
  ALines.resize(kept);
  APlan.Columns.resize(std::min(APlan.Columns.size(), kept));
  APlan.Told.resize(std::min(APlan.Told.size(), kept));
}

void SheetImportInSheetForm(const TSheetImportSheet& ASheet, const TSheetImportPlan& APlan,
                            std::vector<std::vector<String>>& ALines) {
  for (size_t i = APlan.CaptionLine ? 1 : 0; i < ALines.size() && i < APlan.Columns.size(); ++i) {
    if (i < APlan.Told.size() && APlan.Told[i]) continue;
    std::vector<String>& fields = ALines[i];
    const std::vector<Integer>& columns = APlan.Columns[i];
    for (size_t j = 0; j < columns.size() && j < fields.size(); ++j) {
      if (columns[j] < 0 || (columns[j] != ASheet.Start && columns[j] != ASheet.End)) continue;
      if (const TDateTime value = PeriodDateTime(fields[j]); value != 0)
        fields[j] = TimeSheet_DateTimeText(value);
    }
  }
}

std::vector<TSheetImportLeftOutField> SheetImportRecalculated(
    const TSheetImportSheet& ASheet, const TSheetImportPlan& APlan,
    const std::vector<std::vector<String>>& ALines,
    const std::function<String(size_t ALine, Integer AColumn)>& ACellAfter) {
  TLeftOutOfLines recalculated;
  std::vector<TSheetImportLeftOutField> ofLine;
  for (size_t i = APlan.CaptionLine ? 1 : 0; i < ALines.size() && i < APlan.Columns.size(); ++i) {
    const std::vector<String>& fields = ALines[i];
    const std::vector<Integer>& columns = APlan.Columns[i];
    ofLine.clear();
    for (size_t j = 0; j < columns.size() && j < fields.size(); ++j) {
      if (columns[j] < 0 || !IsFilled(fields[j])) continue;
      const TSheetImportCalculated kind = ASheet.Columns[size_t(columns[j])].Calculated;
      if (kind == TSheetImportCalculated::No) continue;
      // The same value in another form ("20" for "20.00") is kept, not replaced.
      const String cell = ACellAfter(i, columns[j]);
      if (ShownAsCalculated(kind, fields[j]) == cell || String(Trimmed(fields[j])) == cell) continue;
      const String caption = APlan.CaptionLine ? String(Trimmed(ALines.front()[j])) : String();
      ofLine.push_back({TSheetImportLeftOut::Recalculated, caption, Integer(j + 1)});
    }
    recalculated.Add(fields, ofLine);
  }
  std::vector<TSheetImportLeftOutField> list;
  recalculated.AppendTo(list);
  return list;
}

String SheetImportLeftOutText(const std::vector<TSheetImportLeftOutField>& ALeftOut) {
  if (ALeftOut.empty()) return String();
  return ProgramText(u"ImportFieldsLeftOut", {{u"dynImportFields", ReasonLines(ALeftOut)}});
}

String SheetImportRefusalText(const TSheetImportPlan& APlan) {
  if (APlan.HoldsPeriods) return String();
  if (APlan.LeftOut.empty()) return ProgramText(u"ImportHoldsNoPeriods");
  return ProgramText(u"ImportNoStartFieldsLeftOut", {{u"dynImportFields", ReasonLines(APlan.LeftOut)}});
}

}  // namespace hv
