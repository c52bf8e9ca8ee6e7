/*
 * Tests how TvrStringGrid writes and reads its file formats: XML, a binary stream, comma,
 * semicolon or tab separated text, HTML, clipboard-style pasting and real files in a temporary
 * folder. Most tests fill one grid with SetUpGrid and write it with a VRX_SaveTo* method. They
 * then read the result into a second grid with different counts, columns or options, so the reader
 * has to reconcile row counts, fixed rows and column ids. For damaged or oversized input, a
 * TGridSnapshot taken before the load is compared with one taken after, to show that a refused
 * text changes nothing and leaves the grid enabled. Each test builds its own grids and shares no
 * state.
 */
#include "gui/controls/CvrStringGrid.h"

#include "base/UvrStreams.h"
#include "base/UvrSysExceptions.h"
#include "base/UvrSysFiles.h"
#include "platform/rtl/Utf.h"
#include "tests/gui/controls/GridTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

namespace hv {
namespace {

using test::RowTexts;
using test::SetUpGrid;

// Joins the lines with CRLF between them and none after the last, which is how the writers end
// their output: {"x", "y"} gives "x\r\ny", and an empty list gives an empty string.
String Lines(std::initializer_list<const char16_t*> lines) {
  String out;
  bool first = true;
  for (const char16_t* l : lines) {
    if (!first) out += u"\r\n";
    out += l;
    first = false;
  }
  return out;
}

// Everything a refused text must leave alone: dimensions, column items, cells, current cell.
struct TGridSnapshot {
  // Items is the count of column items, kept apart from ColCount so that a load that changes only
  // one of them still shows.
  Integer Cols, Rows, Items, Col, Row;
  std::vector<std::vector<String>> Cells;
  // Copies the texts of every row, fixed rows included, so a change to the caption row also makes
  // two snapshots differ.
  explicit TGridSnapshot(TvrStringGrid& g)
      : Cols(g.ColCount()), Rows(g.RowCount()), Items(g.VRX_Columns().Count()), Col(g.Col()), Row(g.Row()) {
    for (int r = 0; r < g.RowCount(); ++r) Cells.push_back(RowTexts(g, r));
  }
  // The defaulted equality compares every field memberwise. PrintTo gives gtest a one-line summary
  // instead of the whole cell matrix when a comparison fails.
  bool operator==(const TGridSnapshot&) const = default;
  friend void PrintTo(const TGridSnapshot& s, std::ostream* os) {
    *os << s.Cols << " columns (" << s.Items << " items), " << s.Rows << " rows, current (" << s.Col << ", "
        << s.Row << ")";
  }
};

// The caption row and one data row of two named columns, with awkward texts.
void SmallGrid(TvrStringGrid& g) {
  // Two columns and one data row, so RowCount is 2 with the caption row, as the expected rowcount
  // below shows.
  SetUpGrid(g, {u"date", u"task"}, 1);
  // These texts hold <, &, quotes, an apostrophe and something that already looks like an entity.
  // They check that the writer escapes each character exactly once.
  g.SetCells(0, 1, u"a<b & c");
  g.SetCells(1, 1, u"it's \"&lt;\"");
}

TEST(GridXml, WritesTheExactText) {
  TvrStringGrid g;
  SmallGrid(g);
  // With gfoSaveFixedCells the metadata gains fixedrows and fixedcols, and the caption row is
  // written as the first <row>.
  g.VRX_FileOptions = gfoSaveFixedCells;
  // Runs for each cell. Only cell (0, 1) adds bytes and appends "!" to its value; the other cells
  // get an empty data attribute.
  g.OnSaveCell = [](TvrStringGrid*, Integer c, Integer r, TvrMemoryStream& data, String& value) {
    if (c == 0 && r == 1) {
      const uint8_t bytes[] = {0x01, 0x02, 0xAB};
      data.WriteBuffer(bytes, 3);
      value += u"!";
    }
  };
  String xml;
  g.VRX_SaveToXMLStr(xml);
  // The three bytes appear as the hex pairs AB0201, last byte first. The value is escaped as &lt;,
  // &amp;, &apos; and &quot;, so the text "&lt;" comes out as &amp;lt;.
  EXPECT_EQ(xml, Lines({u"<?xml version=\"1.0\" ?>",
                        u"<grid>",
                        u"  <createdata>",
                        u"    <generator>",
                        u"      <name>Vantrel TvrStringGrid</name>",
                        u"      <version>2012-01</version>",
                        u"      <url>www.vantrel.com</url>",
                        u"    </generator>",
                        u"  </createdata>",
                        u"  <metadata>",
                        u"    <fixedinfo>True</fixedinfo>",
                        u"    <fixedrows>1</fixedrows>",
                        u"    <fixedcols>0</fixedcols>",
                        u"    <rowcount>2</rowcount>",
                        u"    <colcount>2</colcount>",
                        u"    <cols>",
                        u"      <col id=\"date\"></col>",
                        u"      <col id=\"task\"></col>",
                        u"    </cols>",
                        u"  </metadata>",
                        u"  <rows>",
                        u"    <row>",
                        u"      <col data=\"\">date</col>",
                        u"      <col data=\"\">task</col>",
                        u"    </row>",
                        u"    <row>",
                        u"      <col data=\"AB0201\">a&lt;b &amp; c!</col>",
                        u"      <col data=\"\">it&apos;s &quot;&amp;lt;&quot;</col>",
                        u"    </row>",
                        u"  </rows>",
                        u"</grid>"}));

  // Read back: the texts come back as they were, the bytes reach the load event first byte first.
  TvrStringGrid h;
  // Same column ids as the writer, so each cell of the file finds its column by id.
  SetUpGrid(h, {u"date", u"task"}, 1);
  std::vector<uint8_t> got;
  // The column and row arrive by reference and the id is the one from the file. The data stream
  // holds the decoded bytes, which are copied out here to be checked against what the save handler
  // wrote.
  h.OnLoadCell = [&](TvrStringGrid*, Integer& c, Integer& r, const String& id, TvrMemoryStream& data, String&) {
    if (c == 0 && r == 1) {
      EXPECT_EQ(id, u"date");
      got.resize(size_t(data.Size()));
      data.ReadBuffer(got.data(), data.Size());
    }
  };
  // Set beforehand so the check below shows that a successful load clears the flag.
  h.VRX_GridChanged = true;
  h.VRX_LoadFromXMLStr(xml);
  EXPECT_EQ(got, (std::vector<uint8_t>{0x01, 0x02, 0xAB}));
  // The "!" appended on save stays in the text, because this load handler leaves the value alone.
  EXPECT_EQ(h.Cells(0, 1), u"a<b & c!");
  EXPECT_EQ(h.Cells(1, 1), u"it's \"&lt;\"");
  EXPECT_FALSE(h.VRX_GridChanged);
  EXPECT_TRUE(h.isEnabled());
}

// Covers the two layouts that VRX_FileOptions selects and how a grid with other counts reads each
// of them back.
TEST(GridXml, WithAndWithoutFixedCellsAndTheirReload) {
  const auto ids = {u"date", u"start", u"end", u"used", u"dayused", u"time", u"daytime", u"money", u"daymoney",
                    u"task", u"comment"};
  TvrStringGrid g;
  // Eleven columns and three data rows: four rows in all with the caption row.
  SetUpGrid(g, ids, 3);
  // Searching again from p + 1 means overlapping matches are counted too.
  auto count = [](const String& s, StringView what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != String::npos; p = s.find(what, p + 1)) ++n;
    return n;
  };

  // Without fixed cells, rowcount counts only the three data rows, and no fixedrows or fixedcols
  // elements are written.
  g.VRX_FileOptions = 0;
  String without;
  g.VRX_SaveToXMLStr(without);
  EXPECT_NE(without.find(u"<fixedinfo>False</fixedinfo>\r\n    <rowcount>3</rowcount>\r\n    <colcount>11</colcount>"),
            String::npos);
  EXPECT_EQ(count(without, u"<col id="), 11u);
  EXPECT_EQ(count(without, u"<row>"), 3u);
  TvrStringGrid a;
  // The target has a single data row; its caption cell is set to "x" to show that the load does
  // not write it.
  SetUpGrid(a, ids, 1);
  a.SetCells(0, 0, u"x");
  a.VRX_LoadFromXMLStr(without);
  // One fixed row plus the three rows of the file: the reader grows the grid to fit.
  EXPECT_EQ(a.RowCount(), 4);
  EXPECT_EQ(a.FixedRows(), 1);
  EXPECT_EQ(a.Cells(0, 0), u"x");  // the caption row is not part of the text
  // The last column of the last row: every row and column of the file arrived.
  EXPECT_EQ(a.Cells(10, 3), u"comment3");

  g.VRX_FileOptions = gfoSaveFixedCells;
  String with;
  g.VRX_SaveToXMLStr(with);
  // With fixed cells, rowcount is the full 4, caption row included.
  EXPECT_NE(with.find(u"<fixedinfo>True</fixedinfo>\r\n    <fixedrows>1</fixedrows>\r\n    <fixedcols>0</fixedcols>\r\n"
                      u"    <rowcount>4</rowcount>\r\n    <colcount>11</colcount>"),
            String::npos);
  EXPECT_EQ(count(with, u"<row>"), 4u);
  TvrStringGrid b;
  SetUpGrid(b, ids, 1, 0);
  b.VRX_LoadFromXMLStr(with);
  EXPECT_EQ(b.RowCount(), 4);
  EXPECT_EQ(b.FixedRows(), 1);
  EXPECT_EQ(b.FixedCols(), 0);
  // The caption of column 9 comes back from the caption row written in the file.
  EXPECT_EQ(b.VRX_Columns().GetItem(9)->ColCaption, u"task");
  EXPECT_EQ(RowTexts(b, 2), RowTexts(g, 2));
}

TEST(GridXml, ColumnsAreMatchedByNameIDInAnyOrder) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b", u"c"}, 2);
  g.VRX_FileOptions = 0;
  String xml;
  g.VRX_SaveToXMLStr(xml);

  TvrStringGrid h;
  // The test expects matching to ignore letter case: "C" takes the file's "c" and "A" takes "a".
  // "gone" has no column in the file and stays empty, and the file's "b" has nowhere to go.
  SetUpGrid(h, {u"C", u"gone", u"A"}, 1);  // other order, other case, "b" missing
  h.VRX_LoadFromXMLStr(xml);
  // One fixed row plus the two data rows of the file.
  EXPECT_EQ(h.RowCount(), 3);
  EXPECT_EQ(RowTexts(h, 1), (std::vector<String>{u"c1", u"", u"a1"}));
  EXPECT_EQ(RowTexts(h, 2), (std::vector<String>{u"c2", u"", u"a2"}));

  // A load event may move a cell, or drop it with a negative column.
  h.OnLoadCell = [](TvrStringGrid*, Integer& c, Integer&, const String& id, TvrMemoryStream&, String& v) {
    // Setting the column to -1 drops the cell; changing v changes the text that is stored.
    if (id == u"a") c = -1;
    if (id == u"c") v = u"<" + v + u">";
  };
  h.VRX_LoadFromXMLStr(xml);
  // The column of "a" is empty rather than keeping "a1", because loading empties the data cells
  // first.
  EXPECT_EQ(RowTexts(h, 1), (std::vector<String>{u"<c1>", u"", u""}));
}

TEST(GridXml, LoadsWhatIsThereFromSparseText) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b"}, 3);
  // The test expects element names to be matched regardless of case (GRID). With no colcount,
  // metadata or ids, rowcount alone sizes the grid, and a <col> without an id lands in the first
  // column.
  g.VRX_LoadFromXMLStr(u"<GRID><rowcount>2</rowcount><rows><row><col>x</col></row></rows></GRID>");
  EXPECT_EQ(g.RowCount(), 3);  // one fixed row plus two
  EXPECT_EQ(RowTexts(g, 1), (std::vector<String>{u"x", u""}));
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"", u""}));
  // A text without a grid element raises no exception; the test expects the grid to end with two
  // rows.
  g.VRX_LoadFromXMLStr(u"no grid here");
  EXPECT_EQ(g.RowCount(), 2);
}

// Loading empties the data cells only: a file without fixed cells leaves the texts of fixed
// columns in the rows that remain.
TEST(GridFiles, LoadingWithoutFixedCellsKeepsTheFixedColumnTexts) {
  TvrStringGrid src;
  SetUpGrid(src, {u"label", u"a", u"b"}, 2);
  // Column 0 becomes a fixed column, so its label texts are fixed cells that a save without fixed
  // cells leaves out.
  src.SetFixedCols(1);
  src.VRX_FileOptions = 0;
  String xml;
  src.VRX_SaveToXMLStr(xml);
  TvrMemoryStream bin;
  src.VRX_SaveToStream(bin);
  // The same loader table runs the XML and binary readers through identical expectations;
  // SCOPED_TRACE names the one that failed.
  const struct {
    const char* what;
    std::function<void(TvrStringGrid&)> load;
  } loads[] = {{"xml", [&](TvrStringGrid& g) { g.VRX_LoadFromXMLStr(xml); }},
               {"binary", [&](TvrStringGrid& g) { g.VRX_LoadFromStream(bin); }}};
  for (const auto& k : loads) {
    SCOPED_TRACE(k.what);
    TvrStringGrid g;
    SetUpGrid(g, {u"label", u"a", u"b"}, 3);
    g.SetFixedCols(1);
    // Fills each row with a label in the fixed column and "old" in both data columns.
    for (int r = 1; r <= 3; ++r) g.SetRows(r, {u"row" + IntToStr(r), u"old", u"old"});
    k.load(g);
    // The file holds two data rows, so the third row is removed: one fixed row plus two.
    EXPECT_EQ(g.RowCount(), 3);
    // The label stays while both data cells take the file's texts.
    EXPECT_EQ(RowTexts(g, 1), (std::vector<String>{u"row1", u"a1", u"b1"}));
    EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"row2", u"a2", u"b2"}));
  }
}

// A writer whose cell handler fails still gives the grid back enabled.
TEST(GridFiles, AFailingWriterLeavesTheGridEnabled) {
  TvrStringGrid g;
  SmallGrid(g);
  // The exception thrown by the handler must leave both the XML and the HTML writer as the same
  // EvrParamWrong.
  g.OnSaveCell = [](TvrStringGrid*, Integer, Integer, TvrMemoryStream&, String&) {
    throw EvrParamWrong(u"cannot save this cell");
  };
  String text;
  EXPECT_THROW(g.VRX_SaveToXMLStr(text), EvrParamWrong);
  EXPECT_TRUE(g.isEnabled());
  EXPECT_THROW(g.VRX_SaveToHTMLStr_MetaCharsetUTF8(text, u"t"), EvrParamWrong);
  EXPECT_TRUE(g.isEnabled());
}

// Empty rows followed by a long run of "<": a row's search for its cells must stop at the row's
// end, or every row reads the rest of the text.
TEST(GridXml, ReadingStaysLinearOnRowsWithoutCells) {
  // 20,000 empty rows followed by a million "<" characters. If each row searched to the end of the
  // text, the work would be about 20,000 × 1,000,000 steps.
  String xml = u"<grid><rowcount>20000</rowcount><colcount>2</colcount><rows>";
  for (int i = 0; i < 20000; ++i) xml += u"<row></row>";
  xml += String(1000000, u'<');
  xml += u"</rows></grid>";
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b"}, 1);
  g.VRX_LoadFromXMLStr(xml);
  // One fixed row plus the 20,000 rows named by rowcount.
  EXPECT_EQ(g.RowCount(), 20001);
  EXPECT_EQ(g.Cells(0, 1), u"");
}

// Counts that a short text could never fill: the reader must refuse them rather than make memory.
String XmlAskingForMillionsOfCells() {
  // 500 × 5000 asks for 2,500,000 cells, while the text holds only 500 empty rows.
  String xml = u"<grid><rowcount>500</rowcount><colcount>5000</colcount><rows>";
  for (int i = 0; i < 500; ++i) xml += u"<row></row>";
  return xml + u"</rows></grid>";
}

TEST(GridXml, DamagedTextFailsAndLeavesTheGridAsItWas) {
  // The cases are: oversized counts, a negative row count, zero columns, a row count no text
  // backs, five fixed rows out of five, a cell cut short and a row never closed.
  const String cases[] = {
      XmlAskingForMillionsOfCells(),
      u"<grid><rowcount>-4</rowcount></grid>",
      u"<grid><colcount>0</colcount></grid>",
      u"<grid><rowcount>999999999</rowcount></grid>",
      u"<grid><fixedinfo>True</fixedinfo><fixedrows>5</fixedrows><rowcount>5</rowcount></grid>",
      u"<grid><rowcount>1</rowcount><rows><row><col data=\"\">cut",
      u"<grid><rows><row><col data=\"\">x</col>",
  };
  for (const String& xml : cases) {
    TvrStringGrid g;
    SetUpGrid(g, {u"a", u"b"}, 2);
    // Set beforehand so the check below shows that a refused load does not clear the flag.
    g.VRX_GridChanged = true;
    const TGridSnapshot before(g);
    // The failure message prints the case as UTF-8 to show which text was accepted.
    EXPECT_THROW(g.VRX_LoadFromXMLStr(xml), EvrValueOutOfValidRangeError) << Utf16ToUtf8(xml);
    EXPECT_EQ(TGridSnapshot(g), before);
    EXPECT_TRUE(g.isEnabled());
    EXPECT_TRUE(g.VRX_GridChanged);
  }
  TvrStringGrid g;
  SetUpGrid(g, {u"a"}, 1);
  // With a load handler set, a data attribute that is not made of hex digits is refused too.
  g.OnLoadCell = [](TvrStringGrid*, Integer&, Integer&, const String&, TvrMemoryStream&, String&) {};
  EXPECT_THROW(g.VRX_LoadFromXMLStr(u"<grid><rows><row><col data=\"0G\">x</col></row></rows></grid>"),
               EvrValueOutOfValidRangeError);
  // The cell keeps its text from SetUpGrid.
  EXPECT_EQ(g.Cells(0, 1), u"a1");
}

TEST(GridBinary, RoundTripsWithAndWithoutFixedCells) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b", u"c"}, 3);
  // A two-byte character, a character outside the 16-bit range and a CRLF inside one cell, plus an
  // empty cell, must all survive the binary round trip.
  g.SetCells(1, 2, u"\u00E9\U0001F600 two\r\nlines");
  g.SetCells(2, 3, u"");
  for (TvrGridFileOptions options : {TvrGridFileOptions(gfoSaveFixedCells), TvrGridFileOptions(0)}) {
    g.VRX_FileOptions = options;
    TvrMemoryStream stream;
    g.VRX_SaveToStream(stream);
    TvrStringGrid h;
    // The target has one column and seven rows, so its counts must be replaced by those of the
    // stream.
    SetUpGrid(h, {u"x"}, 7);
    h.VRX_LoadFromStream(stream);
    EXPECT_EQ(h.RowCount(), g.RowCount());
    EXPECT_EQ(h.ColCount(), g.ColCount());
    EXPECT_EQ(h.FixedRows(), 1);
    for (int r = 1; r < g.RowCount(); ++r) EXPECT_EQ(RowTexts(h, r), RowTexts(g, r)) << r;
    // With fixed cells the caption comes from the stream ("a"); without them the target keeps its
    // own "x".
    EXPECT_EQ(h.Cells(0, 0), options ? u"a" : u"x");
  }
  // Header fields: count width, flag width, flag, fixed rows, fixed columns, rows, columns.
  g.VRX_FileOptions = gfoSaveFixedCells;
  TvrMemoryStream stream;
  g.VRX_SaveToStream(stream);
  // The header is read with memcpy because the four counts start at offset 9, which is not
  // aligned. The values are compared in host byte order.
  const auto* p = static_cast<const uint8_t*>(stream.Memory());
  int32_t head[2];
  std::memcpy(head, p, 8);
  // The header holds 4 and 1, then a flag byte of 1 at offset 8, then fixed rows 1, fixed columns
  // 0, rows 4 and columns 3.
  EXPECT_EQ(head[0], 4);
  EXPECT_EQ(head[1], 1);
  EXPECT_EQ(p[8], 1);
  int32_t counts[4];
  std::memcpy(counts, p + 9, 16);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[2], 4);
  EXPECT_EQ(counts[3], 3);
}

TEST(GridBinary, DamagedStreamsFailAndLeaveTheGridAsItWas) {
  TvrStringGrid src;
  SetUpGrid(src, {u"a", u"b"}, 2);
  TvrMemoryStream good;
  src.VRX_SaveToStream(good);
  // Copies the good stream and overwrites four bytes at the given offset with one 32-bit value.
  auto patched = [&](size_t offset, int32_t value) {
    auto s = std::make_unique<TvrMemoryStream>();
    s->WriteBuffer(good.Memory(), good.Size());
    std::memcpy(static_cast<uint8_t*>(s->Memory()) + offset, &value, 4);
    return s;
  };
  struct Case {
    std::unique_ptr<TvrMemoryStream> stream;
    bool readError;
  };
  std::vector<Case> cases;
  // The offsets follow the header layout: 0 is the count width, 9 the fixed rows, 17 the rows, 21
  // the columns, and 25 (8 + 1 + 16) the first cell's length. readError marks cases where the
  // stream runs out before the claimed data (EReadError), as opposed to a value out of range.
  cases.push_back({patched(0, 8), false});           // count width
  cases.push_back({patched(9, 3), false});           // fixed rows not below the row count
  cases.push_back({patched(17, 1000000), true});     // more rows than the stream holds
  cases.push_back({patched(21, -2), false});         // negative column count
  cases.push_back({patched(25, 4000), true});        // a cell longer than what is left
  cases.push_back({patched(25, -6), false});         // negative cell length
  // Drops the last three bytes, so the final cell is cut short.
  auto cut = std::make_unique<TvrMemoryStream>();
  cut->WriteBuffer(good.Memory(), good.Size() - 3);
  cases.push_back({std::move(cut), true});
  for (Case& k : cases) {
    TvrStringGrid g;
    SetUpGrid(g, {u"x", u"y"}, 1);
    const TGridSnapshot before(g);
    if (k.readError)
      EXPECT_THROW(g.VRX_LoadFromStream(*k.stream), EReadError);
    else
      EXPECT_THROW(g.VRX_LoadFromStream(*k.stream), EvrValueOutOfValidRangeError);
    EXPECT_EQ(TGridSnapshot(g), before);
    EXPECT_TRUE(g.isEnabled());
  }
}

TEST(GridSeparatedText, WritesVisibleColumnsTrimmedAndReadsThemBack) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"hidden", u"b"}, 2);
  g.VRX_Columns().GetItem(1)->Visible = false;
  // The blanks around "x y" are trimmed on write. The comma in "c,d" gets quotes, and the expected
  // texts show that it is quoted with every separator.
  g.SetCells(0, 1, u"  x y ");
  g.SetCells(2, 2, u"c,d");
  const struct {
    String sep;
    String expected;
  } cases[] = {
      {u",", u"x y,b1\r\na2,\"c,d\""},
      {u";", u"x y;b1\r\na2;\"c,d\""},
      {u"\t", u"x y\tb1\r\na2\t\"c,d\""},
  };
  for (const auto& k : cases) {
    String text;
    // A row range of -1, -1 writes all data rows and no caption line, and the hidden column is
    // left out.
    g.VRX_SaveToCSVStr(text, k.sep, -1, -1);
    EXPECT_EQ(text, k.expected) << Utf16ToUtf8(k.sep);
    TvrStringGrid h;
    SetUpGrid(h, {u"a", u"hidden", u"b"}, 5);
    h.VRX_Columns().GetItem(1)->Visible = false;
    h.VRX_FileOptions = 0;
    h.VRX_GridChanged = true;
    // No separator is passed: the reader finds each of the three on its own, and the hidden column
    // stays empty.
    h.VRX_LoadFromCSVStr(text);
    // One fixed row plus the two lines of the text; the other three rows are removed.
    EXPECT_EQ(h.RowCount(), 3);
    EXPECT_EQ(RowTexts(h, 1), (std::vector<String>{u"x y", u"", u"b1"}));
    EXPECT_EQ(RowTexts(h, 2), (std::vector<String>{u"a2", u"", u"c,d"}));
    EXPECT_FALSE(h.VRX_GridChanged);
  }
  // The output is replaced, not added to; a row range selects rows.
  String text = u"left over";
  // Rows 2 to 2 select one row, and the old text of the string is replaced.
  g.VRX_SaveToCSVStr(text, u",", 2, 2);
  EXPECT_EQ(text, u"a2,\"c,d\"");
}

TEST(GridSeparatedText, TextAskingForMoreCellsThanItHoldsFailsBeforeTouchingTheGrid) {
  // 4999 commas make 5000 fields. With 400 more lines, each given 5000 cells, that asks for
  // 2,000,000 cells.
  String wide(4999, u',');  // 5,000 fields, then lines that each get as many cells
  for (int i = 0; i < 400; ++i) wide += u"\r\nx";
  // n delimiters and n line breaks: n x n cells from a few kilobytes.
  const String square = String(4000, u',') + String(4000, u'\n') + u"x";
  const struct {
    const char* what;
    const String& text;
  } texts[] = {{"5,000 fields", wide}, {"delimiters then line breaks", square}};
  // Loading and pasting share the same expectations, so both must refuse the text before the grid
  // changes.
  const struct {
    const char* what;
    void (*read)(TvrStringGrid&, const String&);
  } readers[] = {
      {"load", [](TvrStringGrid& AGrid, const String& AText) { AGrid.VRX_LoadFromCSVStr(AText); }},
      {"paste", [](TvrStringGrid& AGrid, const String& AText) { AGrid.VRX_InsertFromCSVStr(AText); }}};
  for (const auto& t : texts)
    for (const auto& k : readers) {
      SCOPED_TRACE(std::string(t.what) + " / " + k.what);
      TvrStringGrid g;
      SetUpGrid(g, {u"a", u"b"}, 2);
      g.VRX_FileOptions = 0;
      g.VRX_GridChanged = false;
      const TGridSnapshot before(g);
      EXPECT_THROW(k.read(g, t.text), EvrValueOutOfValidRangeError);
      EXPECT_EQ(TGridSnapshot(g), before);
      EXPECT_FALSE(g.VRX_GridChanged);
      EXPECT_TRUE(g.isEnabled());
    }
}

// The file holds binary bytes rather than text. Both the CSV and the XML reader must refuse it,
// with a message naming the path in quotes.
TEST(GridFiles, AFileThatHoldsNoTextIsRefusedBeforeTouchingTheGrid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const String path = dir.path().toStdU16String() + u"/program.csv";
  ASSERT_TRUE(SaveAnsiStrToFile(path, ByteStr(std::string("\x7F"
                                                          "ELF\x02\x01\x01\0\0\0",
                                                          10),
                                              CP_ACP)));
  for (const TvrGridFileType type : {TvrGridFileType::gftCSV, TvrGridFileType::gftXML}) {
    TvrStringGrid g;
    SetUpGrid(g, {u"a", u"b"}, 2);
    g.VRX_FileType = type;
    g.VRX_GridChanged = false;
    const TGridSnapshot before(g);
    try {
      g.VRX_LoadFromFile(path);
      // Reached only if VRX_LoadFromFile returned without throwing.
      ADD_FAILURE() << "not refused";
    } catch (const EvrValueOutOfValidRangeError& E) {
      EXPECT_NE(E.Message().find(u"\"" + path + u"\" holds no text"), String::npos)
          << Utf16ToUtf8(E.Message());
    }
    EXPECT_EQ(TGridSnapshot(g), before);
    EXPECT_FALSE(g.VRX_GridChanged);
    EXPECT_TRUE(g.isEnabled());
  }
}

TEST(GridSeparatedText, CaptionLineIsDroppedOrTakenAsFixedRows) {
  TvrStringGrid g;
  SetUpGrid(g, {u"date", u"task"}, 4);
  // gfoLoadFixedCells lets a first line that does not match the captions become the caption row.
  g.VRX_FileOptions = gfoLoadFixedCells;
  // These captions match the grid's in another order, so they only place the fields: "1,2" under
  // task,date gives date 2 and task 1.
  g.VRX_LoadFromCSVStr(u"task,date\r\n1,2\r\n3,4");  // captions in another order: a header
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(RowTexts(g, 0), (std::vector<String>{u"date", u"task"}));
  EXPECT_EQ(RowTexts(g, 1), (std::vector<String>{u"2", u"1"}));

  // These names match no column, so the line replaces the caption row and the column captions.
  g.VRX_LoadFromCSVStr(u"Day,Work\r\n1,2\r\n3,4");  // not the captions: becomes the fixed row
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(RowTexts(g, 0), (std::vector<String>{u"Day", u"Work"}));
  EXPECT_EQ(g.VRX_Columns().GetItem(1)->ColCaption, u"Work");
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"3", u"4"}));
}

// A caption line names the column of each field in the lines below it, hidden columns included;
// the grid keeps its columns and their captions.
TEST(GridSeparatedText, ACaptionLinePlacesTheFieldsOfEveryLine) {
  // Each case gives the expected data rows for the columns a, hidden b and c. Unplaced fields,
  // extra fields and repeated names are dropped; for example "a,a,c" with "1,2,3" gives a = 1 and
  // c = 3.
  const struct {
    const char* what;
    const char16_t* text;
    std::vector<std::vector<String>> rows;
  } cases[] = {
      {"captions in another order", u"c,a\r\n1,2\r\n3,4", {{u"2", u"", u"1"}, {u"4", u"", u"3"}}},
      {"a hidden column named", u"b;c\r\n1;2", {{u"", u"1", u"2"}}},
      {"fewer and more fields than captions", u"c\ta\r\n1\r\n2\t3\t4", {{u"", u"", u"1"}, {u"3", u"", u"2"}}},
      {"a caption named twice", u"a,a,c\r\n1,2,3", {{u"1", u"", u"3"}}},
      {"quoted fields", u"\"c\",a\r\n\"1,5\",2", {{u"2", u"", u"1,5"}}},
      {"captions in other letter case, blanks around them", u" C ,\" a \"\r\n1,2", {{u"2", u"", u"1"}}},
      {"the next line wider than the captions",
       u"c,a\r\n1,2,3\r\n4,5",
       {{u"2", u"", u"1"}, {u"5", u"", u"4"}}},
      {"an empty name names no column", u"c,,a\r\n1,x,2", {{u"2", u"", u"1"}}},
  };
  // Both option sets must give the same result, because a matching caption line only places
  // fields.
  for (const TvrGridFileOptions options : {TvrGridFileOptions(0), TvrGridFileOptions(gfoLoadFixedCells)})
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (options ? " / fixed cells" : ""));
      TvrStringGrid g;
      SetUpGrid(g, {u"a", u"b", u"c"}, 4);
      g.VRX_Columns().GetItem(1)->Visible = false;
      g.VRX_FileOptions = options;
      g.VRX_LoadFromCSVStr(k.text);
      EXPECT_EQ(g.ColCount(), 3);
      EXPECT_EQ(g.VRX_Columns().Count(), 3);
      // The caption row is unchanged, even in the cases whose captions use another letter case or
      // blanks.
      EXPECT_EQ(RowTexts(g, 0), (std::vector<String>{u"a", u"b", u"c"}));
      std::vector<std::vector<String>> rows;
      for (Integer r = 1; r < g.RowCount(); ++r) rows.push_back(RowTexts(g, r));
      EXPECT_EQ(rows, k.rows);
    }
}

// A caller sees every line with the fields of its own and places each line on its own.
TEST(GridSeparatedText, ThePlannerPlacesEachLineByItsOwnFields) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b", u"c"}, 2);
  // Splits the text into rows of fields without changing the grid, keeping each line's own field
  // count.
  const TvrDynTypeStringStringArray rows = g.VRX_ReadCSVRows(u"name\r\n1,2\r\n1,2,3\r\n4");
  // With this first member set to true, the test expects the first line, "name", to be loaded
  // neither as data nor as captions. Columns gives, for each line, the target column of each
  // field.
  TvrCSVColumnPlan plan{true, {}};
  std::vector<size_t> widths;
  for (const auto& line : rows) {
    widths.push_back(line.size());
    // Lines of two fields fill the last two columns, the others the first ones in order.
    plan.Columns.push_back(line.size() == 2 ? std::vector<Integer>{1, 2} : std::vector<Integer>{0, 1, 2});
  }
  EXPECT_EQ(widths, (std::vector<size_t>{1, 2, 3, 1}));
  // Line "1,2" goes to columns 1 and 2, and line "4" only to column 0. Four rows result: the
  // caption row and three data rows.
  g.VRX_LoadCSVRows(rows, plan);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(RowTexts(g, 0), (std::vector<String>{u"a", u"b", u"c"}));
  EXPECT_EQ(RowTexts(g, 1), (std::vector<String>{u"", u"1", u"2"}));
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"1", u"2", u"3"}));
  EXPECT_EQ(RowTexts(g, 3), (std::vector<String>{u"4", u"", u""}));
}

// Every line of a text read line by line is held to the field limit, not only the first two that
// the matrix is as wide as; the grid is then left as it was.
TEST(GridSeparatedText, ALaterLineOfTooManyFieldsIsRefusedBeforeTheGridChanges) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b", u"c"}, 2);
  g.VRX_GridChanged = false;
  const TGridSnapshot before(g);
  String wide = u"1,2\r\n3,4\r\n";
  // The third line starts with an empty field followed by 10,000 "x" fields: 10,001 fields in all,
  // one over the limit.
  for (int i = 0; i < 10000; ++i) wide += u",x";
  EXPECT_THROW(g.VRX_ReadCSVRows(wide), EvrValueOutOfValidRangeError);
  EXPECT_EQ(TGridSnapshot(g), before);
  EXPECT_FALSE(g.VRX_GridChanged);
  // A line at the limit is read.
  wide.resize(wide.size() - 2);
  EXPECT_EQ(g.VRX_ReadCSVRows(wide).back().size(), 10000u);
}

// Separated text written with the fixed cells leads with the caption row, which the grid's own
// reader drops again; without them it holds the data rows only.
TEST(GridSeparatedText, FilesWithTheFixedCellsLeadWithTheCaptions) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const String path = dir.path().toStdU16String() + u"/s.csv";
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"hidden", u"b"}, 2);
  g.VRX_Columns().GetItem(1)->Visible = false;
  g.VRX_FileType = TvrGridFileType::gftCSV;
  const struct {
    TvrGridFileOptions options;
    String expected;
  } cases[] = {{gfoSaveFixedCells, u"a,b\r\na1,b1\r\na2,b2"}, {0, u"a1,b1\r\na2,b2"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.options));
    g.VRX_FileOptions = k.options;
    ASSERT_TRUE(g.VRX_SaveToFile(path, false));
    // Reads the file as raw text to compare it with what was written.
    EXPECT_EQ(LoadTextFile_AutoDetect(path), k.expected);
    TvrStringGrid h;
    SetUpGrid(h, {u"a", u"hidden", u"b"}, 5);
    h.VRX_Columns().GetItem(1)->Visible = false;
    h.VRX_FileType = TvrGridFileType::gftCSV;
    h.VRX_FileOptions = 0;
    // The target has FileOptions 0, yet the "a,b" line is still dropped because it matches its
    // captions: three rows result either way.
    ASSERT_TRUE(h.VRX_LoadFromFile(path));
    EXPECT_EQ(h.RowCount(), 3);
    EXPECT_EQ(h.Cells(0, 1), u"a1");
    EXPECT_EQ(h.Cells(2, 2), u"b2");
  }
}

TEST(GridHtml, WritesTheTableOfVisibleColumns) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"secret", u"b"}, 1);
  g.VRX_Columns().GetItem(1)->Visible = false;
  // Data cells of column b are right-aligned, while the caption of column a is left-aligned.
  g.VRX_Columns().GetItem(2)->ValueAlignmentHorz = taRightJustify;
  g.VRX_Columns().GetItem(0)->FixedAlignmentHorz = taLeftJustify;
  g.SetCells(0, 1, u"");
  g.SetCells(2, 1, u"<x> & \"y\" 'z'");
  int saved = 0;
  g.OnSaveCell = [&](TvrStringGrid*, Integer, Integer, TvrMemoryStream&, String&) { ++saved; };
  String html;
  g.VRX_SaveToHTMLStr_MetaCharsetUTF8(html, u"Sheet");
  // Three columns times two rows gives six calls. The hidden column is skipped in the table but
  // not in the handler calls.
  EXPECT_EQ(saved, 6);  // every cell, hidden ones included
  // An empty cell is written as &nbsp;, and <, >, & and " are escaped while the apostrophe is not.
  // The caption of b keeps center alignment.
  EXPECT_EQ(html, Lines({u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
                         u"<html>",
                         u"  <head>",
                         u"    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
                         u"    <meta http-equiv=\"Content-Style-Type\" content=\"text/css\">",
                         u"    <meta name=\"Generator\" content=\"Vantrel TvrStringGrid - https://www.vantrel.com\">",
                         u"    <title>Sheet</title>",
                         u"  </head>",
                         u"  <body>",
                         u"    <table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"2\" summary=\"Data\">",
                         u"      <tr>",
                         u"        <th align=\"left\">a</th>",
                         u"        <th align=\"center\">b</th>",
                         u"      </tr>",
                         u"      <tr>",
                         u"        <td align=\"left\">&nbsp;</td>",
                         u"        <td align=\"right\">&lt;x&gt; &amp; &quot;y&quot; 'z'</td>",
                         u"      </tr>",
                         u"    </table>",
                         u"  </body>",
                         u"</html>"}));
  // Without fixed cells no header row is written, and the title is escaped like cell text.
  g.VRX_FileOptions = 0;
  g.VRX_SaveToHTMLStr_MetaCharsetUTF8(html, u"a<b");
  EXPECT_EQ(html.find(u"<th"), String::npos);
  EXPECT_NE(html.find(u"<title>a&lt;b</title>"), String::npos);
}

TEST(GridClipboard, CopiesSelectedRowsAndPastesIntoNewRowsBelowTheCurrentOne) {
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b"}, 4);
  // One column is selected, but rows 2 and 3 are copied whole through the selection's Top and
  // Bottom.
  g.SetSelection(TGridRect{1, 2, 1, 3});  // one column selected, whole rows copied
  String text;
  g.VRX_SaveToCSVStr(text, u",", g.Selection().Top, g.Selection().Bottom);
  EXPECT_EQ(text, u"a2,b2\r\na3,b3");

  g.VRX_Columns().GetItem(1)->ValueDefault = u"d";
  g.SetRow(1);
  g.VRX_GridChanged = false;
  // Two lines are inserted below current row 1, so RowCount goes from 5 to 7. The "extra" field
  // has no column and the quotes around r are removed.
  g.VRX_InsertFromCSVStr(u"p,q,extra\r\n\"r\"");
  EXPECT_EQ(g.RowCount(), 7);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(RowTexts(g, 1), (std::vector<String>{u"a1", u"b1"}));  // the current row is kept
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"p", u"q"}));
  // The widest line sets how many columns each pasted row writes, so "r" gets an empty b. A paste
  // of only one-field lines leaves b at its default "d".
  EXPECT_EQ(RowTexts(g, 3), (std::vector<String>{u"r", u""}));  // an empty field is written too
  EXPECT_EQ(RowTexts(g, 4), (std::vector<String>{u"a2", u"b2"}));
  EXPECT_TRUE(g.VRX_GridChanged);
  EXPECT_TRUE(g.isEnabled());
  g.VRX_InsertFromCSVStr(u"s");
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"s", u"d"}));  // no field: the default stays

  g.VRX_GridChanged = false;
  // A paste of only blanks adds no row and leaves GridChanged false.
  g.VRX_InsertFromCSVStr(u"  ");
  EXPECT_EQ(g.RowCount(), 8);
  EXPECT_FALSE(g.VRX_GridChanged);

  // A grid that shows no selection pastes below its fixed rows.
  g.SetVRX_ReadOnlyCellsGUI(true);
  g.VRX_InsertFromCSVStr(u"t,u");
  // The caption row is not written by the paste.
  EXPECT_EQ(RowTexts(g, 0), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(RowTexts(g, 2), (std::vector<String>{u"t", u"u"}));
}

TEST(GridFiles, SaveAndLoadEveryTypeThroughFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const String folder = dir.path().toStdU16String() + u"/";
  TvrStringGrid g;
  SetUpGrid(g, {u"a", u"b"}, 2);
  g.SetCells(1, 2, u"\u00FC");
  const struct {
    TvrGridFileType type;
    const char16_t* name;
  } cases[] = {{TvrGridFileType::gftXML, u"s.xml"},
               {TvrGridFileType::gftBin, u"s.bin"},
               {TvrGridFileType::gftCSV, u"s.csv"},
               {TvrGridFileType::gftSSV, u"s.ssv"},
               {TvrGridFileType::gftTSV, u"s.tsv"}};
  for (const auto& k : cases) {
    g.VRX_FileType = k.type;
    g.VRX_FileOptions = gfoSaveFixedCells;
    g.VRX_GridChanged = true;
    // Each save clears GridChanged. Reading back with FileOptions 0 must give two data rows for
    // every type.
    ASSERT_TRUE(g.VRX_SaveToFile(folder + k.name, true));
    EXPECT_FALSE(g.VRX_GridChanged);
    TvrStringGrid h;
    SetUpGrid(h, {u"a", u"b"}, 5);
    h.VRX_FileType = k.type;
    h.VRX_FileOptions = 0;  // binary and XML follow the data; the caption line of separated text is dropped
    h.VRX_LoadFromFile(folder + k.name);
    EXPECT_EQ(h.RowCount(), 3) << Utf16ToUtf8(k.name);
    EXPECT_EQ(RowTexts(h, 2), RowTexts(g, 2)) << Utf16ToUtf8(k.name);
  }
  g.VRX_FileType = TvrGridFileType::gftHTML;
  // The title is the file name with only its last extension removed, so the inner dot of
  // "My.Sheet" stays.
  ASSERT_TRUE(g.VRX_SaveToFile(folder + u"My.Sheet.html", false));
  EXPECT_NE(LoadTextFile_AutoDetect(folder + u"My.Sheet.html").find(u"<title>My.Sheet</title>"), String::npos);
  // HTML can be written but not read back.
  EXPECT_THROW(g.VRX_LoadFromFile(folder + u"My.Sheet.html"), EvrValueOutOfValidRangeError);

  g.VRX_FileType = TvrGridFileType::gftXML;
  // A missing file raises no exception and leaves the cells as they were.
  g.VRX_LoadFromFile(folder + u"missing.xml");  // nothing happens
  EXPECT_EQ(g.Cells(1, 2), u"\u00FC");
  g.VRX_GridChanged = true;
  // Saving into a folder that does not exist returns false instead of throwing.
  EXPECT_FALSE(g.VRX_SaveToFile(folder + u"no/such/folder/x.xml", true));
  EXPECT_TRUE(g.VRX_GridChanged);  // a failed save keeps the change
}

}  // namespace
}  // namespace hv
