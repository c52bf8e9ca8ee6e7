#include "base/UvrSysStrCSV.h"

#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"

#include <algorithm>

namespace hv {

namespace {

constexpr Char kQuote = u'"';
// The delimiters a text is read with, the first of them to end a field of its first line chosen.
constexpr StringView kDelimiters = u";,\t";
constexpr size_t npos = StringView::npos;

bool IsLineBreak(Char c) { return c == u'\r' || c == u'\n'; }

// What ended a field besides a delimiter.
constexpr Char kEndOfLine = u'\n';
constexpr Char kEndOfText = u'\0';

// Steps over the fields of delimited text. A field whose first character after blanks is a double
// quote is quoted: it runs to the next double quote that is not doubled, over delimiters and line
// breaks, a doubled quote standing for one; what follows the closing quote up to the delimiter
// belongs to the field too. A double quote that no such quote closes anywhere after it is an
// ordinary character, or, with AOpenQuoteRunsToEnd, opens a field that runs to the end of the text.
class TCsvScanner {
 public:
  TCsvScanner(StringView AText, StringView ADelimiters, bool AOpenQuoteRunsToEnd = false)
      : FText(AText), FDelimiters(ADelimiters), FOpenQuoteRunsToEnd(AOpenQuoteRunsToEnd) {}

  bool Done() const { return FPos >= FText.size(); }
  // Whether a field began with a double quote that nothing closes.
  bool MetOpenQuote() const { return FMetOpenQuote; }

  // Moves over the next field and answers what ended it: a delimiter, kEndOfLine or kEndOfText.
  // AValue, when given, receives the field: trimmed, or the quoted text without its quotes.
  Char ReadField(String* AValue) {
    const size_t n = FText.size(), from = FPos;
    size_t i = from;
    while (i < n && FText[i] <= u' ' && !IsDelimiter(FText[i]) && !IsLineBreak(FText[i])) ++i;
    size_t close = i < n && FText[i] == kQuote ? ClosingQuote(i) : npos;
    if (close == npos && i < n && FText[i] == kQuote) {
      FMetOpenQuote = true;
      if (FOpenQuoteRunsToEnd) close = n;
    }
    const size_t rest = close == npos ? from : std::min(close + 1, n);
    size_t k = rest;
    while (k < n && !IsDelimiter(FText[k]) && !IsLineBreak(FText[k])) ++k;
    if (AValue) {
      if (close == npos) {
        *AValue = TrimStr(FText.substr(from, k - from));
      } else {
        *AValue = Unescaped(FText.substr(i + 1, close - i - 1));
        AValue->append(TrimStrRight(FText.substr(rest, k - rest)));
      }
    }
    FPos = k + 1;
    if (k >= n) return kEndOfText;
    if (!IsLineBreak(FText[k])) return FText[k];
    if (FText[k] == u'\r' && k + 1 < n && FText[k + 1] == u'\n') ++FPos;
    return kEndOfLine;
  }

 private:
  bool IsDelimiter(Char c) const { return FDelimiters.find(c) != npos; }

  // The quote that closes the one at AOpen; npos when none does. A scan that finds none leaves
  // every later run of quotes of even length, so each later opening quote is closed within its own
  // run: a text is read in one pass, however many quotes stand open in it.
  size_t ClosingQuote(size_t AOpen) const {
    const size_t n = FText.size();
    for (size_t i = AOpen + 1; i < n; ++i) {
      if (FText[i] != kQuote) continue;
      if (i + 1 < n && FText[i + 1] == kQuote) {
        ++i;
        continue;
      }
      return i;
    }
    return npos;
  }

  static String Unescaped(StringView AInner) {
    String s(AInner);
    if (s.find(kQuote) != String::npos) s = ReplaceInStr(s, u"\"\"", u"\"", rfReplaceAll);
    // A line break in a cell is kept as the grid's editors keep one.
    if (s.find_first_of(u"\r\n") != String::npos) s = AdjustLineBreaksInStr(s, u"\r\n");
    return s;
  }

  StringView FText;
  StringView FDelimiters;
  bool FOpenQuoteRunsToEnd = false;
  bool FMetOpenQuote = false;
  size_t FPos = 0;
};

// The text without the blanks and line breaks around it; with TAB as the delimiter the TABs there
// stay, which stand for an empty first or last field.
StringView TrimmedBody(StringView AText, Char ADelimiter) {
  if (ADelimiter != u'\t') return TrimView(AText);
  auto blank = [](Char c) { return c <= u' ' && c != u'\t'; };
  size_t a = 0, b = AText.size();
  while (a < b && blank(AText[a])) ++a;
  while (b > a && blank(AText[b - 1])) --b;
  return AText.substr(a, b - a);
}

// The first of ";", "," and TAB that ends a field of record 1 (else of record 2), outside quoted
// fields; "," when neither holds one.
Char DetectDelimiter(StringView ABody) {
  TCsvScanner scan(ABody, kDelimiters);
  for (int record = 0; record < 2 && !scan.Done(); ++record) {
    const Char ended = scan.ReadField(nullptr);
    if (ended != kEndOfLine && ended != kEndOfText) return ended;
  }
  return u',';
}

// Moves over the next record and answers its number of fields.
size_t FieldsOfRecord(TCsvScanner& AScan, Char ADelimiter) {
  size_t fields = 1;
  while (AScan.ReadField(nullptr) == ADelimiter) ++fields;
  return fields;
}

// A text as the matrix reader sees it: its body, its delimiter and the cells per row (the larger
// field count of records 1 and 2). Not copied: the body points into the text.
struct TCsvText {
  StringView body;
  Char delim = u',';
  size_t columns = 0;

  // A U+0000 ends the text, as it would end a buffer.
  explicit TCsvText(const String& text) {
    const StringView whole = StringView(text).substr(0, text.find(u'\0'));
    if (TrimView(whole).empty()) return;
    // Leading TABs are kept for the choice: they end the empty first fields of a TAB-separated
    // line, and without them a comma or semicolon in its first filled cell would be taken for the
    // delimiter.
    delim = DetectDelimiter(TrimmedBody(whole, u'\t'));
    body = TrimmedBody(whole, delim);
    TCsvScanner scan(body, StringView(&delim, 1));
    for (int record = 0; record < 2 && !scan.Done(); ++record)
      columns = std::max(columns, FieldsOfRecord(scan, delim));
  }
};

// Every record of the text as a row: as wide as the matrix (fields beyond read over, missing ones
// empty), or with as many fields as its own record has, a quote that nothing closes running to the
// end of the text (AOpenQuoteRow: its row, counted from 1).
TvrDynTypeStringStringArray ReadRecords(const String& AText, bool AOwnWidth, size_t* AOpenQuoteRow) {
  TvrDynTypeStringStringArray rows;
  const TCsvText csv(AText);
  TCsvScanner scan(csv.body, StringView(&csv.delim, 1), AOwnWidth);
  while (!scan.Done()) {
    TvrDynStringArray& row = rows.emplace_back(AOwnWidth ? 0 : csv.columns);
    for (size_t c = 0;; ++c) {
      if (AOwnWidth) row.emplace_back();
      if (scan.ReadField(c < row.size() ? &row[c] : nullptr) != csv.delim) break;
    }
  }
  if (AOpenQuoteRow) *AOpenQuoteRow = AOwnWidth && scan.MetOpenQuote() ? rows.size() : 0;
  return rows;
}

}  // namespace

TvrCSVShape MeasureStrMatrixInCSVStr(const String& text) {
  const TCsvText csv(text);
  TvrCSVShape shape{0, csv.columns, 0};
  TCsvScanner scan(csv.body, StringView(&csv.delim, 1));
  for (; !scan.Done(); ++shape.Lines)
    shape.WidestRecord = std::max(shape.WidestRecord, FieldsOfRecord(scan, csv.delim));
  if (!scan.MetOpenQuote()) return shape;
  // The rows reader reads the rest of the text into the field of a quote that nothing closes.
  shape.WidestRecord = 0;
  TCsvScanner rows(csv.body, StringView(&csv.delim, 1), true);
  while (!rows.Done()) shape.WidestRecord = std::max(shape.WidestRecord, FieldsOfRecord(rows, csv.delim));
  return shape;
}

TvrDynTypeStringStringArray LoadStrMatrixFromCSVStr(const String& text) {
  return ReadRecords(text, false, nullptr);
}

TvrDynTypeStringStringArray LoadStrRowsFromCSVStr(const String& text, size_t* AOpenQuoteRow) {
  return ReadRecords(text, true, AOpenQuoteRow);
}

String SaveStrMatrixToCSVStr(const TvrDynTypeStringStringArray& matrix, Char delimiter,
                             bool flattenLineBreaks) {
  if (matrix.empty()) return String();
  const size_t columns = matrix.front().size();
  const String crlf = u"\r\n";
  // One allocation for the whole text: cells, delimiters, breaks and a little room for quotes.
  size_t estimate = 0;
  for (const TvrDynStringArray& row : matrix) {
    for (size_t c = 0; c < std::min(columns, row.size()); ++c) estimate += row[c].size();
    estimate += columns + 2;
  }
  String out;
  out.reserve(estimate + estimate / 16);
  String work;
  for (size_t r = 0; r < matrix.size(); ++r) {
    if (r > 0) out += crlf;
    const TvrDynStringArray& row = matrix[r];
    for (size_t c = 0; c < columns; ++c) {
      if (c > 0) out += delimiter;
      if (c >= row.size()) continue;
      // Most cells need none of the rewrites below; they are copied straight into the text.
      const String* cell = &row[c];
      if (!cell->empty() && (cell->front() <= u' ' || cell->back() <= u' ')) {
        work = TrimStr(*cell);
        cell = &work;
      }
      if (cell->find_first_of(u"\r\n") != String::npos) {
        work = AdjustLineBreaksInStr(*cell, crlf);
        if (flattenLineBreaks) work = ReplaceInStr(work, crlf, u"  ", rfReplaceAll);
        cell = &work;
      }
      // A double quote is doubled inside the quotes that a cell holding one needs.
      const bool holdsQuote = cell->find(kQuote) != String::npos;
      if (holdsQuote) {
        work = ReplaceInStr(*cell, u"\"", u"\"\"", rfReplaceAll);
        cell = &work;
      }
      // Any of the delimiters the reader chooses among is quoted, whichever this text uses: one
      // bare in the first line would be taken for the text's delimiter.
      const bool quote = holdsQuote || cell->find_first_of(kDelimiters) != String::npos ||
                         cell->find(delimiter) != String::npos ||
                         (!flattenLineBreaks && cell->find(crlf) != String::npos);
      if (quote) out += kQuote;
      out += *cell;
      if (quote) out += kQuote;
    }
  }
  // The whole text is trimmed, but for the TABs that delimit an empty first or last cell; copy it
  // only when there is something to cut.
  const StringView body = TrimmedBody(out, delimiter);
  if (body.size() != out.size()) return String(body);
  return out;
}

}  // namespace hv
