#pragma once
// Delimited text (comma, semicolon or TAB separated) to and from a string matrix, as the grid's
// separated-text formats and the clipboard exchange it.

#include "base/UvrSysDeclars.h"

namespace hv {

// Reads delimited text. The delimiter is the first of ";", "," and TAB that ends a field of
// record 1 (else record 2, else ","); TABs at the start of the text count, as the delimiters of
// empty first fields. Every record gives one row, empty lines included; each row
// has as many cells as the longer of records 1 and 2: later fields beyond that are dropped,
// missing ones are empty. A field that starts with a double quote is quoted: it runs to the
// closing quote over delimiters and line breaks (kept as CR LF), a doubled quote inside standing
// for one; a quote that nothing closes is an ordinary character. Unquoted fields are trimmed.
TvrDynTypeStringStringArray LoadStrMatrixFromCSVStr(const String& text);
// The same records, each row holding the fields of its own record, as many as it has: for readers
// that place each line by its own shape. A quote that nothing closes opens a field that runs to the
// end of the text, as the text ends inside it; AOpenQuoteRow, when given, receives that field's
// row counted from 1 (0 when every quote is closed).
TvrDynTypeStringStringArray LoadStrRowsFromCSVStr(const String& text, size_t* AOpenQuoteRow = nullptr);

// The rows and cells per row LoadStrMatrixFromCSVStr gives the text, and the most fields a row of
// LoadStrRowsFromCSVStr gets, found without building either, so that a caller can refuse a text
// whose rows would not fit before they are made.
struct TvrCSVShape {
  size_t Lines = 0;
  size_t Fields = 0;
  size_t WidestRecord = 0;
};
TvrCSVShape MeasureStrMatrixInCSVStr(const String& text);

// Writes delimited text: cells trimmed, line breaks as CR LF (or two blanks with
// flattenLineBreaks). A cell is enclosed in double quotes, and its double quotes doubled, when it
// holds a double quote, any of ",", ";" and TAB (whichever the delimiter is, so that the reader
// does not take one for the delimiter), or a line break. The first row sets the column count; a
// shorter row is written with empty cells. Rows are joined by CR LF and the whole text is
// trimmed, but for delimiting TABs.
String SaveStrMatrixToCSVStr(const TvrDynTypeStringStringArray& matrix, Char delimiter,
                             bool flattenLineBreaks);

}  // namespace hv
