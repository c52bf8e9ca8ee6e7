#include "base/UvrSysStrCSV.h"
#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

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
      {"every non-empty field enclosed", u"\"a\",,\"c\"", {{u"a", u"", u"c"}}},
      {"one field not enclosed keeps the others' quotes", u"\"a\",b", {{u"\"a\"", u"b"}}},
      {"quotes the writer puts around TAB and ';' come off",
       u"a;b\n\"t\tu\";z\n\"x,y\";z",
       {{u"a", u"b"}, {u"t\tu", u"z"}, {u"\"x,y\"", u"z"}}},
      {"doubled quotes inside stay", u"\"say \"\"hi\"\"\";x", {{u"\"say \"\"hi\"\"\"", u"x"}}},
      {"unclosed quote is an ordinary character", u"\"a,b\n1,2", {{u"\"a", u"b"}, {u"1", u"2"}}},
      {"later extra fields dropped, short rows padded",
       u"a,b\n1,2\n1,2,3,4\n5",
       {{u"a", u"b"}, {u"1", u"2"}, {u"1", u"2"}, {u"5", u""}}},
      {"empty lines give empty rows", u"a,b\n\nc,d", {{u"a", u"b"}, {u"", u""}, {u"c", u"d"}}},
      {"fields and text trimmed, lone CR breaks", u"  a , b \r c,d\r\n\r\n", {{u"a", u"b"}, {u"c", u"d"}}},
      {"U+0000 ends the text", String(u"a,b\n1,2\0z,z", 11), {{u"a", u"b"}, {u"1", u"2"}}},
      {"trailing delimiter makes an empty last field", u"a,b,\n1", {{u"a", u"b", u""}, {u"1", u"", u""}}},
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

TEST(CsvWriter, QuotingPerDelimiter) {
  const Matrix cells{{u"a;b", u"a\tb", u"a,b", u"plain"}};
  const struct {
    Char delimiter;
    String expected;
  } cases[] = {
      {u',', u"a;b,a\tb,\"a,b\",plain"},
      {u';', u"\"a;b\";\"a\tb\";a,b;plain"},
      {u'\t', u"\"a;b\"\t\"a\tb\"\ta,b\tplain"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveStrMatrixToCSVStr(cells, c.delimiter, false), c.expected);
}

TEST(CsvWriter, CellTextRules) {
  // A double quote is stored as two apostrophes; readers of stored files rely on it.
  EXPECT_EQ(SaveStrMatrixToCSVStr({{u" say \"hi\" ", u"x"}}, u',', false), u"say ''hi'',x");
  // Line breaks: kept as CR LF inside quotes, or flattened to two blanks without quotes.
  const Matrix breaks{{u"l1\nl2\rl3", u"x"}};
  EXPECT_EQ(SaveStrMatrixToCSVStr(breaks, u',', false), u"\"l1\r\nl2\r\nl3\",x");
  EXPECT_EQ(SaveStrMatrixToCSVStr(breaks, u',', true), u"l1  l2  l3,x");
  // The whole text is trimmed: with TAB this drops an empty first and last cell.
  EXPECT_EQ(SaveStrMatrixToCSVStr({{u"", u"b"}, {u"c", u""}}, u'\t', false), u"b\r\nc");
  // The first row sets the column count; a shorter row is written with empty cells.
  EXPECT_EQ(SaveStrMatrixToCSVStr({{u"a", u"b", u"c"}, {u"1"}, {u"x", u"y", u"z", u"dropped"}}, u',', false),
            u"a,b,c\r\n1,,\r\nx,y,z");
  EXPECT_EQ(SaveStrMatrixToCSVStr({}, u',', false), u"");
}

TEST(CsvRoundTrip, DelimitersInsideCellsSurvive) {
  const Matrix m{{u"Date", u"Task", u"Comment"}, {u"2024-01-02", u"a;b", u"x, y"}, {u"", u"t\tu", u"z"}};
  for (Char d : {u',', u';', u'\t'}) {
    const Matrix back = LoadStrMatrixFromCSVStr(SaveStrMatrixToCSVStr(m, d, true));
    EXPECT_EQ(back, m) << Utf16ToUtf8(String(1, d));
  }
}

}  // namespace
}  // namespace hv
