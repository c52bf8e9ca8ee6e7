#include "base/UvrSysStrCSV.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hv {
namespace {

using Matrix = TvrDynTypeStringStringArray;

TEST(CsvReader, DelimiterQuotesAndShape) {
  const struct {
    const char* what;
    String text;
    Matrix expected;
  } cases[] = {
      {"semicolon comes first in line 1", u"a;b,c\r\n1;2", {{u"a", u"b,c"}, {u"1", u"2"}}},
      {"tab", u"a\tb\n1\t2", {{u"a", u"b"}, {u"1", u"2"}}},
      {"no delimiter in lines 1 and 2: comma", u"a\nb\nc;d", {{u"a"}, {u"b"}, {u"c;d"}}},
      {"line 2 decides when line 1 has none", u"x\n1;2,3", {{u"x", u""}, {u"1", u"2,3"}}},
      {"quoted delimiter", u"\"x,y\",z\n1,2", {{u"x,y", u"z"}, {u"1", u"2"}}},
      {"quoted part ending in the delimiter", u"\"a,\",b", {{u"a,", u"b"}}},
      {"quotes come off every quoted field", u"\"a\",b,\"c\"", {{u"a", u"b", u"c"}}},
      {"a delimiter in quotes does not count for the choice", u"\"x;y\",z", {{u"x;y", u"z"}}},
      {"a doubled quote is one, delimiters after it stay in the field",
       u"\"He said \"\"fine\"\", twice\",x",
       {{u"He said \"fine\", twice", u"x"}}},
      {"a quoted line break stays in the field as CR LF",
       u"a,\"one\ntwo\rthree\r\nfour\"\r\nb,c",
       {{u"a", u"one\r\ntwo\r\nthree\r\nfour"}, {u"b", u"c"}}},
      {"blanks around a quoted field; inside it they stay", u" \" x \" ,y", {{u" x ", u"y"}}},
      {"text after the closing quote belongs to the field", u"\"a\"b,c", {{u"ab", u"c"}}},
      {"a quote inside an unquoted field is a character", u"5\" pipe,x", {{u"5\" pipe", u"x"}}},
      {"quotes come off whatever the field holds",
       u"a;b\n\"t\tu\";z\n\"x,y\";z",
       {{u"a", u"b"}, {u"t\tu", u"z"}, {u"x,y", u"z"}}},
      {"unclosed quote is an ordinary character", u"\"a,b\n1,2", {{u"\"a", u"b"}, {u"1", u"2"}}},
      {"a quoted field spanning lines counts as one line for the width",
       u"\"a\nb\",c\n1,2,3",
       {{u"a\r\nb", u"c", u""}, {u"1", u"2", u"3"}}},
      {"later extra fields dropped, short rows padded",
       u"a,b\n1,2\n1,2,3,4\n5",
       {{u"a", u"b"}, {u"1", u"2"}, {u"1", u"2"}, {u"5", u""}}},
      {"empty lines give empty rows", u"a,b\n\nc,d", {{u"a", u"b"}, {u"", u""}, {u"c", u"d"}}},
      {"fields and text trimmed, lone CR breaks", u"  a , b \r c,d\r\n\r\n", {{u"a", u"b"}, {u"c", u"d"}}},
      {"U+0000 ends the text", String(u"a,b\n1,2\0z,z", 11), {{u"a", u"b"}, {u"1", u"2"}}},
      {"trailing delimiter makes an empty last field", u"a,b,\n1", {{u"a", u"b", u""}, {u"1", u"", u""}}},
      {"TABs that delimit empty first and last fields stay",
       u"\tb\tc\r\nd\te\t",
       {{u"", u"b", u"c"}, {u"d", u"e", u""}}},
      {"leading TABs choose TAB over a comma in the first filled field",
       u"\r\n\t\tAlpha, phase 2\r\nx\ty\tz",
       {{u"", u"", u"Alpha, phase 2"}, {u"x", u"y", u"z"}}},
      {"blank text", u" \r\n\t ", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadStrMatrixFromCSVStr(c.text), c.expected) << c.what;
    // The shape is known without the matrix.
    const TvrCSVShape shape = MeasureStrMatrixInCSVStr(c.text);
    EXPECT_EQ(shape.Lines, c.expected.size()) << c.what;
    EXPECT_EQ(shape.Fields, c.expected.empty() ? 0 : c.expected.front().size()) << c.what;
  }
}

// Each row keeps its own record's fields, so a reader can place every line by its own shape;
// delimiter choice, quotes and trimming are the matrix reader's, but for a quote that nothing
// closes: the text ends inside that field, which takes the rest of it.
TEST(CsvReader, RowsKeepTheFieldsOfTheirOwnRecord) {
  const struct {
    const char* what;
    String text;
    Matrix expected;
    size_t openQuoteRow = 0;
  } cases[] = {
      {"a longer line later keeps its fields, shorter lines are not padded",
       u"a,b\n1,2\n1,2,3,4\n5",
       {{u"a", u"b"}, {u"1", u"2"}, {u"1", u"2", u"3", u"4"}, {u"5"}}},
      {"a longer second line widens no other", u"a,b\n1,2,3\nx", {{u"a", u"b"}, {u"1", u"2", u"3"}, {u"x"}}},
      {"quoted delimiters and line breaks stay in their field",
       u"\"x;y\";\"p\nq\"\nz",
       {{u"x;y", u"p\r\nq"}, {u"z"}}},
      {"empty lines and a trailing delimiter", u"a\t\n\nb", {{u"a", u""}, {u""}, {u"b"}}},
      {"blank text", u" \r\n ", {}},
      {"a quote that nothing closes takes the rest of the text",
       u"a,b\n1,\"2,\"\"3\"\"\n4,5\r\n",
       {{u"a", u"b"}, {u"1", u"2,\"3\"\r\n4,5"}},
       2},
      {"a quote closed on a later line", u"a,\"b\nc\",d\n\"e", {{u"a", u"b\r\nc", u"d"}, {u"e"}}, 2},
      {"an unquoted field's quote is a character", u"a,5\" pipe\nb", {{u"a", u"5\" pipe"}, {u"b"}}},
  };
  for (const auto& c : cases) {
    size_t openQuoteRow = 99;
    EXPECT_EQ(LoadStrRowsFromCSVStr(c.text, &openQuoteRow), c.expected) << c.what;
    EXPECT_EQ(openQuoteRow, c.openQuoteRow) << c.what;
    // The widest row is known without the rows, so that a reader can hold every line to a limit.
    size_t widest = 0;
    for (const auto& row : c.expected) widest = std::max(widest, row.size());
    EXPECT_EQ(MeasureStrMatrixInCSVStr(c.text).WidestRecord, widest) << c.what;
  }
}

TEST(CsvWriter, QuotingPerDelimiter) {
  const Matrix cells{{u"a;b", u"a\tb", u"a,b", u"plain"}};
  const struct {
    Char delimiter;
    String expected;
  } cases[] = {
      {u',', u"\"a;b\",\"a\tb\",\"a,b\",plain"},
      {u';', u"\"a;b\";\"a\tb\";\"a,b\";plain"},
      {u'\t', u"\"a;b\"\t\"a\tb\"\t\"a,b\"\tplain"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveStrMatrixToCSVStr(cells, c.delimiter, false), c.expected);
}

TEST(CsvWriter, CellTextRules) {
  // A double quote is doubled inside the quotes of its cell.
  EXPECT_EQ(SaveStrMatrixToCSVStr({{u" say \"hi\" ", u"x"}}, u',', false), u"\"say \"\"hi\"\"\",x");
  // Line breaks: kept as CR LF inside quotes, or flattened to two blanks without quotes.
  const Matrix breaks{{u"l1\nl2\rl3", u"x"}};
  EXPECT_EQ(SaveStrMatrixToCSVStr(breaks, u',', false), u"\"l1\r\nl2\r\nl3\",x");
  EXPECT_EQ(SaveStrMatrixToCSVStr(breaks, u',', true), u"l1  l2  l3,x");
  // The whole text is trimmed, but the TABs of an empty first and last cell stay.
  EXPECT_EQ(SaveStrMatrixToCSVStr({{u"", u"b"}, {u"c", u""}}, u'\t', false), u"\tb\r\nc\t");
  EXPECT_EQ(SaveStrMatrixToCSVStr({{u""}, {u"c"}, {u""}}, u';', false), u"c");
  // The first row sets the column count; a shorter row is written with empty cells.
  EXPECT_EQ(SaveStrMatrixToCSVStr({{u"a", u"b", u"c"}, {u"1"}, {u"x", u"y", u"z", u"dropped"}}, u',', false),
            u"a,b,c\r\n1,,\r\nx,y,z");
  EXPECT_EQ(SaveStrMatrixToCSVStr({}, u',', false), u"");
}

// Whatever a cell holds (delimiters, quotes, line breaks), and wherever an empty cell stands, the
// written text reads back into the same cells, whatever the first row holds: the reader chooses
// the delimiter there.
TEST(CsvRoundTrip, EveryCellSurvives) {
  const Matrix rest{{u"2024-01-02", u"a;b", u"x, y"},
                    {u"", u"t\tu", u"He said \"fine\", twice"},
                    {u"\"quoted\"", u"two\r\nlines; \"and\"", u"\"\""},
                    {u"x", u"", u""}};
  const struct {
    const char* what;
    std::vector<String> first;
  } firstRows[] = {
      {"captions after an empty cell", {u"", u"Task", u"Comment"}},
      {"empty cells, then a comma", {u"", u"", u"Alpha, phase 2"}},
      {"empty cells, then a semicolon", {u"", u"", u"Alpha; phase 2"}},
      {"an empty cell, then a TAB", {u"", u"t\tu", u""}},
      {"a money amount with a decimal comma", {u"12,50", u"", u"x"}},
      {"a semicolon first", {u"a;b", u"c,d", u"e\tf"}},
      {"every cell empty", {u"", u"", u""}},
      {"empty last cells", {u"x", u"", u""}},
  };
  for (const auto& f : firstRows) {
    Matrix m{f.first};
    m.insert(m.end(), rest.begin(), rest.end());
    for (Char d : {u',', u';', u'\t'}) {
      const String text = SaveStrMatrixToCSVStr(m, d, false);
      EXPECT_EQ(LoadStrMatrixFromCSVStr(text), m) << f.what << ": " << Utf16ToUtf8(text);
    }
  }
}

}  // namespace
}  // namespace hv
