/*
 * Turns per-sheet totals into a billing report and shows it on an overview page. BuildBillingData
 * gathers the sheets' dates, hours, money and merged tasks into columns of padded text.
 * DrawBillingText lays those columns out either as summary tables (bmSums) or as one block per
 * sheet, using a TBillingLayout: the screen layout, or a separated one for .csv, .ssv and .tsv
 * exports. BillingPrintedLineTies tells the printer which lines of the screen text stay together.
 * TFrameBillingTotals fills FData and FDrawBuffer in UpdateShow. Export and printing then work
 * from them, so UpdateShow has to have run first.
 */
#include "app/frame_billing.h"

#include "app/program_texts.h"
#include "app/timesheet_calc.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrControls.h"
#include "gui/controls/UvrRichEdit.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/QtText.h"

#include <QEvent>
#include <QFontDatabase>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace hv {

namespace {

// These fixed headings are not translated. kHeadSheet also marks the first line of each sheet
// block, and BillingPrintedLineTies searches for that same "Sheet: " prefix.
constexpr StringView kHeadSheet = u"Sheet";
constexpr StringView kHeadStart = u"Start";
constexpr StringView kHeadEnd = u"End";
constexpr StringView kHeadHours = u"Hours";
constexpr StringView kHeadTotals = u"Totals";
constexpr StringView kHeadMoney = u"Money";
constexpr StringView kHeadTask = u"Task / Group";
// Every line ends with CR LF, on screen and in exported files alike.
const String kCrLf = u"\r\n";

// Hours and money as the time sheets show them.
String AmountText(double AValue) { return TimeSheet_HoursText(AValue); }

// The values padded to the column's width (at least AMinWidth), the heading, padded to the same
// width, in front.
TvrDynStringArray ColumnTexts(TvrDynStringArray AValues, Integer AMinWidth, bool AValuesRight,
                              StringView AHeading, bool AHeadingCentred) {
  // Every caller passes its heading's length as AMinWidth ("Task / Group" is 12, "Totals" is 6),
  // so the heading never outgrows the column. For example, values "1.5" and "12.25" with "Hours"
  // give a width of 5.
  Integer width = AMinWidth;
  for (const String& v : AValues) width = std::max(width, Integer(v.size()));
  // Right-aligned values are padded on the left so that their last digits line up.
  for (String& v : AValues) v = AValuesRight ? PadStrLeft(v, width, u' ') : PadStrRight(v, width, u' ');
  const String heading(AHeading);
  // The heading becomes row 0, so row i + 1 of every column belongs to sheet (or task) i. DrawSums
  // and DrawSheets rely on this offset.
  AValues.insert(AValues.begin(),
                 AHeadingCentred ? PadStrCenter(heading, width, u' ') : PadStrRight(heading, width, u' '));
  return AValues;
}

// The amounts of the sheets; none for a sheet that was not read (AReadErrors), whose 0 is no value.
TvrDynStringArray AmountTexts(const std::vector<double>& AValues, const TvrDynStringArray& AReadErrors) {
  // AReadErrors needs at least as many entries as AValues. Passing all-empty errors shows every
  // value.
  TvrDynStringArray texts;
  texts.reserve(AValues.size());
  for (size_t i = 0; i < AValues.size(); ++i)
    texts.push_back(AReadErrors[i].empty() ? AmountText(AValues[i]) : String());
  return texts;
}

String NotReadText(const String& AReason) { return ProgramText(u"StatSheetNotRead") + u" " + AReason; }

// Only separated layouts quote. A field that contains the separator, a quote, CR or LF is wrapped
// in quotes with its quotes doubled: Say "hi" becomes "Say ""hi""".
String Field(const String& AText, const TBillingLayout& ALayout) {
  if (!ALayout.Separated) return AText;
  const bool quote =
      AText.find(ALayout.ColSep) != String::npos || AText.find_first_of(u"\"\r\n") != String::npos;
  if (!quote) return AText;
  return u"\"" + ReplaceInStr(AText, u"\"", u"\"\"", rfReplaceAll) + u"\"";
}

// On screen the columns are already padded, so every row of a table comes out the same length.
String JoinRow(const String& A, const String& B, const String& C, const TBillingLayout& ALayout) {
  return Field(A, ALayout) + ALayout.ColSep + Field(B, ALayout) + ALayout.ColSep + Field(C, ALayout);
}

// Three columns of one table; they have equal row counts (the heading plus one row per sheet or
// per task).
struct TTable {
  const TvrDynStringArray& A;
  const TvrDynStringArray& B;
  const TvrDynStringArray& C;
};

// Four tables in order: dates, hours, money and tasks. Their heading rows decide the width of a
// single rule used above each table.
void DrawSums(const TBillingData& AData, const TBillingLayout& ALayout, String& AOut) {
  const TTable tables[] = {
      {AData.FShownNamesStr, AData.FDatesStartStr, AData.FDatesEndStr},
      {AData.FShownNamesStr, AData.FHoursSeparateStr, AData.FHoursCombinedStr},
      {AData.FShownNamesStr, AData.FMoneySeparateStr, AData.FMoneyCombinedStr},
      {AData.FTasksArr_ID_Str, AData.FTasksArr_Hours_Str, AData.FTasksArr_Money_Str},
  };
  size_t width = 0;
  for (const TTable& t : tables) width = std::max(width, JoinRow(t.A[0], t.B[0], t.C[0], ALayout).size());
  const String rule(width, ALayout.RuleChar);
  String leftOut;
  // The names of unread sheets are collected as " A, B": a blank before the first name, a comma
  // before each later one.
  for (size_t i = 0; i < AData.FReadErrors.size(); ++i)
    if (!AData.FReadErrors[i].empty()) leftOut += (leftOut.empty() ? u" " : u", ") + AData.FShownNames[i];
  for (const TTable& t : tables) {
    AOut += rule + kCrLf;
    // The rows of a sheet that was not read say so at their end (the tasks' table has none).
    const bool sheetRows = &t.A == &AData.FShownNamesStr;
    for (size_t i = 0; i < t.A.size(); ++i) {
      AOut += JoinRow(t.A[i], t.B[i], t.C[i], ALayout);
      // i > 0 skips the heading row; row i belongs to sheet i - 1.
      if (sheetRows && i > 0 && !AData.FReadErrors[i - 1].empty())
        AOut += ALayout.ColSep + Field(NotReadText(AData.FReadErrors[i - 1]), ALayout);
      AOut += kCrLf;
    }
    AOut += kCrLf;
  }
  if (!leftOut.empty()) AOut += Field(ProgramText(u"StatSheetsLeftOut") + leftOut, ALayout) + kCrLf;
}

// Writes one block per sheet: its dates, hours and money (or why it was not read), two blank
// lines, then its tasks with their hours and money.
void DrawSheets(const TBillingData& AData, const TBillingLayout& ALayout, String& AOut) {
  const String money = TrimStr(AData.MoneyHeading);
  size_t ruleWidth = 0;
  for (size_t i = 0; i < AData.FShownNames.size(); ++i) {
    std::vector<String> lines;
    // The "Str" columns carry the heading at row 0, hence i + 1.
    lines.push_back(String(kHeadSheet) + u": " + TrimStr(AData.FShownNamesStr[i + 1]));
    // A sheet that was not read has no dates, hours or money to show: its block says why.
    if (!AData.FReadErrors[i].empty()) {
      lines.push_back(NotReadText(AData.FReadErrors[i]));
    } else {
      lines.push_back(String(kHeadStart) + u"/" + String(kHeadEnd) + u" : " +
                      TrimStr(AData.FDatesStartStr[i + 1]) + u" - " + TrimStr(AData.FDatesEndStr[i + 1]));
      lines.push_back(String(kHeadHours) + u": " + TrimStr(AData.FHoursSeparateStr[i + 1]));
      lines.push_back(money + u": " + TrimStr(AData.FMoneySeparateStr[i + 1]));
    }
    lines.emplace_back();
    lines.emplace_back();
    for (const TTasksDataRecord& task : AData.FTasksArrPerSheet[i]) {
      lines.push_back(String(kHeadTask) + u": " + task.ID);
      lines.push_back(String(kHeadHours) + u": " + AmountText(TimeSheet_MsHours(task.UsedMs)));
      lines.push_back(money + u": " + AmountText(task.Money));
      lines.emplace_back();
    }
    for (String& line : lines) line = Field(line, ALayout);
    // Every block is ruled as wide as the first one.
    if (i == 0)
      for (const String& line : lines) ruleWidth = std::max(ruleWidth, line.size());
    for (const String& line : lines) AOut += line + kCrLf;
    // Each block closes with its rule and a blank line.
    AOut += String(ruleWidth, ALayout.RuleChar) + kCrLf + kCrLf;
  }
}

// A sheet without a dated row, and a file that could not be read, has no dates: 0 is no day.
String SheetDateText(TDateTime AValue) { return AValue != 0 ? TimeSheet_DateText(AValue) : String(); }

// The caret's place as the status bar shows it: blank, line, " : ", column (1-based), blank.
String CaretPanel(Integer ALine, Integer AColumn) {
  return u" " + IntToStr(ALine + 1) + u" : " + IntToStr(AColumn + 1) + u" ";
}

}  // namespace

// Per-sheet columns are appended in the order of ASheets, so column i is always sheet i.
TBillingData BuildBillingData(const TSheetTotalsList& ASheets, const String& AMoneyText) {
  TBillingData d;
  const String moneyText = TrimStr(AMoneyText);
  // The money text is trimmed and appended after a blank: " USD " gives "Money USD". An empty text
  // leaves just "Money".
  d.MoneyHeading = String(kHeadMoney) + (moneyText.empty() ? String() : u" " + moneyText);
  d.MoneyTotalsHeading = String(kHeadTotals) + (moneyText.empty() ? String() : u" " + moneyText);

  TvrDynStringArray starts, ends;
  std::unordered_map<String, size_t> taskIndex;
  // The hours over sheets and tasks add the periods' milliseconds and are rounded once where shown;
  // money adds the sheets' money as their rows show it.
  Int64 usedMs = 0;
  double money = 0;
  for (const TSheetTotalsRecord& sheet : ASheets) {
    const TSumTotals& t = sheet.Totals;
    // Kept also when empty, so that every column has one row per sheet.
    d.FShownNames.push_back(sheet.Name);
    d.FDatesStart.push_back(t.F_WS_DateStart);
    d.FDatesEnd.push_back(t.F_WS_DateEnd);
    starts.push_back(SheetDateText(t.F_WS_DateStart));
    ends.push_back(SheetDateText(t.F_WS_DateEnd));
    usedMs += t.F_WS_TotalMs;
    money += t.F_WS_TotalMoney;
    d.FHoursSeparate.push_back(TimeSheet_MsHours(t.F_WS_TotalMs));
    // Running totals go through milliseconds. Sheets of 5,400,000 ms and 7,200,000 ms give
    // combined hours of 1.5 and then 3.5.
    d.FHoursCombined.push_back(TimeSheet_MsHours(usedMs));
    d.FMoneySeparate.push_back(t.F_WS_TotalMoney);
    d.FMoneyCombined.push_back(money);
    d.FReadErrors.push_back(sheet.ReadError);
    d.FTasksArrPerSheet.push_back(sheet.Tasks);
    for (const TTasksDataRecord& task : sheet.Tasks) {
      // try_emplace records the first index of each task ID, so the same ID in several sheets adds
      // up in one record. "X" with 1 h in one sheet and 2 h in another becomes 3 h.
      auto [it, fresh] = taskIndex.try_emplace(task.ID, d.FTasksArr.size());
      if (fresh) d.FTasksArr.push_back({task.ID, 0, 0});
      d.FTasksArr[it->second].UsedMs += task.UsedMs;
      d.FTasksArr[it->second].Money += task.Money;
    }
  }
  // Sorting invalidates the indices in taskIndex, which is no longer used after this point.
  std::sort(d.FTasksArr.begin(), d.FTasksArr.end(),
            [](const TTasksDataRecord& A, const TTasksDataRecord& B) { return CompareStrs(A.ID, B.ID) < 0; });

  d.FShownNamesStr = ColumnTexts(d.FShownNames, 5, false, kHeadSheet, false);
  d.FDatesStartStr = ColumnTexts(std::move(starts), 5, true, kHeadStart, true);
  d.FDatesEndStr = ColumnTexts(std::move(ends), 3, true, kHeadEnd, true);
  // The running totals stand on every row: they show what the totals hold so far.
  const TvrDynStringArray allRead(d.FReadErrors.size());
  d.FHoursSeparateStr = ColumnTexts(AmountTexts(d.FHoursSeparate, d.FReadErrors), 5, true, kHeadHours, true);
  d.FHoursCombinedStr = ColumnTexts(AmountTexts(d.FHoursCombined, allRead), 6, true, kHeadTotals, true);
  d.FMoneySeparateStr = ColumnTexts(AmountTexts(d.FMoneySeparate, d.FReadErrors), Integer(d.MoneyHeading.size()),
                                    true, d.MoneyHeading, true);
  d.FMoneyCombinedStr = ColumnTexts(AmountTexts(d.FMoneyCombined, allRead), Integer(d.MoneyTotalsHeading.size()),
                                    true, d.MoneyTotalsHeading, true);
  TvrDynStringArray ids, taskHours, taskMoney;
  for (const TTasksDataRecord& task : d.FTasksArr) {
    ids.push_back(task.ID);
    taskHours.push_back(AmountText(TimeSheet_MsHours(task.UsedMs)));
    taskMoney.push_back(AmountText(task.Money));
  }
  d.FTasksArr_ID_Str = ColumnTexts(std::move(ids), 12, false, kHeadTask, true);
  d.FTasksArr_Hours_Str = ColumnTexts(std::move(taskHours), 5, true, kHeadHours, true);
  d.FTasksArr_Money_Str =
      ColumnTexts(std::move(taskMoney), Integer(d.MoneyHeading.size()), true, d.MoneyHeading, true);
  return d;
}

// The extension is taken from the last path item and lowercased. An unknown extension returns
// false and leaves ALayout as it was. A separated layout changes only RuleChar, ColSep and
// Separated.
bool BillingExportLayout(const String& AFileName, TBillingLayout& ALayout) {
  const String name = ExtractPathLastItem(AFileName, u'/', false, false, true, false);
  const size_t dot = name.rfind(u'.');
  const String ext = dot == String::npos ? String() : LowerCaseFileNameStr(StringView(name).substr(dot));
  if (ext == u".txt") {
    ALayout = kBillingScreenLayout;
  } else if (ext == u".csv" || ext == u".ssv" || ext == u".tsv") {
    ALayout.RuleChar = u' ';
    ALayout.ColSep = ext == u".csv" ? u"," : ext == u".ssv" ? u";" : u"\t";
    ALayout.Separated = true;
  } else {
    return false;
  }
  return true;
}

String DrawBillingText(const TBillingData& AData, TFrameBillingMode AMode, const TBillingLayout& ALayout) {
  String out;
  // ColumnTexts always inserts a heading, so this column is empty only for data that was never
  // built.
  if (AData.FShownNamesStr.empty()) return out;
  if (AMode == bmSums)
    DrawSums(AData, ALayout, out);
  else
    DrawSheets(AData, ALayout, out);
  return out;
}

// For each line this gives: whether it stays with the next line, the index of its block's "Sheet:"
// line (-1 when none), and the column where wrapping continues (0 when none). It recognises rules
// and reasons by the screen layout, which is the layout the viewer text always uses.
TPrintedLineTies BillingPrintedLineTies(const TStrings& ALines, TFrameBillingMode AMode) {
  const Integer count = ALines.Count();
  TPrintedLineTies ties;
  ties.KeepWithNext.assign(size_t(count), false);
  ties.Heading.assign(size_t(count), -1);
  ties.WrapColumn.assign(size_t(count), 0);
  const auto blank = [&](Integer i) { return TrimView(ALines[i]).empty(); };
  const auto rule = [&](Integer i) {
    const String& line = ALines[i];
    return !line.empty() && line.find_first_not_of(kBillingScreenLayout.RuleChar) == String::npos;
  };
  if (AMode == bmSums) {
    // A sheet's row that says why it was not read wraps under that reason, its last column.
    const String notRead = kBillingScreenLayout.ColSep + ProgramText(u"StatSheetNotRead") + u" ";
    for (Integer i = 0; i < count; ++i) {
      const size_t reason = ALines[i].find(notRead);
      if (reason != String::npos)
        ties.WrapColumn[size_t(i)] = Integer(reason + kBillingScreenLayout.ColSep.size());
      if (rule(i)) {
        // The rule, the column headings below it and the first row.
        ties.KeepWithNext[size_t(i)] = true;
        if (i + 1 < count && !blank(i + 1)) ties.KeepWithNext[size_t(i + 1)] = true;
      } else if (!blank(i) && i > 0 && blank(i - 1)) {
        // A line of its own after a table speaks of that table: it stays with the table's last row.
        Integer k = i - 1;
        while (k >= 0 && blank(k)) ties.KeepWithNext[size_t(k--)] = true;
        // The last non-blank line before the gap is tied to the gap, so the lone line never starts
        // a page by itself.
        if (k >= 0) ties.KeepWithNext[size_t(k)] = true;
      }
    }
    return ties;
  }
  const String sheetHead = String(kHeadSheet) + u": ";
  Integer block = -1;
  for (Integer i = 0; i < count; ++i) {
    // In block mode every non-rule line points at its block's heading line. Rules, and lines
    // before the first block, keep -1.
    if (ALines[i].starts_with(sheetHead)) {
      block = i;
    } else if (!rule(i)) {
      ties.Heading[size_t(i)] = block;
    }
    // Adjacent non-blank lines stay together, which keeps a task's three lines on one page.
    if (i + 1 < count && !blank(i) && !blank(i + 1)) ties.KeepWithNext[size_t(i)] = true;
  }
  return ties;
}

// --- the page ------------------------------------------------------------------------------------

TFrameBillingTotals::TFrameBillingTotals(IPageHost& AHost, QWidget* AOwner, const TStringList& ASelection)
    : TFrameAncestor(AHost, AOwner), FSelection(ASelection) {
  FViewer = new TvrRichEdit(this);
  FViewer->setObjectName(QStringLiteral("memContent"));
  // No wrapping, so the padded columns stay aligned and wide tables scroll instead.
  FViewer->setLineWrapMode(QPlainTextEdit::NoWrap);
  FViewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FViewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FViewer);
  // An overview page with totals content; PageExportFilter offers text, CSV, SSV and TSV for it.
  SetDecendantFrameTypes(DftSet(dftProjectOverview));
  ProjectFileData().ContentType = TvrlDFT_ProjectFile_ContentType::ctBillingTextTotals;
  connect(FViewer, &QPlainTextEdit::textChanged, this, &TFrameBillingTotals::memContentChange);
  FViewer->installEventFilter(this);
}

// The viewer is a child that QWidget's destructor deletes later. Detaching it first means its
// signals and key events can no longer reach this page's members once they are destroyed.
TFrameBillingTotals::~TFrameBillingTotals() {
  FViewer->removeEventFilter(this);
  disconnect(FViewer, nullptr, this, nullptr);
}

// Each call reads every selected sheet again and redraws with the screen layout. This undoes any
// layout a previous export chose.
void TFrameBillingTotals::UpdateShow() {
  TFrameAncestor::UpdateShow();
  BuildBillingData();
  FLayout = kBillingScreenLayout;
  FDrawBuffer = DrawBillingText(FData, FMode, FLayout);
  ShowBillingText();
}

void TFrameBillingTotals::BuildBillingData() {
  const TSheetTotalsList sheets = ReadSheetTotals(Host(), FSelection, OnReadProgress);
  LogSheetReadErrors(sheets);
  FData = hv::BuildBillingData(sheets, Host().ProjectOptions().MoneyText());
}

void TFrameBillingTotals::ShowBillingText() {
  FViewer->clear();
  // Where the named face is not installed, the system's fixed-pitch face stands in for it.
  QFont font(QStringLiteral("Courier New"), 12);
  font.setStyleHint(QFont::TypeWriter);
  font.setFamilies(
      {QStringLiteral("Courier New"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
  FViewer->setFont(font);
  // The viewer is hidden with updates off while the whole text is replaced, so it is not repainted
  // partway through.
  FViewer->hide();
  FViewer->setUpdatesEnabled(false);
  FViewer->SetText(FDrawBuffer);
  FViewer->setUpdatesEnabled(true);
  FViewer->show();
}

bool TFrameBillingTotals::ExportFrameContentData() {
  if (!TFrameAncestor::ExportFrameContentData()) return false;
  const String& file = ExportFileName();
  // For an unknown extension the file receives the text as it was last drawn.
  if (BillingExportLayout(file, FLayout)) FDrawBuffer = DrawBillingText(FData, FMode, FLayout);
  if (SaveStrToFile_Utf8(file, FDrawBuffer)) return true;
  // A failed write is passed to the host's exception handling and reported as false.
  Host().HandleException(EFCreateError(CannotWriteFileMessage(file)));
  return false;
}

void TFrameBillingTotals::PrintFrame() {
  TFrameAncestor::PrintFrame();
  TStringList lines;
  // Printing uses the viewer's text, which is always in screen layout, even after a separated
  // export.
  lines.SetText(FViewer->Text());
  // The progress object is kept alive for the whole print call, so the host shows each page as it
  // goes out.
  const TPrinterPageProgress progress = PrintingProgress();
  Printer_PrintStrings(lines, FViewer->font(), BillingPrintedLineTies(lines, FMode));
}

String TFrameBillingTotals::CaretPanelText() const {
  return CaretPanel(FViewer->GetCaretLine(), FViewer->GetCaretColumn());
}

void TFrameBillingTotals::UpdateStatusBarPart(TvrStatusBar& AStatusBar) {
  TFrameAncestor::UpdateStatusBarPart(AStatusBar);
  const String text = CaretPanelText();
  // The panel's width is the text's pixel advance plus 6.
  AStatusBar.AddPanel(AStatusBar.fontMetrics().horizontalAdvance(ToQ(text)) + 6, text);
}

void TFrameBillingTotals::memContentChange() {
  // Text changes while the page is not shown, such as when it is filled from another tab, leave
  // the main window's actions and status bar alone.
  if (!isVisible()) return;
  Host().ConfigActions(false);
  Host().UpdateStatusBar();
}

void TFrameBillingTotals::memContentsKeyUpDown() {
  Host().ConfigActions(false);
  Host().UpdateStatusBar();
}

// Both key presses and key releases refresh the caret panel. Every event still goes on to the base
// filter.
bool TFrameBillingTotals::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FViewer && (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease))
    memContentsKeyUpDown();
  return TFrameAncestor::eventFilter(AWatched, AEvent);
}

}  // namespace hv
