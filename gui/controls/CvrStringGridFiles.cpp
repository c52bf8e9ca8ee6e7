// The grid's content formats: binary stream, XML, separated text and HTML, files and the paste.
//
// Readers take nothing on trust: they parse and check the whole input before the grid is touched,
// so a damaged input fails with EvrValueOutOfValidRangeError (or the stream's read error) and the
// grid stays as it was. Cells that fall outside the grid are dropped.

#include "gui/controls/CvrStringGrid.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrCSV.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/CvrStringGridInternal.h"
#include "platform/rtl/LocaleFormat.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>

#include <algorithm>
#include <bit>
#include <optional>

namespace hv {

namespace {

static_assert(std::endian::native == std::endian::little, "cells are stored as UTF-16LE");

// The maker's web host and address written into generated XML and HTML.
constexpr StringView kMakerName = u"Vantrel";
constexpr StringView kMakerWebHost = u"www.vantrel.com";
constexpr StringView kMakerWebAddress = u"https://www.vantrel.com";
constexpr StringView kCRLF = u"\r\n";

// No table of the program comes near this many columns; a count above it is damage.
constexpr Integer kMaxColumns = 10000;

[[noreturn]] void Damaged(const char16_t* what) {
  RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(), String(u"Damaged grid data: ") + what);
}

// A text describes at most a few cells per character; counts that ask for more would only make
// memory. Small grids always fit, so sparse hand-written texts still load.
void CheckCellsFitText(Int64 ARows, Int64 ACols, size_t ATextSize) {
  constexpr Int64 kAlwaysFits = Int64(1) << 20;
  const Int64 limit = std::max<Int64>(kAlwaysFits, 4 * (Int64(ATextSize) + 1));
  if (ARows < 0 || ACols < 0 || (ACols > 0 && ARows > limit / ACols)) Damaged(u"more cells than the text holds");
}

// Writes lines straight into the text being built. Building it in pieces and joining them
// afterwards copied every character three more times, each time into fresh memory (the pieces,
// the joined text, the copy handed out); for a large sheet those copies and their page faults
// cost many times the formatting itself.
class TLineWriter {
 public:
  explicit TLineWriter(String& AOut) : FOut(AOut) {}
  void Raw(StringView AText) { FOut.append(AText); }
  // A line break, `AIndent` blanks, then the text.
  void Line(int AIndent, StringView AText) {
    FOut.append(kCRLF);
    FOut.append(size_t(AIndent), u' ');
    FOut.append(AText);
  }

 private:
  String& FOut;
};

// Room for the cells' texts and their markup, so that the text is allocated once.
size_t EstimateTextSize(const TStringGrid& AGrid, Integer ARow0, Integer ACol0, size_t APerCell) {
  size_t n = 1024;
  for (Integer r = ARow0; r < AGrid.RowCount(); ++r) {
    n += 32;
    for (Integer c = ACol0; c < AGrid.ColCount(); ++c) n += AGrid.Cells(c, r).size() + APerCell;
  }
  return n + n / 16;
}

String ClassNameOf(const QObject& o) {
  QString name = QString::fromLatin1(o.metaObject()->className());
  const qsizetype sep = name.lastIndexOf(QStringLiteral("::"));
  if (sep >= 0) name = name.mid(sep + 2);
  return name.toStdU16String();
}

// Appends the escaped text to AOut.
void AppendEscaped(String& AOut, StringView s, bool AApos) {
  String& out = AOut;
  for (Char ch : s) {
    switch (ch) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'':
        if (AApos)
          out += u"&apos;";
        else
          out += ch;
        break;
      default: out += ch;
    }
  }
}

String EscapeText(StringView s, bool AApos) {
  String out;
  out.reserve(s.size());
  AppendEscaped(out, s, AApos);
  return out;
}

// One pass: a character produced by an entity is not looked at again. Into `out`, emptied first,
// whose room is used again.
void UnescapeXml(StringView s, String& out) {
  static constexpr std::pair<StringView, Char> kEntities[] = {
      {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}};
  out.clear();
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t amp = std::min(s.find(u'&', i), s.size());
    out.append(s.substr(i, amp - i));
    if (amp == s.size()) break;
    i = amp;
    bool done = false;
    for (const auto& [entity, ch] : kEntities)
      if (s.substr(i, entity.size()) == entity) {
        out += ch;
        i += entity.size();
        done = true;
        break;
      }
    if (!done) out += s[i++];
  }
}

bool IsHexText(StringView s) {
  if (s.size() % 2 != 0) return false;
  return std::all_of(s.begin(), s.end(), [](Char c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
  });
}

// Finds tags in a text without regard to ASCII letter case, moving forward only. Every tag
// searched for starts with "<" and is given in lower case. A search inside an element stops at
// that element's end (ALimit), so that reading stays linear whatever the text holds after it.
class TTagScanner {
 public:
  explicit TTagScanner(StringView AText) : FText(AText) {}
  size_t Find(StringView ALowerNeedle, size_t AFrom, size_t ALimit = StringView::npos) const {
    const size_t limit = std::min(ALimit, FText.size());
    if (AFrom >= limit) return StringView::npos;
    for (size_t p = FText.find(u'<', AFrom); p < limit; p = FText.find(u'<', p + 1))
      if (SameAt(p, ALowerNeedle)) return p;
    return StringView::npos;
  }
  // The next `ACh` from AFrom before ALimit.
  size_t FindChar(Char ACh, size_t AFrom, size_t ALimit) const {
    const size_t p = FText.find(ACh, AFrom);
    return p < std::min(ALimit, FText.size()) ? p : StringView::npos;
  }
  size_t FindLast(StringView ALowerNeedle) const {
    for (size_t p = FText.rfind(u'<'); p != StringView::npos; p = p == 0 ? StringView::npos : FText.rfind(u'<', p - 1))
      if (SameAt(p, ALowerNeedle)) return p;
    return StringView::npos;
  }
  StringView Text() const { return FText; }

 private:
  bool SameAt(size_t APos, StringView ALowerNeedle) const {
    if (FText.size() - APos < ALowerNeedle.size()) return false;
    for (size_t i = 0; i < ALowerNeedle.size(); ++i) {
      Char c = FText[APos + i];
      if (c >= u'A' && c <= u'Z') c = Char(c + 32);
      if (c != ALowerNeedle[i]) return false;
    }
    return true;
  }
  StringView FText;
};

// The inner text of <AName> ... </AName> after the cursor; the cursor moves past the element.
// A missing element gives an empty text and leaves the cursor alone.
String ReadElement(const TTagScanner& AScan, size_t& ACursor, StringView AName) {
  const String open = String(u"<") + String(AName) + u">";
  const String close = String(u"</") + String(AName) + u">";
  const size_t a = AScan.Find(open, ACursor);
  if (a == StringView::npos) return {};
  const size_t b = AScan.Find(close, a + open.size());
  if (b == StringView::npos) return {};
  ACursor = b + close.size();
  return String(AScan.Text().substr(a + open.size(), b - a - open.size()));
}

// The value of attr="..." inside a start tag; empty when absent.
StringView AttrValue(StringView ATag, StringView ALowerAttr) {
  size_t a = StringView::npos;
  // The attribute follows a blank inside the tag.
  for (size_t p = ATag.find(u' '); p != StringView::npos; p = ATag.find(u' ', p + 1)) {
    bool same = ATag.size() - p - 1 >= ALowerAttr.size();
    for (size_t i = 0; same && i < ALowerAttr.size(); ++i) {
      Char c = ATag[p + 1 + i];
      if (c >= u'A' && c <= u'Z') c = Char(c + 32);
      same = c == ALowerAttr[i];
    }
    if (same) {
      a = p + 1;
      break;
    }
  }
  if (a == StringView::npos) return {};
  const size_t v = a + ALowerAttr.size();
  const size_t e = ATag.find(u'"', v);
  if (e == StringView::npos) return {};
  return ATag.substr(v, e - v);
}

// A caption as a line names it: letter case and blanks around it do not count.
String CaptionKey(StringView AName) { return LowerCaseStr(TrimStr(AName)); }

// When the fields of ALine name captions, and nothing else, the line is a caption line: the
// column each field names, a caption named a second time naming the next column of that caption,
// or -1 for an empty field or a caption with no column left. Empty fields stand where a line has
// fewer names than its file has fields; at least one field names a caption.
std::optional<std::vector<Integer>> ColumnsNamedBy(const std::vector<String>& ACaptions,
                                                   const std::vector<String>& ALine) {
  std::vector<String> captions;
  captions.reserve(ACaptions.size());
  for (const String& caption : ACaptions) captions.push_back(CaptionKey(caption));
  std::vector<bool> taken(captions.size(), false);
  std::vector<Integer> cols;
  cols.reserve(ALine.size());
  bool named = false;
  for (const String& field : ALine) {
    const String name = CaptionKey(field);
    Integer col = -1;
    if (!name.empty()) {
      if (std::find(captions.begin(), captions.end(), name) == captions.end()) return std::nullopt;
      named = true;
      for (size_t c = 0; c < captions.size() && col < 0; ++c)
        if (!taken[c] && captions[c] == name) {
          taken[c] = true;
          col = Integer(c);
        }
    }
    cols.push_back(col);
  }
  if (!named) return std::nullopt;
  return cols;
}

// What a checked XML text holds. Its cells stay in the text until they are walked (WalkXmlCells):
// a large grid would otherwise be held a second time, cell by cell, on its way into the grid.
struct TParsedXml {
  bool FixedInfo = false;
  Integer FixedRows = 0, FixedCols = 0;
  Integer Rows = 1, Cols = 1;  // data rows and columns
  std::vector<String> Ids;
  bool HasIds = false;
  Integer PerRow = 0;
  StringView Work;         // the text inside the grid element
  size_t RowsAt = 0;       // where the rows start in Work
  Integer RowsToRead = 0;  // rows the text may hold, fixed rows included
  bool NeedData = false;   // the cells' data attributes are checked and handed on
};

// Hands every cell of the rows to AOnCell(read row, position in the row, the escaped text, the
// hexadecimal of its data or empty), in text order; raises on a row or cell that does not end
// or on data that is not hexadecimal.
template <typename OnCell>
void WalkXmlCells(const TParsedXml& APx, OnCell&& AOnCell) {
  const TTagScanner scan(APx.Work);
  size_t cur = APx.RowsAt;
  for (Integer r = 0; r < APx.RowsToRead; ++r) {
    const size_t a = scan.Find(u"<row>", cur);
    if (a == StringView::npos) break;
    const size_t b = scan.Find(u"</row>", a + 5);
    if (b == StringView::npos) Damaged(u"a row does not end");
    size_t c = a + 5;
    for (Integer k = 0; k < APx.PerRow; ++k) {
      const size_t ca = scan.Find(u"<col", c, b);
      if (ca == StringView::npos) break;
      const size_t tagEnd = scan.FindChar(u'>', ca, b);
      const size_t cb = scan.Find(u"</col>", ca, b);
      if (tagEnd == StringView::npos || cb == StringView::npos || tagEnd > cb)
        Damaged(u"a cell does not end");
      StringView data;
      if (APx.NeedData) {
        data = AttrValue(APx.Work.substr(ca, tagEnd - ca), u"data=\"");
        if (!IsHexText(data)) Damaged(u"a cell's data is not hexadecimal");
      }
      AOnCell(r, k, APx.Work.substr(tagEnd + 1, cb - tagEnd - 1), data);
      c = cb + 6;
    }
    cur = b + 6;
  }
}

Integer CountOf(const String& AText, Integer ADefault) { return StrToIntDef(TrimStr(AText), ADefault); }

TParsedXml ParseGridXml(const String& AText, bool ANeedData) {
  TParsedXml px;
  const TTagScanner outer(AText);
  const size_t open = outer.Find(u"<grid>", 0);
  StringView work;
  if (open != StringView::npos) {
    const size_t close = outer.FindLast(u"</grid>");
    if (close == StringView::npos || close < open + 6) Damaged(u"the grid element does not end");
    work = StringView(AText).substr(open + 6, close - open - 6);
  }
  const TTagScanner scan(work);
  const size_t end = work.size();
  size_t cur = 0;
  px.FixedInfo = StrToBool_Lenient(ReadElement(scan, cur, u"fixedinfo"));
  if (px.FixedInfo) {
    px.FixedRows = CountOf(ReadElement(scan, cur, u"fixedrows"), 0);
    px.FixedCols = CountOf(ReadElement(scan, cur, u"fixedcols"), 0);
  }
  Integer rows = CountOf(ReadElement(scan, cur, u"rowcount"), 1);
  Integer cols = CountOf(ReadElement(scan, cur, u"colcount"), 1);
  // Counts larger than the text could describe are damage too: they would only make memory.
  if (px.FixedRows < 0 || px.FixedCols < 0 || rows < 1 || cols < 1 || cols > kMaxColumns)
    Damaged(u"row or column count");
  CheckCellsFitText(rows, cols, work.size());
  if (px.FixedInfo) {
    if (px.FixedRows >= rows || px.FixedCols >= cols) Damaged(u"fixed row or column count");
    rows -= px.FixedRows;
    cols -= px.FixedCols;
  }
  px.Rows = rows;
  px.Cols = cols;
  const Integer storedCols = px.FixedInfo ? cols + px.FixedCols : cols;

  const size_t colsOpen = scan.Find(u"<cols>", cur);
  if (colsOpen != StringView::npos) {
    const size_t colsClose = scan.Find(u"</cols>", colsOpen);
    const size_t colsEnd = colsClose == StringView::npos ? end : colsClose;
    size_t c = colsOpen + 6;
    for (Integer k = 0; k < storedCols; ++k) {
      const size_t a = scan.Find(u"<col", c, colsEnd);
      if (a == StringView::npos) break;
      const size_t tagEnd = scan.FindChar(u'>', a, colsEnd);
      const size_t b = scan.Find(u"</col>", a, colsEnd);
      if (tagEnd == StringView::npos || b == StringView::npos) break;
      String id(AttrValue(work.substr(a, tagEnd - a), u"id=\""));
      px.HasIds = px.HasIds || !id.empty();
      px.Ids.push_back(std::move(id));
      c = b + 6;
    }
    cur = colsClose == StringView::npos ? end : colsClose + 7;
  }

  px.PerRow = px.HasIds ? Integer(px.Ids.size()) : storedCols;
  px.Work = work;
  px.RowsAt = cur;
  px.RowsToRead = px.FixedInfo ? rows + px.FixedRows : rows;
  px.NeedData = ANeedData;
  // The whole text is checked before the grid is touched; the cells are read in a second walk.
  WalkXmlCells(px, [](Integer, Integer, StringView, StringView) {});
  return px;
}

}  // namespace

// --- brackets of readers and writers ---------------------------------------------------------

struct TvrStringGrid::TLoadState {
  bool HadFocus = false;
  bool WasEnabled = true;
  Integer StartCol = 0;
  Integer StartRow = 0;
};

// Closes a load also when it fails half-way; the grid then counts as changed, since it no longer
// holds what was loaded before.
class TvrStringGrid::TLoadGuard {
 public:
  TLoadGuard(TvrStringGrid& AGrid, TLoadState& AState) : FGrid(AGrid), FState(AState) {}
  ~TLoadGuard() {
    if (FDone) return;
    FGrid.VRX_LoadEnd(FState);
    FGrid.VRX_GridChanged = true;
  }
  void Done() {
    FDone = true;
    FGrid.VRX_LoadEnd(FState);
  }

 private:
  TvrStringGrid& FGrid;
  TLoadState& FState;
  bool FDone = false;
};

// A writer's bracket for its scope: the grid is disabled while it writes, and its enabled state
// and focus come back when the writer leaves, by return or by exception.
class TvrStringGrid::TSaveGuard {
 public:
  explicit TSaveGuard(TvrStringGrid& AGrid) : FGrid(AGrid) { FGrid.VRX_SaveBegin(FHadFocus, FWasEnabled); }
  ~TSaveGuard() { FGrid.VRX_SaveEnd(FHadFocus, FWasEnabled); }
  TSaveGuard(const TSaveGuard&) = delete;
  TSaveGuard& operator=(const TSaveGuard&) = delete;

 private:
  TvrStringGrid& FGrid;
  bool FHadFocus = false;
  bool FWasEnabled = true;
};

void TvrStringGrid::VRX_SaveBegin(bool& AHadFocus, bool& AWasEnabled) {
  AHadFocus = GridHasFocus();
  AWasEnabled = isEnabled();
  setEnabled(false);
}

void TvrStringGrid::VRX_SaveEnd(bool AHadFocus, bool AWasEnabled) {
  setEnabled(AWasEnabled);
  if (AHadFocus && AWasEnabled) setFocus();
}

void TvrStringGrid::VRX_LoadBegin(TLoadState& AState, bool AFixedFromData, Integer AFixedCols, Integer AFixedRows,
                              bool AClear, bool ASetColCount, Integer ADataRows, Integer ADataCols) {
  AState.HadFocus = GridHasFocus();
  AState.WasEnabled = isEnabled();
  setEnabled(false);
  Invalidate();
  HideEditor();
  if (AFixedFromData) {
    // Room first, so that the fixed counts are always below the totals.
    if (RowCount() <= AFixedRows) SetRowCount(AFixedRows + 1);
    if (ColCount() <= AFixedCols) TStringGrid::SetColCount(AFixedCols + 1);
    SetFixedCols(AFixedCols);
    SetFixedRows(AFixedRows);
    AState.StartCol = 0;
    AState.StartRow = 0;
    if (AClear) {
      BeginCellUpdate();
      for (Integer r = 0; r < FixedRows(); ++r)
        for (Integer c = 0; c < ColCount(); ++c) SetCells(c, r, String());
      EndCellUpdate();
    }
  } else {
    AState.StartCol = FixedCols();
    AState.StartRow = FixedRows();
  }
  const Integer rows = FixedRows() + std::max(1, ADataRows);
  if (AClear) {
    // Only the data cells are emptied (data rows by data columns): the cells of fixed columns keep
    // their texts in the rows that remain. Rows beyond the new count go, so they need no emptying.
    // Emptied in place: the cells keep their room for the texts about to be read.
    static const String empty;
    BeginCellUpdate();
    if (RowCount() > rows) SetRowCount(rows);
    for (Integer r = FixedRows(); r < RowCount(); ++r)
      for (Integer c = FixedCols(); c < ColCount(); ++c) SetCells(c, r, empty);
    EndCellUpdate();
  }
  SetRowCount(rows);
  if (ASetColCount) SetColCount(FixedCols() + std::max(1, ADataCols));
}

void TvrStringGrid::VRX_LoadEnd(const TLoadState& AState) {
  UpdateNow();
  setEnabled(AState.WasEnabled);
  if (AState.HadFocus && AState.WasEnabled) setFocus();
  VRX_GridChanged = false;
}

// --- binary ----------------------------------------------------------------------------------

void TvrStringGrid::VRX_SaveToStream(TStream& Stream) {
  TSaveGuard saving(*this);
  const bool fixed = (VRX_FileOptions & gfoSaveFixedCells) != 0;
  const Integer r0 = fixed ? 0 : FixedRows(), c0 = fixed ? 0 : FixedCols();
  Stream.Seek(0, soBeginning);
  StreamWrite_Integer(Stream, 4);
  StreamWrite_Integer(Stream, 1);
  StreamWrite_Byte(Stream, fixed ? 1 : 0);
  if (fixed) {
    StreamWrite_Integer(Stream, FixedRows());
    StreamWrite_Integer(Stream, FixedCols());
  }
  StreamWrite_Integer(Stream, RowCount() - r0);
  StreamWrite_Integer(Stream, ColCount() - c0);
  for (Integer r = r0; r < RowCount(); ++r)
    for (Integer c = c0; c < ColCount(); ++c) {
      const String& s = Cells(c, r);
      StreamWrite_Integer(Stream, Integer(s.size() * 2));
      if (!s.empty()) Stream.WriteBuffer(s.data(), Int64(s.size() * 2));
    }
}

void TvrStringGrid::VRX_LoadFromStream(TStream& Stream) {
  Stream.Seek(0, soBeginning);
  const Integer countWidth = StreamRead_Integer(Stream);
  const Integer flagWidth = StreamRead_Integer(Stream);
  if (countWidth != 4 || flagWidth < 1 || flagWidth > 4) Damaged(u"field widths");
  uint32_t flag = 0;
  for (Integer i = 0; i < flagWidth; ++i) {
    uint8_t b;
    Stream.ReadBuffer(&b, 1);
    flag |= uint32_t(b) << (8 * i);
  }
  const bool withFixed = flag == 1;
  Integer fixedRows = 0, fixedCols = 0;
  if (withFixed) {
    fixedRows = StreamRead_Integer(Stream);
    fixedCols = StreamRead_Integer(Stream);
  }
  const Integer rows = StreamRead_Integer(Stream);
  const Integer cols = StreamRead_Integer(Stream);
  if (rows < 1 || cols < 1 || cols > kMaxColumns || fixedRows < 0 || fixedCols < 0 ||
      (withFixed && (fixedRows >= rows || fixedCols >= cols)))
    Damaged(u"row or column count");
  // Every cell takes at least its 4-byte length.
  const Int64 cells = Int64(rows) * Int64(cols);
  if (cells * 4 > Stream.Size() - Stream.Position()) throw EReadError(u"Stream read error: the grid data ends early");
  std::vector<String> texts(static_cast<size_t>(cells));
  for (String& t : texts) {
    const Integer len = StreamRead_Integer(Stream);
    if (len < 0) Damaged(u"cell length");
    if (len > Stream.Size() - Stream.Position()) throw EReadError(u"Stream read error: the grid data ends early");
    t.resize(size_t(len / 2));
    if (len > 0) Stream.ReadBuffer(t.data(), len / 2 * 2);
    if (len % 2) Stream.Seek(1, soCurrent);
  }

  TLoadState st;
  VRX_LoadBegin(st, withFixed, fixedCols, fixedRows, true, true, rows - fixedRows, cols - fixedCols);
  TLoadGuard guard(*this, st);
  BeginCellUpdate();
  size_t i = 0;
  for (Integer r = st.StartRow; r < st.StartRow + rows; ++r)
    for (Integer c = st.StartCol; c < st.StartCol + cols; ++c) SetCells(c, r, std::move(texts[i++]));
  EndCellUpdate();
  guard.Done();
}

// --- XML -------------------------------------------------------------------------------------

void TvrStringGrid::VRX_SaveToXMLStr(String& XMLStr) {
  TSaveGuard saving(*this);
  const bool fixed = (VRX_FileOptions & gfoSaveFixedCells) != 0;
  const Integer r0 = fixed ? 0 : FixedRows(), c0 = fixed ? 0 : FixedCols();
  // Written straight into XMLStr, whose room a caller may keep from one save to the next.
  String& out = XMLStr;
  out.clear();
  out.reserve(EstimateTextSize(*this, r0, c0, 32));
  TLineWriter w(out);
  auto put = [&](int indent, StringView text) { w.Line(indent, text); };
  w.Raw(u"<?xml version=\"1.0\" ?>\r\n<grid>");
  put(2, u"<createdata>");
  put(4, u"<generator>");
  put(6, u"<name>" + String(kMakerName) + u" " + ClassNameOf(*this) + u"</name>");
  put(6, u"<version>2012-01</version>");
  put(6, u"<url>" + String(kMakerWebHost) + u"</url>");
  put(4, u"</generator>");
  put(2, u"</createdata>");
  put(2, u"<metadata>");
  put(4, u"<fixedinfo>" + String(fixed ? u"True" : u"False") + u"</fixedinfo>");
  if (fixed) {
    put(4, u"<fixedrows>" + IntToStr(FixedRows()) + u"</fixedrows>");
    put(4, u"<fixedcols>" + IntToStr(FixedCols()) + u"</fixedcols>");
  }
  put(4, u"<rowcount>" + IntToStr(RowCount() - r0) + u"</rowcount>");
  put(4, u"<colcount>" + IntToStr(ColCount() - c0) + u"</colcount>");
  put(4, u"<cols>");
  for (Integer c = c0; c < ColCount(); ++c) put(6, u"<col id=\"" + Column(c).NameID() + u"\"></col>");
  put(4, u"</cols>");
  put(2, u"</metadata>");
  put(2, u"<rows>");
  TvrMemoryStream data;
  String value, cell;
  for (Integer r = r0; r < RowCount(); ++r) {
    put(4, u"<row>");
    for (Integer c = c0; c < ColCount(); ++c) {
      cell.assign(u"<col data=\"");
      if (OnSaveCell) {
        value = Cells(c, r);
        data.SetSize(0);
        OnSaveCell(this, c, r, data, value);
        cell.append(MemStreamToHexStr(data));
        cell.append(u"\">");
        AppendEscaped(cell, value, true);
      } else {
        cell.append(u"\">");
        AppendEscaped(cell, Cells(c, r), true);
      }
      cell.append(u"</col>");
      put(6, cell);
    }
    put(4, u"</row>");
  }
  put(2, u"</rows>");
  put(0, u"</grid>");
}

void TvrStringGrid::VRX_LoadFromXMLStr(const String& XMLStr) {
  TParsedXml px = ParseGridXml(XMLStr, bool(OnLoadCell));
  // The grid keeps its own columns, so its rows are checked against those as well.
  CheckCellsFitText(Int64(px.FixedInfo ? px.FixedRows : FixedRows()) + px.Rows,
                    std::max<Int64>(ColCount(), Int64(px.FixedInfo ? px.FixedCols : FixedCols()) + 1), XMLStr.size());
  TLoadState st;
  VRX_LoadBegin(st, px.FixedInfo, px.FixedCols, px.FixedRows, true, false, px.Rows, px.Cols);
  TLoadGuard guard(*this, st);
  BeginCellUpdate();
  TvrMemoryStream data;
  // One text for every cell on its way, copied into the cell's own room: a sheet read again over
  // itself then allocates next to nothing.
  String value;
  const Integer rowsToRead = RowCount() - st.StartRow;
  // Columns by NameID are looked up once.
  std::vector<Integer> idCols;
  for (const String& id : px.Ids) idCols.push_back(FVRX_Columns->GetItemIdxByNameID(id));
  WalkXmlCells(px, [&](Integer k, Integer p, StringView AEscaped, StringView AData) {
    if (k >= rowsToRead) return;
    Integer col = px.HasIds ? idCols[size_t(p)] : st.StartCol + p;
    Integer row = st.StartRow + k;
    UnescapeXml(AEscaped, value);
    if (OnLoadCell) {
      data.SetSize(0);
      if (!AData.empty()) HexStrToStream(String(AData), data, false);
      data.Seek(0, soBeginning);
      OnLoadCell(this, col, row, px.HasIds ? px.Ids[size_t(p)] : String(), data, value);
    }
    if (col >= 0 && col < ColCount() && row >= 0 && row < RowCount()) SetCells(col, row, value);
  });
  EndCellUpdate();
  if (px.FixedInfo) VRX_MaintainColumnsFromColCount(true, true, ColCount());
  guard.Done();
}

// --- separated text --------------------------------------------------------------------------

void TvrStringGrid::VRX_SaveToCSVStr(String& CSVStr, const String& AExportToFileAsStrType_Sep,
                                     Integer AOverrideRowStart, Integer AOverrideRowEnd) {
  TSaveGuard saving(*this);
  CSVStr.clear();
  std::vector<Integer> visible;
  for (Integer c = FixedCols(); c < ColCount(); ++c)
    if (Column(c).Visible) visible.push_back(c);
  const size_t n = visible.size();
  const Integer first = AOverrideRowStart < 0 ? FixedRows() : AOverrideRowStart;
  const Integer last = std::min(AOverrideRowEnd < 0 ? RowCount() - 1 : AOverrideRowEnd, RowCount() - 1);
  TvrDynTypeStringStringArray matrix;
  for (Integer r = std::max(0, first); r <= last; ++r) {
    TvrDynStringArray& fields = matrix.emplace_back();
    fields.reserve(n);
    for (Integer c : visible) fields.push_back(TrimStr(Cells(c, r)));
  }
  if (matrix.empty() || n == 0) return;
  const Char sep = AExportToFileAsStrType_Sep.empty() ? u',' : AExportToFileAsStrType_Sep.front();
  // A cell's line breaks stay inside its quotes, so that the text reads back into the same cells.
  CSVStr = SaveStrMatrixToCSVStr(matrix, sep, false);
}

Integer TvrStringGrid::ColumnsForFields(Integer AFromCol, Integer AFields) const {
  // Asks the items without making them: a text that is refused afterwards must not have grown the
  // column list. A column without an item yet is a default one, which is visible.
  const TvrCollectionGridColumns& items = *FVRX_Columns;
  Integer visible = 0, c = AFromCol;
  while (visible < AFields) {
    if (c >= items.Count() ||
        static_cast<const TvrCollectionGridColumn*>(items.TCollection::GetItem(c))->Visible)
      ++visible;
    ++c;
  }
  return c;
}

TvrCSVShape TvrStringGrid::CheckSeparatedTextShape(const String& AText, Integer AColumns) const {
  // Measured before any matrix is built: every line of the matrix gets as many cells as the first
  // two lines have fields, so a few kilobytes of delimiters and line breaks would ask for millions.
  const TvrCSVShape shape = MeasureStrMatrixInCSVStr(AText);
  if (Int64(shape.Fields) > kMaxColumns) Damaged(u"field count");
  CheckCellsFitText(Int64(shape.Lines), std::max<Int64>(AColumns, Int64(shape.Fields)), AText.size());
  return shape;
}

void TvrStringGrid::WriteCSVFields(Integer ARow, Integer AFromCol, const std::vector<String>& AFields) {
  Integer c = AFromCol;
  for (const String& field : AFields) {
    while (c < ColCount() && !Column(c).Visible) ++c;
    if (c >= ColCount()) break;  // fields beyond the visible columns are dropped
    SetCells(c, ARow, field);
    ++c;
  }
}

bool TvrStringGrid::VRX_LoadFromCSVStr(const String& CSVStr) {
  CheckSeparatedTextShape(CSVStr, 0);
  TvrDynTypeStringStringArray rows = LoadStrMatrixFromCSVStr(CSVStr);
  if (rows.empty()) return false;
  const size_t firstWidth = rows.front().size();
  if (Int64(firstWidth) > kMaxColumns) Damaged(u"field count");
  if (FixedRows() > 0) {
    if (const auto named = ColumnsNamedBy(TStringGrid::Rows(0), rows.front())) {
      // Every line goes into the columns the first one named.
      const auto columnsOf = [&](size_t) -> const std::vector<Integer>& { return *named; };
      CheckCellsFitText(Int64(rows.size()) - 1 + FixedRows(), ColCount(), CSVStr.size());
      LoadCSVRowsIntoColumns(rows, 1, columnsOf);
      return true;
    }
  }
  TLoadState st;
  const bool fixedFromText = (VRX_FileOptions & gfoLoadFixedCells) != 0;
  // Fields fill the visible columns in order, so the grid keeps as many columns as that takes,
  // hidden ones included.
  const Integer cols = fixedFromText ? ColumnsForFields(0, Integer(firstWidth))
                                     : ColumnsForFields(FixedCols(), Integer(firstWidth));
  CheckCellsFitText(Int64(rows.size()) + (fixedFromText ? 0 : FixedRows()), cols, CSVStr.size());
  if (fixedFromText) {
    VRX_LoadBegin(st, true, FixedCols(), FixedRows(), true, true, Integer(rows.size()) - FixedRows(), cols - FixedCols());
  } else {
    VRX_LoadBegin(st, false, 0, 0, true, true, Integer(rows.size()), cols - FixedCols());
  }
  TLoadGuard guard(*this, st);
  BeginCellUpdate();
  for (size_t i = 0; i < rows.size() && st.StartRow + Integer(i) < RowCount(); ++i)
    WriteCSVFields(st.StartRow + Integer(i), st.StartCol, rows[i]);
  EndCellUpdate();
  if (fixedFromText) VRX_MaintainColumnsFromColCount(true, true, ColCount());
  guard.Done();
  return true;
}

TvrDynTypeStringStringArray TvrStringGrid::VRX_ReadCSVRows(const String& CSVStr,
                                                           size_t* AOpenQuoteLine) const {
  // Each line keeps its own fields, so every line, not only the first two, is held to the limit.
  if (Int64(CheckSeparatedTextShape(CSVStr, ColCount()).WidestRecord) > kMaxColumns) Damaged(u"field count");
  return LoadStrRowsFromCSVStr(CSVStr, AOpenQuoteLine);
}

void TvrStringGrid::VRX_LoadCSVRows(const TvrDynTypeStringStringArray& ARows, const TvrCSVColumnPlan& APlan) {
  const size_t skip = APlan.FirstLineNamesColumns ? 1 : 0;
  static const std::vector<Integer> kNowhere;
  const auto columnsOf = [&](size_t ALine) -> const std::vector<Integer>& {
    return ALine < APlan.Columns.size() ? APlan.Columns[ALine] : kNowhere;
  };
  LoadCSVRowsIntoColumns(ARows, skip, columnsOf);
}

void TvrStringGrid::LoadCSVRowsIntoColumns(const std::vector<std::vector<String>>& ARows, size_t AFrom,
                                           const TCSVLineColumns& AColumnsOf) {
  // The grid keeps its columns and their captions.
  const size_t n = ARows.size() - std::min(AFrom, ARows.size());
  TLoadState st;
  VRX_LoadBegin(st, false, 0, 0, true, false, Integer(n), 0);
  TLoadGuard guard(*this, st);
  BeginCellUpdate();
  for (size_t i = 0; i < n; ++i) {
    const auto& fields = ARows[AFrom + i];
    const std::vector<Integer>& columns = AColumnsOf(AFrom + i);
    // Fields beyond the planned ones have no column.
    for (size_t j = 0; j < std::min(fields.size(), columns.size()); ++j)
      if (columns[j] >= 0 && columns[j] < ColCount())
        SetCells(columns[j], st.StartRow + Integer(i), fields[j]);
  }
  EndCellUpdate();
  guard.Done();
}

void TvrStringGrid::VRX_InsertFromCSVStr(const String& CSVStr) {
  // Every pasted line becomes a row of the grid's width.
  CheckSeparatedTextShape(CSVStr, ColCount());
  if (Row() < FixedRows()) FocusCell(std::max(Col(), FixedCols()), FixedRows(), true);
  TvrDynTypeStringStringArray rows = LoadStrMatrixFromCSVStr(CSVStr);
  // A line without any text in its fields (empty, blanks, delimiters alone) is no line: it makes
  // no row, as it makes none in an import.
  std::erase_if(rows, [](const TvrDynStringArray& AFields) {
    return std::all_of(AFields.begin(), AFields.end(),
                       [](const String& AField) { return IsBlankText(AField); });
  });
  if (rows.empty()) return;
  const bool hadFocus = GridHasFocus();
  const bool wasEnabled = isEnabled();
  setEnabled(false);
  Invalidate();
  TScopeExit end{[&] {
    UpdateNow();
    setEnabled(wasEnabled);
    if (hadFocus && wasEnabled) setFocus();
    VRX_GridChanged = true;
  }};
  // The lines go into new rows directly below the current row, which stays current and untouched.
  const Integer at = std::max(Row() + 1, FixedRows());
  const Integer n = Integer(rows.size());
  InsertRows(at, n);
  BeginCellUpdate();
  for (Integer i = 0; i < n; ++i) {
    VRX_LoadInitColDefaultValues(at + i);
    WriteCSVFields(at + i, FixedCols(), rows[size_t(i)]);
  }
  EndCellUpdate();
}

// --- HTML ------------------------------------------------------------------------------------

void TvrStringGrid::VRX_SaveToHTMLStr_MetaCharsetUTF8(String& HTMLStr, const String& ATitle) {
  TSaveGuard saving(*this);
  const bool withFixed = (VRX_FileOptions & gfoSaveFixedCells) != 0;
  String out;
  out.reserve(EstimateTextSize(*this, 0, 0, 32));
  TLineWriter w(out);
  auto put = [&](int indent, StringView text) { w.Line(indent, text); };
  w.Raw(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>");
  put(2, u"<head>");
  put(4, u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
  put(4, u"<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">");
  put(4, u"<meta name=\"Generator\" content=\"" + String(kMakerName) + u" " + ClassNameOf(*this) + u" - " +
             String(kMakerWebAddress) + u"\">");
  put(4, u"<title>" + EscapeText(ATitle, false) + u"</title>");
  put(2, u"</head>");
  put(2, u"<body>");
  put(4, u"<table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"2\" summary=\"Data\">");
  TvrMemoryStream data;
  String value, cell;
  for (Integer r = 0; r < RowCount(); ++r) {
    const bool fixedRow = r < FixedRows();
    // Without the fixed cells, the fixed rows are left out altogether.
    if (fixedRow && !withFixed) {
      if (OnSaveCell)
        for (Integer c = 0; c < ColCount(); ++c) {
          value = Cells(c, r);
          data.SetSize(0);
          OnSaveCell(this, c, r, data, value);
        }
      continue;
    }
    put(6, u"<tr>");
    for (Integer c = 0; c < ColCount(); ++c) {
      TvrCollectionGridColumn& col = Column(c);
      value = Cells(c, r);
      if (OnSaveCell) {
        data.SetSize(0);
        OnSaveCell(this, c, r, data, value);
      }
      if (!col.Visible) continue;
      const String text = value.empty() ? String(u"&nbsp;") : EscapeText(value, false);
      const StringView tag = fixedRow ? u"th" : u"td";
      cell.assign(u"<");
      cell.append(tag);
      cell.append(u" align=\"");
      cell.append(AlignmentToHtmlAlignStr(fixedRow ? col.FixedAlignmentHorz : col.ValueAlignmentHorz));
      cell.append(u"\">");
      cell.append(text);
      cell.append(u"</");
      cell.append(tag);
      cell.append(u">");
      put(8, cell);
    }
    put(6, u"</tr>");
  }
  put(4, u"</table>");
  put(2, u"</body>");
  put(0, u"</html>");
  HTMLStr = std::move(out);
}

// --- files -----------------------------------------------------------------------------------

bool TvrStringGrid::VRX_LoadFromFile(const String& FileName) {
  if (VRX_FileType == TvrGridFileType::gftHTML)
    RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(), u"HTML tables cannot be loaded");
  if (!FileExists(FileName)) return false;
  if (VRX_FileType == TvrGridFileType::gftBin) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    VRX_LoadFromStream(stream);
    return true;
  }
  String text = LoadTextFile_AutoDetect(FileName, LoadTextFile_Ansi);
  CheckTextOfFile(FileName, text);
  if (VRX_FileType != TvrGridFileType::gftXML) return VRX_LoadFromCSVStr(text);
  VRX_LoadFromXMLStr(text);
  return true;
}

bool TvrStringGrid::VRX_SaveToFile(const String& FileName, bool AResetGridChangedToFalse) {
  bool ok = false;
  switch (VRX_FileType) {
    case TvrGridFileType::gftBin: {
      TvrMemoryStream stream;
      VRX_SaveToStream(stream);
      try {
        stream.SaveToFile(FileName);
        ok = true;
      } catch (const EStreamError&) {
        ok = false;
      }
      break;
    }
    case TvrGridFileType::gftCSV:
    case TvrGridFileType::gftSSV:
    case TvrGridFileType::gftTSV: {
      const String sep = VRX_FileType == TvrGridFileType::gftCSV   ? u","
                         : VRX_FileType == TvrGridFileType::gftSSV ? u";"
                                                                   : u"\t";
      // With the fixed cells the caption row leads, so that a reader can tell the columns apart.
      String text;
      VRX_SaveToCSVStr(text, sep, (VRX_FileOptions & gfoSaveFixedCells) != 0 ? 0 : -1, -1);
      ok = SaveStrToFile_Utf8(FileName, text);
      break;
    }
    case TvrGridFileType::gftHTML: {
      String name = FileName;
      const size_t slash = name.find_last_of(u'/');
      if (slash != String::npos) name.erase(0, slash + 1);
      const size_t dot = name.find_last_of(u'.');
      if (dot != String::npos) name.erase(dot);
      String text;
      VRX_SaveToHTMLStr_MetaCharsetUTF8(text, name);
      ok = SaveStrToFile_Utf8(FileName, text);
      break;
    }
    case TvrGridFileType::gftXML: {
      String text;
      VRX_SaveToXMLStr(text);
      ok = SaveStrToFile_Utf8(FileName, text);
      break;
    }
  }
  if (ok && AResetGridChangedToFalse) VRX_GridChanged = false;
  return ok;
}

}  // namespace hv
