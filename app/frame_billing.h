#pragma once
// The billing report of the overview: hours and money of the chosen time sheets as plain text in
// columns aligned with blanks, either as totals (one table per topic over all sheets and the
// tasks merged over all sheets) or sheet by sheet with each sheet's tasks. The columns and the
// text are plain functions over the sheets' totals; the page shows the text in a fixed-pitch
// viewer, prints it and exports it as text or separated values. A sheet whose file could not be
// read is named in its rows as not read, with the reason, and the totals say they leave it out.

#include "app/frame_ancestor.h"
#include "app/overview_sheets.h"
#include "base/UvrSysDeclars.h"
#include "gui/controls/UvrSysPrinters.h"

#include <cstdint>
#include <vector>

namespace hv {

class TvrRichEdit;

enum TFrameBillingMode : uint8_t { bmSums, bmSheets };

// The report's columns. Every "Str" array holds the heading at item 0 and then one text per sheet
// (per merged task for the task columns), all padded to the column's width; the arrays of one
// table always have the same length.
struct TBillingData {
  TvrDynStringArray FShownNames;
  TvrDynStringArray FShownNamesStr;
  std::vector<TDateTime> FDatesStart;
  TvrDynStringArray FDatesStartStr;
  std::vector<TDateTime> FDatesEnd;
  TvrDynStringArray FDatesEndStr;
  std::vector<double> FHoursSeparate;
  std::vector<double> FHoursCombined;
  TvrDynStringArray FHoursSeparateStr;
  TvrDynStringArray FHoursCombinedStr;
  std::vector<double> FMoneySeparate;
  std::vector<double> FMoneyCombined;
  TvrDynStringArray FMoneySeparateStr;
  TvrDynStringArray FMoneyCombinedStr;
  // Per sheet: why its file could not be read, empty when it was. Such a sheet's hours and money
  // texts are empty: it adds nothing to the totals, and the report says so.
  TvrDynStringArray FReadErrors;
  std::vector<TTasksDataArray> FTasksArrPerSheet;
  TTasksDataArray FTasksArr;  // merged by exact task text, sorted for people
  TvrDynStringArray FTasksArr_ID_Str;
  TvrDynStringArray FTasksArr_Hours_Str;
  TvrDynStringArray FTasksArr_Money_Str;
  String MoneyHeading;        // "Money", or "Money " and the project's trimmed money text
  String MoneyTotalsHeading;  // "Totals" likewise
};

// The columns of the report over ASheets (in selection order) with the project's money text.
TBillingData BuildBillingData(const TSheetTotalsList& ASheets, const String& AMoneyText);

// How the text is laid out: the rule lines' character and the separator between columns. A
// separated-values layout encloses a field that holds the separator, a double quote or a line
// break in double quotes, its quotes doubled.
struct TBillingLayout {
  Char RuleChar = u'-';
  String ColSep = u"    ";
  bool Separated = false;
};
inline const TBillingLayout kBillingScreenLayout{};
// The layout of an export by the chosen file's extension (letter case ignored): ".txt" as on
// screen, ".csv", ".ssv" and ".tsv" with blank rules and ",", ";" or TAB; false for any other.
bool BillingExportLayout(const String& AFileName, TBillingLayout& ALayout);

// The report's text in AMode; every line ends with CR LF.
String DrawBillingText(const TBillingData& AData, TFrameBillingMode AMode, const TBillingLayout& ALayout);

// How the report's lines (the text as the viewer holds it, edits included, in the screen layout)
// hold together on paper. Totals: a table's rule and its column headings go with its first row,
// the line on sheets not read stays with the last row of the table above it, and a row's reason
// for a sheet not read that wraps goes on under its own column. Sheets: the
// lines of a paragraph (a sheet's figures, a task's) stay together, and a sheet's block split
// across pages begins its next page with "Sheet: " and the sheet's name again.
TPrintedLineTies BillingPrintedLineTies(const TStrings& ALines, TFrameBillingMode AMode);

class TFrameBillingTotals : public TFrameAncestor {
  Q_OBJECT

 public:
  // ASelection is the overview's chosen sheet files; it outlives the page.
  TFrameBillingTotals(IPageHost& AHost, QWidget* AOwner, const TStringList& ASelection);
  ~TFrameBillingTotals() override;

  TvrRichEdit* memContent() const { return FViewer; }
  TFrameBillingMode Mode() const { return FMode; }
  void SetMode(TFrameBillingMode AValue) { FMode = AValue; }
  const TBillingData& Data() const { return FData; }
  const String& DrawBuffer() const { return FDrawBuffer; }
  // Called after each sheet read (the overview shows progress with it).
  TSheetReadProgress OnReadProgress;

  void UpdateShow() override;
  bool ExportFrameContentData() override;
  bool CanExportFrameContentData() override { return true; }
  void PrintFrame() override;
  void UpdateStatusBarPart(TvrStatusBar& AStatusBar) override;

  // The caret panel's text: blank, line, " : ", column (both 1-based), blank.
  String CaretPanelText() const;

  void memContentChange();
  void memContentsKeyUpDown();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void BuildBillingData();
  void ShowBillingText();

  const TStringList& FSelection;
  TvrRichEdit* FViewer;
  TBillingData FData;
  String FDrawBuffer;
  TBillingLayout FLayout;
  TFrameBillingMode FMode = bmSums;
};

}  // namespace hv
