#include "base/UvrSysStrCSV.h"

#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"

#include <algorithm>

namespace hv {

namespace {

constexpr Char kQuote = u'"';

// Lines of the text at CR LF, lone CR and lone LF.
std::vector<StringView> SplitLines(StringView text) {
  std::vector<StringView> lines;
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.push_back(text.substr(from, i - from));
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    from = i + 1;
  }
  lines.push_back(text.substr(from));
  return lines;
}

// Raw fields of one line. A double quote at the very start of a field opens a quoted part that
// runs to the next double quote; without a closing one it is an ordinary character.
std::vector<StringView> SplitFields(StringView line, Char delim) {
  std::vector<StringView> fields;
  size_t fieldStart = 0;
  size_t i = 0;
  while (i < line.size()) {
    const Char c = line[i];
    if (c == delim) {
      fields.push_back(line.substr(fieldStart, i - fieldStart));
      fieldStart = ++i;
    } else if (c == kQuote && i == fieldStart) {
      const size_t close = line.find(kQuote, i + 1);
      i = close == StringView::npos ? i + 1 : close + 1;
    } else {
      ++i;
    }
  }
  fields.push_back(line.substr(fieldStart));
  return fields;
}

bool IsEnclosed(const String& field) {
  return field.size() >= 2 && field.front() == kQuote && field.back() == kQuote;
}

// The characters for which the writer encloses a cell; the reader takes the quotes off such a
// cell again, so that a grid's text survives a copy and paste through the clipboard.
bool HoldsQuotedChar(const String& field, Char delim) {
  if (field.find(delim) != String::npos) return true;
  return delim != u',' && field.find_first_of(u";\t") != String::npos;
}

Char DetectDelimiter(const std::vector<StringView>& lines) {
  for (size_t n = 0; n < std::min<size_t>(2, lines.size()); ++n) {
    TvrSearchResEx res;
    SearchFirstOfSeveral(String(lines[n]), 1, {u";", u",", u"\t"}, 1, false, res);
    if (res.WasSuccess) return res.ExtraResultStr[0];
  }
  return u',';
}

// The lines of a text as the matrix reader sees them, with their delimiter and the cells per row.
// Not copied: the lines point into the body.
struct TCsvLines {
  String body;
  std::vector<StringView> lines;
  Char delim = u',';
  size_t columns = 0;

  // A U+0000 ends the text, as it would end a buffer.
  explicit TCsvLines(const String& text) : body(TrimStr(text.substr(0, text.find(u'\0')))) {
    if (body.empty()) return;
    lines = SplitLines(body);
    delim = DetectDelimiter(lines);
    for (size_t n = 0; n < std::min<size_t>(2, lines.size()); ++n)
      columns = std::max(columns, SplitFields(lines[n], delim).size());
  }
  TCsvLines(const TCsvLines&) = delete;
  TCsvLines& operator=(const TCsvLines&) = delete;
};

}  // namespace

TvrCSVShape MeasureStrMatrixInCSVStr(const String& text) {
  const TCsvLines csv(text);
  return {csv.lines.size(), csv.columns};
}

TvrDynTypeStringStringArray LoadStrMatrixFromCSVStr(const String& text) {
  TvrDynTypeStringStringArray matrix;
  const TCsvLines csv(text);
  const std::vector<StringView>& lines = csv.lines;
  const Char delim = csv.delim;
  const size_t columns = csv.columns;
  if (lines.empty()) return matrix;

  matrix.resize(lines.size());
  TvrDynStringArray fields;
  for (size_t r = 0; r < lines.size(); ++r) {
    const std::vector<StringView> raw = SplitFields(lines[r], delim);
    fields.resize(raw.size());
    bool allEnclosed = true;
    for (size_t c = 0; c < raw.size(); ++c) {
      fields[c] = TrimStr(raw[c]);
      if (!fields[c].empty() && !IsEnclosed(fields[c])) allEnclosed = false;
    }
    TvrDynStringArray& row = matrix[r];
    row.resize(columns);
    for (size_t c = 0; c < std::min(columns, fields.size()); ++c) {
      String& f = fields[c];
      if (IsEnclosed(f) && (allEnclosed || HoldsQuotedChar(f, delim)))
        row[c] = f.substr(1, f.size() - 2);
      else
        row[c] = std::move(f);
    }
  }
  return matrix;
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
      // Stored files have always carried a double quote as two apostrophes.
      if (cell->find(kQuote) != String::npos) {
        work = ReplaceInStr(*cell, u"\"", u"''", rfReplaceAll);
        cell = &work;
      }
      const bool quote = cell->find(delimiter) != String::npos ||
                         (delimiter != u',' && cell->find_first_of(u";\t") != String::npos) ||
                         (!flattenLineBreaks && cell->find(crlf) != String::npos);
      if (quote) out += kQuote;
      out += *cell;
      if (quote) out += kQuote;
    }
  }
  // The whole text is trimmed; copy it only when there is something to cut.
  if (!out.empty() && (out.front() <= u' ' || out.back() <= u' ')) return TrimStr(out);
  return out;
}

}  // namespace hv
