#include "app/sheet_import_plan.h"

#include "app/program_texts.h"
#include "app/timesheet_calc.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace hv {

namespace {

String Key(StringView AText) { return LowerCaseStr(TrimStr(AText)); }

// The words other time trackers head their typed columns with.
constexpr std::array<StringView, 2> kTaskWords = {u"activity", u"project"};
constexpr std::array<StringView, 2> kCommentWords = {u"description", u"notes"};

// Whether AKey is one of the column's whole captions.
bool IsWholeCaption(const TSheetImportColumn& ACol, const String& AKey) {
  return !AKey.empty() && (AKey == Key(ACol.Caption) || AKey == Key(ACol.EnglishCaption));
}

// Whether AKey names the column in one of the other ways: a part of a caption written with " / ",
// a caption or such a part followed by "time".
bool NamesByPartOrTime(const TSheetImportColumn& ACol, const String& AKey) {
  for (const String* caption : {&ACol.Caption, &ACol.EnglishCaption}) {
    std::vector<String> names{Key(*caption)};
    if (caption->find(u" / ") != String::npos)
      for (const String& part : SplitStrToDynStrArr(*caption, u" / ", false)) names.push_back(Key(part));
    for (const String& name : names) {
      if (name.empty()) continue;
      if (AKey == name || AKey == name + u" time") return true;
    }
  }
  return false;
}

template <size_t N>
bool IsOneOf(const String& AKey, const std::array<StringView, N>& AWords) {
  return std::find(AWords.begin(), AWords.end(), StringView(AKey)) != AWords.end();
}

Integer ShownCount(const TSheetImportSheet& ASheet) {
  return Integer(std::count_if(ASheet.Columns.begin(), ASheet.Columns.end(),
                               [](const TSheetImportColumn& c) { return c.Shown; }));
}

// Each field once, where it was met first. Repeats are taken out once the whole text is planned,
// so that lines of many fields stay linear.
void DropRepeats(std::vector<TSheetImportLeftOutField>& AList) {
  using TKey = std::tuple<TSheetImportLeftOut, String, Integer>;
  std::set<TKey> seen;
  std::erase_if(AList, [&](const TSheetImportLeftOutField& f) {
    return !seen.insert(TKey{f.Reason, f.Caption, f.Number}).second;
  });
}

// The positions of fields left out for one reason, runs of three and more as "first-last".
String PositionsText(std::vector<Integer> ANumbers) {
  std::sort(ANumbers.begin(), ANumbers.end());
  String text;
  for (size_t i = 0; i < ANumbers.size();) {
    size_t k = i;
    while (k + 1 < ANumbers.size() && ANumbers[k + 1] == ANumbers[k] + 1) ++k;
    const bool run = k >= i + 2;
    for (size_t n = i; n <= k; n = run ? k + 1 : n + 1) {
      if (!text.empty()) text += u", ";
      const String number =
          run ? IntToStr(ANumbers[i]) + u"-" + IntToStr(ANumbers[k]) : IntToStr(ANumbers[n]);
      text += ProgramText(u"ImportFieldNumber", {{u"dynImportFieldNumber", number}});
    }
    i = k + 1;
  }
  return text;
}

// Fields of a data line that land nowhere lose nothing when they are empty.
void AddLeftOutPositions(std::vector<TSheetImportLeftOutField>& AList, TSheetImportLeftOut AReason,
                         const std::vector<String>& AFields, size_t AFrom) {
  for (size_t j = AFrom; j < AFields.size(); ++j)
    if (!TrimStr(AFields[j]).empty()) AList.push_back({AReason, String(), Integer(j + 1)});
}

}  // namespace

Integer SheetImportColumnNamedBy(const TSheetImportSheet& ASheet, const String& AField) {
  const String key = Key(AField);
  if (key.empty()) return -1;
  const auto& cols = ASheet.Columns;
  for (size_t c = 0; c < cols.size(); ++c)
    if (IsWholeCaption(cols[c], key)) return Integer(c);
  for (size_t c = 0; c < cols.size(); ++c)
    if (NamesByPartOrTime(cols[c], key)) return Integer(c);
  if (IsOneOf(key, kTaskWords)) return ASheet.Task;
  if (IsOneOf(key, kCommentWords)) return ASheet.Comment;
  return -1;
}

bool SheetImportReadsAsDateTime(const String& AField) { return TimeSheet_ReadDateTime(AField) != 0; }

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
    if (SheetImportColumnNamedBy(ASheet, field) >= 0) ++naming;
  }
  // A sheet that shows one column exports a caption line of one field.
  return naming >= 2 ||
         (Integer(AFields.size()) == ShownCount(ASheet) && SheetImportIsOwnCaptionLine(ASheet, AFields));
}

std::vector<Integer> SheetImportPlanCaptionLine(const TSheetImportSheet& ASheet,
                                                const std::vector<String>& AFields,
                                                std::vector<TSheetImportLeftOutField>& ALeftOut) {
  // A text of another program put into a column the calculation fills would only be replaced
  // unseen.
  const bool own = SheetImportIsOwnCaptionLine(ASheet, AFields);
  std::vector<Integer> columns(AFields.size(), -1);
  std::vector<bool> taken(ASheet.Columns.size(), false);
  for (size_t j = 0; j < AFields.size(); ++j) {
    const String caption = TrimStr(AFields[j]);
    if (caption.empty()) continue;
    const Integer c = SheetImportColumnNamedBy(ASheet, caption);
    TSheetImportLeftOut reason;
    if (c < 0)
      reason = TSheetImportLeftOut::NoColumn;
    else if (taken[size_t(c)])
      reason = TSheetImportLeftOut::ColumnTaken;
    else if (ASheet.Columns[size_t(c)].Calculated && !own)
      reason = TSheetImportLeftOut::Calculated;
    else {
      taken[size_t(c)] = true;
      columns[j] = c;
      continue;
    }
    ALeftOut.push_back({reason, caption, Integer(j + 1)});
  }
  return columns;
}

std::vector<Integer> SheetImportPlanLine(const TSheetImportSheet& ASheet, const std::vector<String>& AFields,
                                         std::vector<TSheetImportLeftOutField>& ALeftOut) {
  std::vector<Integer> columns;
  if (Integer(AFields.size()) == ShownCount(ASheet)) {
    for (size_t c = 0; c < ASheet.Columns.size(); ++c)
      if (ASheet.Columns[c].Shown) columns.push_back(Integer(c));
    return columns;
  }
  columns = {ASheet.Start, ASheet.End, ASheet.Task, ASheet.Comment};
  columns.resize(std::min(columns.size(), AFields.size()));
  AddLeftOutPositions(ALeftOut, TSheetImportLeftOut::BeyondFourth, AFields, columns.size());
  return columns;
}

TSheetImportPlan SheetImportPlan(const TSheetImportSheet& ASheet,
                                 const std::vector<std::vector<String>>& ALines) {
  TSheetImportPlan plan;
  plan.Columns.reserve(ALines.size());
  plan.CaptionLine = !ALines.empty() && SheetImportIsCaptionLine(ASheet, ALines.front());
  std::vector<Integer> named;
  // The fields under a blank caption have no column of a name.
  std::vector<bool> blankCaption;
  if (plan.CaptionLine) {
    named = SheetImportPlanCaptionLine(ASheet, ALines.front(), plan.LeftOut);
    for (const String& caption : ALines.front()) blankCaption.push_back(TrimStr(caption).empty());
    plan.Columns.emplace_back();
  }
  for (size_t i = plan.CaptionLine ? 1 : 0; i < ALines.size(); ++i) {
    const std::vector<String>& fields = ALines[i];
    std::vector<Integer>& columns = plan.Columns.emplace_back();
    if (plan.CaptionLine) {
      columns.assign(named.begin(), named.begin() + Integer(std::min(named.size(), fields.size())));
      AddLeftOutPositions(plan.LeftOut, TSheetImportLeftOut::BeyondCaptions, fields, named.size());
      for (size_t j = 0; j < columns.size(); ++j)
        if (blankCaption[j] && !TrimStr(fields[j]).empty())
          plan.LeftOut.push_back({TSheetImportLeftOut::NoColumn, String(), Integer(j + 1)});
    } else {
      columns = SheetImportPlanLine(ASheet, fields, plan.LeftOut);
    }
    if (plan.HoldsPeriods) continue;
    for (size_t j = 0; j < columns.size(); ++j)
      if (columns[j] == ASheet.Start && SheetImportReadsAsDateTime(fields[j])) plan.HoldsPeriods = true;
  }
  DropRepeats(plan.LeftOut);
  return plan;
}

String SheetImportLeftOutText(const std::vector<TSheetImportLeftOutField>& ALeftOut) {
  if (ALeftOut.empty()) return String();
  constexpr std::array<std::pair<TSheetImportLeftOut, StringView>, 5> kReasons = {{
      {TSheetImportLeftOut::NoColumn, u"ImportLeftOutNoColumn"},
      {TSheetImportLeftOut::Calculated, u"ImportLeftOutCalculated"},
      {TSheetImportLeftOut::ColumnTaken, u"ImportLeftOutColumnTaken"},
      {TSheetImportLeftOut::BeyondCaptions, u"ImportLeftOutBeyondCaptions"},
      {TSheetImportLeftOut::BeyondFourth, u"ImportLeftOutBeyondFourth"},
  }};
  String reasons;
  for (const auto& [reason, key] : kReasons) {
    // Named fields first, in the order met, then the fields known by their place.
    String fields;
    std::vector<Integer> positions;
    for (const TSheetImportLeftOutField& f : ALeftOut) {
      if (f.Reason != reason) continue;
      if (f.Caption.empty()) {
        positions.push_back(f.Number);
        continue;
      }
      if (!fields.empty()) fields += u", ";
      fields += u"\"" + f.Caption + u"\"";
    }
    if (!positions.empty()) fields += (fields.empty() ? u"" : u", ") + PositionsText(std::move(positions));
    if (fields.empty()) continue;
    reasons += u"\r\n" + ProgramText(key, {{u"dynImportFields", fields}});
  }
  return ProgramText(u"ImportFieldsLeftOut", {{u"dynImportFields", reasons}});
}

}  // namespace hv
