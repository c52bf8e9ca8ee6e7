#pragma once
// Delimited text (comma, semicolon or TAB separated) to and from a string matrix, as the grid's
// separated-text formats and the clipboard exchange it.

#include "base/UvrSysDeclars.h"

namespace hv {

// Reads delimited text. The delimiter is the first of ";", "," and TAB found in line 1 (else
// line 2, else ","). Every line gives one row, empty lines included; each row has as many cells
// as the longer of lines 1 and 2: later fields beyond that are dropped, missing ones are empty.
// A field opened by a double quote runs to the next double quote, delimiters included. Fields
// are trimmed; enclosing quotes go when the field holds a character the writer quotes for (the
// delimiter; with ";" or TAB also ";" and TAB) or when every non-empty field of its line is
// enclosed.
TvrDynTypeStringStringArray LoadStrMatrixFromCSVStr(const String& text);

// The rows and cells per row LoadStrMatrixFromCSVStr gives the text, found without building the
// matrix, so that a caller can refuse a text whose matrix would not fit before it is made.
struct TvrCSVShape {
  size_t Lines = 0;
  size_t Fields = 0;
};
TvrCSVShape MeasureStrMatrixInCSVStr(const String& text);

// Writes delimited text: cells trimmed, line breaks as CR LF (or two blanks with
// flattenLineBreaks), every double quote written as two apostrophes. A cell is enclosed in double
// quotes when it holds the delimiter, a ";" or TAB (unless the delimiter is ","), or a line
// break. The first row sets the column count; a shorter row is written with empty cells. Rows
// are joined by CR LF and the whole text is trimmed.
String SaveStrMatrixToCSVStr(const TvrDynTypeStringStringArray& matrix, Char delimiter,
                             bool flattenLineBreaks);

}  // namespace hv
