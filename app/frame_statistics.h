#pragma once
// The two chart pages of the overview, one bar per chosen time sheet: the hours of each sheet
// with their running average and running sum, and each sheet's worked days with its average
// hours per worked day. Both read the chosen sheet files anew on every redraw; the values are
// plain functions of the sheets' totals. The charts print as a page and export as a BMP picture
// (PNG when the chosen name ends so).

#include "app/frame_ancestor.h"
#include "app/overview_sheets.h"
#include "base/UvrSysDeclars.h"

#include <utility>
#include <vector>

class QBarSet;
class QChart;
class QChartView;

namespace hv {

struct TGeneralTimeTotals {
  std::vector<double> FHoursSeparate;
  std::vector<double> FHoursAverage;   // from the first sheet to this one
  std::vector<double> FHoursCombined;  // running sum
  TvrDynStringArray FShownNames;
};
TGeneralTimeTotals CollectGeneralTimeTotals(const TSheetTotalsList& ASheets);

struct TAverageTimeDay {
  std::vector<double> FTotalDays;
  std::vector<double> FAverageHours;  // per worked day
  TvrDynStringArray FShownNames;
};
TAverageTimeDay CollectAverageTimeDay(const TSheetTotalsList& ASheets);

// The value axis of a chart whose highest bar is AHighest: from 0 to Top in rounded steps (1, 2
// or 5 times a power of ten, about four of them), each step labelled in the number form of
// AFormat with one decimal more than the step needs.
struct TChartValueScale {
  double Top = 1;
  std::vector<std::pair<double, String>> Ticks;  // value, label; from 0 up to Top
};
TChartValueScale ChartValueScale(double AHighest, const TFormatSettings& AFormat);

// How the sheets' names are written under ACount bars spread over APlotWidth, the widest name
// being AWidest and a line ALineHeight high (in the names' font): level when every name fits under
// its bar with room to spare; otherwise standing upright, when the AUprightRoom below the bars
// holds the names whole or at least AReadable of each (the rest of a name gives way in its
// middle), and then only every Step-th name (the first, the Step+1-th, ...) when even upright ones
// would touch; else level again, only every Step-th name, so that each one shows whole, from the
// First one on whose name does not reach out of the plot on the left.
struct TChartNamesLayout {
  Integer Angle = 0;  // degrees, as the chart turns its labels: 0 level, -90 upright
  Integer Step = 1;
  Integer First = 0;  // the index of the first name written
};
TChartNamesLayout ChartNamesLayout(Integer ACount, double AWidest, double ALineHeight, double APlotWidth,
                                   double AUprightRoom, double AReadable);

// A chart page: a bar chart of one set of bars per series, the sheets' names along the bottom.
class TFrameStatisticsChart : public TFrameAncestor {
  Q_OBJECT

 public:
  ~TFrameStatisticsChart() override;

  QChartView* ChartSheets() const { return FChartView; }
  // The chart's title in the current language, lines joined by CR LF.
  const String& TitleText() const { return FTitle; }
  Integer SeriesCount() const { return Integer(FSeries.size()); }
  QBarSet* Series(Integer AIndex) const { return FSeries.at(size_t(AIndex)); }
  const TvrDynStringArray& ShownNames() const { return FShownNames; }
  // Called after each sheet read (the overview shows progress with it).
  TSheetReadProgress OnReadProgress;

  void UpdateShow() override;
  // The export dialog (bitmap type), then the chart as shown, written as BMP or, for a name
  // ending in ".png", as PNG. A failed write is reported.
  bool ExportFrameContentData() override;
  bool CanExportFrameContentData() override { return true; }
  // The chart on one page.
  void PrintFrame() override;

  // The chart's title and series names as control texts of the page's section.
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  // The bottom axis label of bar AValueIndex.
  String ChartSheetsGetAxisLabel(Integer AValueIndex) const;

 protected:
  struct TSeriesSpec {
    StringView Name;
    StringView Title;  // English
    bool Blue;
  };
  TFrameStatisticsChart(IPageHost& AHost, QWidget* AOwner, const TStringList& ASelection, StringView ASection,
                        StringView ATitle, std::vector<TSeriesSpec> ASeries);
  // Takes the values of the sheets read; answers one array per series and the bars' names.
  virtual std::vector<std::vector<double>> CollectSheetStatistics(const TSheetTotalsList& ASheets,
                                                                  TvrDynStringArray& AShownNames) = 0;

 private:
  // A chart view with the page's title and series, filled with AValues.
  QChartView* MakeChartView(QWidget* AParent, std::vector<QBarSet*>& ASeries) const;
  void FillChartSeries(QChartView& AView, const std::vector<QBarSet*>& ASeries) const;

  const TStringList& FSelection;
  StringView FSection;
  StringView FNativeTitle;
  String FTitle;
  std::vector<TSeriesSpec> FSeriesSpecs;
  std::vector<String> FSeriesTitles;
  QChartView* FChartView;
  std::vector<QBarSet*> FSeries;
  std::vector<std::vector<double>> FValues;
  TvrDynStringArray FShownNames;
};

class TFrameStatisticsGeneralTimeTotals : public TFrameStatisticsChart {
  Q_OBJECT

 public:
  TFrameStatisticsGeneralTimeTotals(IPageHost& AHost, QWidget* AOwner, const TStringList& ASelection);
  const TGeneralTimeTotals& Data() const { return FData; }

 protected:
  std::vector<std::vector<double>> CollectSheetStatistics(const TSheetTotalsList& ASheets,
                                                          TvrDynStringArray& AShownNames) override;

 private:
  TGeneralTimeTotals FData;
};

class TFrameStatisticsAverageTimeDay : public TFrameStatisticsChart {
  Q_OBJECT

 public:
  TFrameStatisticsAverageTimeDay(IPageHost& AHost, QWidget* AOwner, const TStringList& ASelection);
  const TAverageTimeDay& Data() const { return FData; }

 protected:
  std::vector<std::vector<double>> CollectSheetStatistics(const TSheetTotalsList& ASheets,
                                                          TvrDynStringArray& AShownNames) override;

 private:
  TAverageTimeDay FData;
};

}  // namespace hv
