#include "app/frame_statistics.h"

#include "app/program_texts.h"
#include "app/timesheet_calc.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrSysPrinters.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtText.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLinearGradient>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace hv {

namespace {

constexpr StringView kTitleGeneral =
    u"\"Separate\" = hours worked on each individual timesheet.\r\n"
    u"\"Average\" = hours worked averaged from first to a given timesheet.\r\n"
    u"\"Combined\" = hours worked accumulated from first to a given timesheet.";
constexpr StringView kTitleAverage =
    u"\"Active work days\" = number of days worked on each individual timesheet.\r\n"
    u"\"Average hours\" = average hours worked on \"active work days\" on each individual timesheet.";

constexpr StringView kKeyChartTitle = u"ChartSheets.Title.Text";

// The chart draws its title as rich text.
QString TitleHtml(const String& ATitle) {
  return ToQ(ATitle).toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
}

QBrush BarBrush(const QColor& AColor) {
  // Lighter at the top, the series' colour at the bottom.
  QLinearGradient gradient(0, 0, 0, 1);
  gradient.setCoordinateMode(QGradient::ObjectMode);
  gradient.setColorAt(0, AColor.lighter(160));
  gradient.setColorAt(1, AColor);
  return QBrush(gradient);
}

const QColor kSeriesColors[] = {QColor(0xE0, 0x40, 0x40), QColor(0x40, 0xA0, 0x40), QColor(0xE0, 0xA0, 0x20)};

// 1, 2, 5 or 10 times the power of ten below AValue: the next one up (ACeiling) or the nearest.
double NiceNumber(double AValue, bool ACeiling) {
  const double power = std::pow(10.0, std::floor(std::log10(AValue)));
  const double q = AValue / power;
  if (ACeiling) return (q <= 1 ? 1 : q <= 2 ? 2 : q <= 5 ? 5 : 10) * power;
  return (q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10) * power;
}

// The axis keeps one category per distinct text, and an empty text stands for the axis's start: a
// label that is empty or repeats (two empty names) gets invisible marks, so that every bar keeps
// its own label.
QStringList UniqueLabels(const QStringList& ANames) {
  QStringList labels;
  QSet<QString> seen;
  for (QString label : ANames) {
    if (label.isEmpty()) label = QChar(0x200B);
    while (seen.contains(label)) label += QChar(0x200B);
    seen.insert(label);
    labels.append(label);
  }
  return labels;
}

// A chart view that writes the sheets' names under the bars so that they can be read at its size:
// they are fitted again whenever the view is resized, also when a copy is laid out for the paper.
// A bar axis of the chart would cut every name wider than its bar to "..."; here the axis holds
// only the names chosen to be written, each on its bar.
class TSheetChartView : public QChartView {
 public:
  using QChartView::QChartView;

  // The bars' names, one per bar.
  void SetNames(QStringList ANames) {
    FNames = std::move(ANames);
    FitNames();
  }

 protected:
  void resizeEvent(QResizeEvent* AEvent) override {
    QChartView::resizeEvent(AEvent);
    FitNames();
  }

 private:
  void FitNames();

  QStringList FNames;
};

void TSheetChartView::FitNames() {
  QChart* c = chart();
  auto* axis = static_cast<QCategoryAxis*>(c->axes(Qt::Horizontal).value(0));
  if (!axis) return;
  // Laid out at once, so that what is measured next is the current size, not the last one.
  QGraphicsLayout* layout = c->layout();
  const auto lay = [layout] {
    if (layout) layout->activate();
  };
  // Each written name stands on its bar's value; the bars lie on 0, 1, ... of the axis.
  const auto write = [&](const QStringList& ALabels, Integer AStep, Integer AFirst = 0) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(-0.5);
    for (qsizetype i = AFirst; i < ALabels.size(); i += AStep) axis->append(ALabels[i], qreal(i));
    lay();
  };
  lay();
  const QFontMetricsF metrics(axis->labelsFont());
  qreal widest = 0;
  for (const QString& name : FNames) widest = std::max(widest, metrics.horizontalAdvance(name));
  const Integer count = Integer(FNames.size());
  const qreal plotWidth = c->plotArea().width();
  // Shortened in its middle to less than about sixteen letters, a name no longer says which it is.
  const qreal readable = metrics.horizontalAdvance(QString(16, u'x'));
  axis->setRange(-0.5, qreal(std::max<Integer>(count, 1)) - 0.5);
  TChartNamesLayout fit = ChartNamesLayout(count, widest, metrics.height(), plotWidth, widest, readable);
  if (fit.Angle != 0) {
    // The room below the bars is known once the chart has laid out upright names.
    axis->setLabelsAngle(fit.Angle);
    write(UniqueLabels(FNames), fit.Step);
    // Upright names are measured with a line to spare for the label's padding.
    const qreal room = c->size().height() - c->margins().bottom() - c->plotArea().bottom() - metrics.height();
    fit = ChartNamesLayout(count, widest, metrics.height(), plotWidth, room, readable);
    if (fit.Angle != 0) {
      if (widest <= room) return;
      // Upright names taller than the room lose their middle, not their beginning at the chart's
      // lower edge.
      QStringList shortened;
      for (const QString& name : FNames) shortened.append(metrics.elidedText(name, Qt::ElideMiddle, room));
      write(UniqueLabels(shortened), fit.Step);
      return;
    }
  }
  axis->setLabelsAngle(0);
  // Level names are written whole; only one wider than the whole plot has to lose its middle.
  QStringList level;
  for (const QString& name : FNames)
    level.append(metrics.elidedText(name, Qt::ElideMiddle, std::max<qreal>(plotWidth, 0)));
  write(UniqueLabels(level), fit.Step, fit.First);
}

// A bar of a sheet whose file could not be read stands at zero: its name says that it was not read.
String BarName(const TSheetTotalsRecord& ASheet) {
  return ASheet.ReadError.empty() ? ASheet.Name : ASheet.Name + u" " + ProgramText(u"StatSheetNotReadMark");
}

}  // namespace

TChartNamesLayout ChartNamesLayout(Integer ACount, double AWidest, double ALineHeight, double APlotWidth,
                                   double AUprightRoom, double AReadable) {
  TChartNamesLayout fit;
  if (ACount <= 0) return fit;
  // Half a line between two names keeps them apart for the eye.
  const double gap = ALineHeight / 2;
  const double slot = APlotWidth / ACount;
  const auto every = [&](double AWidth) {
    const double steps = slot > 0 ? std::ceil((AWidth + gap) / slot) : double(ACount);
    return Integer(std::clamp(steps, 1.0, double(ACount)));
  };
  if (AWidest + gap <= slot) return fit;
  // Upright, a name is as wide as a line, however long it is; it stands as long as the room below
  // the bars lets it keep enough of itself to be told from the others.
  if (AUprightRoom >= std::min(AWidest, AReadable)) {
    fit.Angle = -90;
    fit.Step = every(ALineHeight);
    return fit;
  }
  // Else fewer names, each whole and level, from the first whose name does not reach out of the
  // plot on the left (the chart would leave out a name that does).
  fit.Step = every(AWidest);
  while (fit.First + 1 < std::min(fit.Step, ACount) && (fit.First + 0.5) * slot < AWidest / 2) ++fit.First;
  return fit;
}

TChartValueScale ChartValueScale(double AHighest, const TFormatSettings& AFormat) {
  constexpr int kSteps = 4;
  // A little room above the highest bar; a chart without a bar above zero still has an axis.
  const double wanted = AHighest > 0 ? AHighest * 1.05 : 1;
  const double step = NiceNumber(NiceNumber(wanted, true) / kSteps, false);
  const int steps = int(std::ceil(wanted / step));
  const int decimals = std::max(int(-std::floor(std::log10(step))), 0) + 1;
  const String format = u"0." + String(size_t(decimals), u'0');
  TChartValueScale scale;
  scale.Top = steps * step;
  for (int i = 0; i <= steps; ++i) scale.Ticks.emplace_back(i * step, FormatFloat(format, i * step, AFormat));
  return scale;
}

TGeneralTimeTotals CollectGeneralTimeTotals(const TSheetTotalsList& ASheets) {
  TGeneralTimeTotals d;
  // The running sum and average add the sheets' milliseconds and turn them into hours once, as
  // the billing's totals do.
  Int64 sumMs = 0;
  // A sheet not read adds its zero bar but no week of no work to the average, as the billing
  // leaves it out of its totals.
  int read = 0;
  for (const TSheetTotalsRecord& sheet : ASheets) {
    sumMs += sheet.Totals.F_WS_TotalMs;
    if (sheet.ReadError.empty()) ++read;
    d.FHoursSeparate.push_back(TimeSheet_MsHours(sheet.Totals.F_WS_TotalMs));
    d.FHoursAverage.push_back(read > 0 ? TimeSheet_MsHours(sumMs) / read : 0);
    d.FHoursCombined.push_back(TimeSheet_MsHours(sumMs));
    d.FShownNames.push_back(BarName(sheet));
  }
  return d;
}

TAverageTimeDay CollectAverageTimeDay(const TSheetTotalsList& ASheets) {
  TAverageTimeDay d;
  for (const TSheetTotalsRecord& sheet : ASheets) {
    d.FTotalDays.push_back(sheet.Totals.F_WS_TotalDays);
    d.FAverageHours.push_back(sheet.Totals.F_WS_AverageTimePerDayWorked);
    d.FShownNames.push_back(BarName(sheet));
  }
  return d;
}

// --- the chart page ----------------------------------------------------------------------------

TFrameStatisticsChart::TFrameStatisticsChart(IPageHost& AHost, QWidget* AOwner, const TStringList& ASelection,
                                             StringView ASection, StringView ATitle,
                                             std::vector<TSeriesSpec> ASeries)
    : TFrameAncestor(AHost, AOwner),
      FSelection(ASelection),
      FSection(ASection),
      FNativeTitle(ATitle),
      FTitle(ATitle),
      FSeriesSpecs(std::move(ASeries)) {
  for (const TSeriesSpec& spec : FSeriesSpecs) FSeriesTitles.emplace_back(spec.Title);
  SetDecendantFrameTypes(DftSet(dftProjectOverview));
  ProjectFileData().ContentType = TvrlDFT_ProjectFile_ContentType::ctGraphChart;
  FChartView = MakeChartView(this, FSeries);
  FChartView->setObjectName(QStringLiteral("ChartSheets"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FChartView);
}

TFrameStatisticsChart::~TFrameStatisticsChart() = default;

QChartView* TFrameStatisticsChart::MakeChartView(QWidget* AParent, std::vector<QBarSet*>& ASeries) const {
  auto* chart = new QChart();
  chart->setTitle(TitleHtml(FTitle));
  chart->setBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(true);
  chart->legend()->setAlignment(Qt::AlignTop);
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* bars = new QBarSeries(chart);
  if (FSeriesSpecs.size() > 1) bars->setBarWidth(0.75);
  ASeries.clear();
  for (size_t i = 0; i < FSeriesSpecs.size(); ++i) {
    auto* set = new QBarSet(ToQ(FSeriesTitles[i]), bars);
    const QColor color = FSeriesSpecs[i].Blue ? QColor(0x30, 0x50, 0xD0) : kSeriesColors[i % 3];
    set->setBrush(BarBrush(color));
    set->setPen(QPen(color.darker(130)));
    bars->append(set);
    ASeries.push_back(set);
  }
  chart->addSeries(bars);
  // The names are written by the view (TSheetChartView) on the bars' values.
  auto* axisX = new QCategoryAxis(chart);
  axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axisX->setTruncateLabels(false);
  axisX->setGridLineVisible(false);
  // Labels given as texts, so that numbers take the program's number form, not the C locale's.
  auto* axisY = new QCategoryAxis(chart);
  axisY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  bars->attachAxis(axisX);
  bars->attachAxis(axisY);
  auto* view = new TSheetChartView(chart, AParent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setRubberBand(QChartView::NoRubberBand);
  view->setInteractive(false);
  return view;
}

void TFrameStatisticsChart::FillChartSeries(QChartView& AView, const std::vector<QBarSet*>& ASeries) const {
  QChart* chart = AView.chart();
  AView.setUpdatesEnabled(false);
  double top = 0;
  for (size_t s = 0; s < ASeries.size(); ++s) {
    QBarSet* set = ASeries[s];
    set->remove(0, set->count());
    QList<qreal> values;
    for (double v : FValues[s]) {
      values.append(v);
      top = std::max(top, v);
    }
    set->append(values);
  }
  auto* axisY = static_cast<QCategoryAxis*>(chart->axes(Qt::Vertical).value(0));
  QStringList names;
  for (Integer i = 0; i < Integer(FShownNames.size()); ++i) names.append(ToQ(ChartSheetsGetAxisLabel(i)));
  for (const QString& label : axisY->categoriesLabels()) axisY->remove(label);
  const TChartValueScale scale = ChartValueScale(top, LibFormatSettings());
  axisY->setStartValue(0);
  for (const auto& [value, label] : scale.Ticks) axisY->append(ToQ(label), value);
  axisY->setRange(0, scale.Top);
  static_cast<TSheetChartView&>(AView).SetNames(names);
  AView.setUpdatesEnabled(true);
}

void TFrameStatisticsChart::UpdateShow() {
  TFrameAncestor::UpdateShow();
  const TSheetTotalsList sheets = ReadSheetTotals(Host(), FSelection, OnReadProgress);
  LogSheetReadErrors(sheets);
  FShownNames.clear();
  FValues = CollectSheetStatistics(sheets, FShownNames);
  FillChartSeries(*FChartView, FSeries);
}

void TFrameStatisticsChart::LanguageCulture_SetNativeOnce_GUI() {
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return;
  const String file(kTransFileProgram), sect(FSection);
  controller->Set_TransGuiStr_Native(file, sect, String(kKeyChartTitle), String(FNativeTitle));
  for (const TSeriesSpec& spec : FSeriesSpecs)
    controller->Set_TransGuiStr_Native(file, sect, String(spec.Name) + u".Title", String(spec.Title));
}

void TFrameStatisticsChart::LanguageCulture_LoadCurrent_GUI() {
  TvrlgLanguageController* controller = GetLanguageControllerDefault();
  if (!controller) return;
  const String file(kTransFileProgram), sect(FSection);
  FTitle = controller->Get_TransGuiStr(file, sect, String(kKeyChartTitle), String(FNativeTitle));
  FChartView->chart()->setTitle(TitleHtml(FTitle));
  for (size_t i = 0; i < FSeriesSpecs.size(); ++i) {
    FSeriesTitles[i] = controller->Get_TransGuiStr(file, sect, String(FSeriesSpecs[i].Name) + u".Title",
                                                   String(FSeriesSpecs[i].Title));
    FSeries[i]->setLabel(ToQ(FSeriesTitles[i]));
  }
}

String TFrameStatisticsChart::ChartSheetsGetAxisLabel(Integer AValueIndex) const {
  return AValueIndex >= 0 && AValueIndex < Integer(FShownNames.size()) ? FShownNames[size_t(AValueIndex)]
                                                                       : String();
}

bool TFrameStatisticsChart::ExportFrameContentData() {
  if (!TFrameAncestor::ExportFrameContentData()) return false;
  const String& file = ExportFileName();
  const bool png = LowerCaseFileNameStr(file).ends_with(u".png");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool encoded = FChartView->grab().toImage().save(&buffer, png ? "PNG" : "BMP");
  if (encoded && WriteFileAtomic(file, std::string_view(bytes.constData(), size_t(bytes.size()))))
    return true;
  Host().HandleException(EFCreateError(CannotWriteFileMessage(file)));
  return false;
}

void TFrameStatisticsChart::PrintFrame() {
  TFrameAncestor::PrintFrame();
  // A copy of the chart is laid out for the page, so the one on screen keeps its size.
  std::vector<QBarSet*> series;
  std::unique_ptr<QChartView> copy(MakeChartView(nullptr, series));
  FillChartSeries(*copy, series);
  const TPrintJob job;
  if (job.Started()) Printer_PrintControlAsPage(*copy);
}

// --- the two pages ------------------------------------------------------------------------------

TFrameStatisticsGeneralTimeTotals::TFrameStatisticsGeneralTimeTotals(IPageHost& AHost, QWidget* AOwner,
                                                                     const TStringList& ASelection)
    : TFrameStatisticsChart(AHost, AOwner, ASelection, u"_StatisticsGeneralTimeTotals", kTitleGeneral,
                            {{u"SeriesSeparate", u"Separate", false},
                             {u"SeriesAverage", u"Average", false},
                             {u"SeriesCombined", u"Combined", true}}) {}

std::vector<std::vector<double>> TFrameStatisticsGeneralTimeTotals::CollectSheetStatistics(
    const TSheetTotalsList& ASheets, TvrDynStringArray& AShownNames) {
  FData = CollectGeneralTimeTotals(ASheets);
  AShownNames = FData.FShownNames;
  return {FData.FHoursSeparate, FData.FHoursAverage, FData.FHoursCombined};
}

TFrameStatisticsAverageTimeDay::TFrameStatisticsAverageTimeDay(IPageHost& AHost, QWidget* AOwner,
                                                               const TStringList& ASelection)
    : TFrameStatisticsChart(AHost, AOwner, ASelection, u"_StatisticsAverageTimeDay", kTitleAverage,
                            {{u"SeriesTotalDays", u"Active work days", false},
                             {u"SeriesAverageHours", u"Average hours", false}}) {}

std::vector<std::vector<double>> TFrameStatisticsAverageTimeDay::CollectSheetStatistics(
    const TSheetTotalsList& ASheets, TvrDynStringArray& AShownNames) {
  FData = CollectAverageTimeDay(ASheets);
  AShownNames = FData.FShownNames;
  return {FData.FTotalDays, FData.FAverageHours};
}

}  // namespace hv
