#include "app/frame_statistics.h"

#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Printer.h"
#include "platform/ui/QtText.h"
#include "tests/app/overview_fixture.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ServiceSwap.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsTextItem>
#include <QTextDocument>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::OverviewFixture;
using test::ScratchDir;

std::vector<double> Values(const QBarSet* ASet) {
  std::vector<double> values;
  for (int i = 0; i < ASet->count(); ++i) values.push_back(ASet->at(i));
  return values;
}

// The numbers drawn left of the plot area, bottom up: the value axis as a person reads it.
QStringList ValueAxisTexts(QChartView& AView) {
  const QRectF plot = AView.chart()->plotArea();
  std::vector<std::pair<qreal, QString>> labels;
  for (QGraphicsItem* item : AView.scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (!text || !text->isVisible() || text->toPlainText().isEmpty()) continue;
    const QRectF box = text->sceneBoundingRect();
    if (box.right() <= plot.left() + 1 && box.bottom() > plot.top() - 20)
      labels.emplace_back(-box.center().y(), text->toPlainText());
  }
  std::sort(labels.begin(), labels.end());
  QStringList texts;
  for (const auto& [y, text] : labels) texts.append(text);
  return texts;
}

// The sheets' names as drawn under the bars, left to right: each with the box of its letters (the
// label's box without the text's margin) in the view.
struct TDrawnName {
  QString Text;
  QRectF Ink;
};
std::vector<TDrawnName> DrawnNames(QChartView& AView) {
  const QRectF plot = AView.chart()->plotArea();
  std::vector<TDrawnName> names;
  for (QGraphicsItem* item : AView.scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (!text || !text->isVisible() || text->toPlainText().trimmed().isEmpty()) continue;
    const QRectF box = text->sceneBoundingRect();
    if (box.center().y() <= plot.bottom() || box.center().x() < plot.left() ||
        box.center().x() > plot.right())
      continue;
    const qreal margin = text->document()->documentMargin();
    names.push_back({text->toPlainText(), box.adjusted(margin, margin, -margin, -margin)});
  }
  std::sort(names.begin(), names.end(),
            [](const TDrawnName& A, const TDrawnName& B) { return A.Ink.center().x() < B.Ink.center().x(); });
  return names;
}

// Every drawn name is a whole sheet name standing under its own bar, every n-th sheet is named,
// and no two names touch.
void ExpectNamesReadable(QChartView& AView, const QStringList& ASheets) {
  const std::vector<TDrawnName> drawn = DrawnNames(AView);
  ASSERT_GE(drawn.size(), 2u);
  const QRectF plot = AView.chart()->plotArea();
  const qreal slot = plot.width() / qreal(ASheets.size());
  std::vector<qsizetype> bars;
  for (const TDrawnName& name : drawn) {
    SCOPED_TRACE(name.Text.toStdString());
    EXPECT_FALSE(name.Text.contains(QStringLiteral("...")) || name.Text.contains(QChar(0x2026)));
    const qsizetype bar = ASheets.indexOf(name.Text);
    ASSERT_GE(bar, 0);
    EXPECT_NEAR(name.Ink.center().x(), plot.left() + (qreal(bar) + 0.5) * slot, 1.5);
    bars.push_back(bar);
  }
  const qsizetype step = bars[1] - bars[0];
  // Level names begin with the first sheet whose name has room at the chart's left edge.
  EXPECT_LT(bars.front(), step);
  for (size_t i = 1; i < bars.size(); ++i) EXPECT_EQ(bars[i] - bars[i - 1], step) << i;
  EXPECT_GT(bars.back() + step, ASheets.size() - 1);  // none left out at the end
  for (size_t i = 1; i < drawn.size(); ++i)
    EXPECT_FALSE(drawn[i - 1].Ink.intersects(drawn[i].Ink)) << drawn[i].Text.toStdString();
}

class StatisticsTest : public OverviewFixture {
 protected:
  StatisticsTest() {
    WriteSheet(u"2024.week.10.gtx", {10});
    WriteSheet(u"2024.week.11.gtx", {20});
    WriteSheet(u"2024.week.12.gtx", {15, 15});
    selection.SetText(u"2024.week.10.gtx\r\n2024.week.11.gtx\r\n2024.week.12.gtx");
  }
  // The page as a person sees it, saved under the build folder.
  static void Screenshot(TFrameStatisticsChart& APage, const char* AName) {
    APage.resize(900, 560);
    APage.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(APage.grab().save(QStringLiteral(HV_BUILD_DIR "/") + QString::fromLatin1(AName)));
  }
  TStringList selection;
};

TEST_F(StatisticsTest, GeneralTotalsSeparateAverageCombined) {
  TFrameStatisticsGeneralTimeTotals page(host, nullptr, selection);
  page.UpdateShow();
  ASSERT_EQ(page.SeriesCount(), 3);
  EXPECT_EQ(page.Series(0)->label(), QStringLiteral("Separate"));
  EXPECT_EQ(page.Series(1)->label(), QStringLiteral("Average"));
  EXPECT_EQ(page.Series(2)->label(), QStringLiteral("Combined"));
  EXPECT_EQ(Values(page.Series(0)), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(Values(page.Series(1)), (std::vector<double>{10, 15, 20}));
  EXPECT_EQ(Values(page.Series(2)), (std::vector<double>{10, 30, 60}));
  EXPECT_EQ(page.ChartSheetsGetAxisLabel(2), u"2024.week.12");
  EXPECT_EQ(page.ShownNames(), (TvrDynStringArray{u"2024.week.10", u"2024.week.11", u"2024.week.12"}));
  EXPECT_EQ(page.TitleText(),
            u"\"Separate\" = hours worked on each individual timesheet.\r\n"
            u"\"Average\" = hours worked averaged from first to a given timesheet.\r\n"
            u"\"Combined\" = hours worked accumulated from first to a given timesheet.");
  EXPECT_EQ(page.ProjectFileData().ContentType, TvrlDFT_ProjectFile_ContentType::ctGraphChart);
  Screenshot(page, "overview-chart-time-totals.png");
}

TEST_F(StatisticsTest, AverageDaysAndHours) {
  WriteSheet(u"2024.week.13.gtx", {});  // no completed period
  selection.Add(u"2024.week.13.gtx");
  TFrameStatisticsAverageTimeDay page(host, nullptr, selection);
  page.UpdateShow();
  ASSERT_EQ(page.SeriesCount(), 2);
  EXPECT_EQ(page.Series(0)->label(), QStringLiteral("Active work days"));
  EXPECT_EQ(page.Series(1)->label(), QStringLiteral("Average hours"));
  EXPECT_EQ(Values(page.Series(0)), (std::vector<double>{1, 1, 2, 0}));
  EXPECT_EQ(Values(page.Series(1)), (std::vector<double>{10, 20, 15, 0}));
  EXPECT_EQ(
      page.TitleText(),
      u"\"Active work days\" = number of days worked on each individual timesheet.\r\n"
      u"\"Average hours\" = average hours worked on \"active work days\" on each individual timesheet.");
  Screenshot(page, "overview-chart-average-days.png");
}

// The bars and averages take the sheets' exact hours: three periods of 20 minutes are one hour,
// three of 40 minutes two, whatever their rows' units round to.
TEST_F(StatisticsTest, BarsAndAveragesTakeTheSheetsExactHours) {
  WriteSheet(u"thirds.gtx", {1.0 / 3, 1.0 / 3, 1.0 / 3});
  WriteSheet(u"two-thirds.gtx", {2.0 / 3, 2.0 / 3, 2.0 / 3});
  selection.SetText(u"thirds.gtx\r\ntwo-thirds.gtx");
  TFrameStatisticsGeneralTimeTotals totals(host, nullptr, selection);
  totals.UpdateShow();
  EXPECT_EQ(Values(totals.Series(0)), (std::vector<double>{1, 2}));
  EXPECT_EQ(Values(totals.Series(1)), (std::vector<double>{1, 1.5}));
  EXPECT_EQ(Values(totals.Series(2)), (std::vector<double>{1, 3}));
  TFrameStatisticsAverageTimeDay average(host, nullptr, selection);
  average.UpdateShow();
  EXPECT_EQ(Values(average.Series(0)), (std::vector<double>{3, 3}));
  EXPECT_EQ(Values(average.Series(1)), (std::vector<double>{1.0 / 3, 2.0 / 3}));
}

// The combined and average bars over sheets are the exact time of their periods: 14:14:42 and
// 7:00:00 are 21.245 hours, 0:36:00 and 0:04:30 0.675, each the double nearest that decimal, as a
// bill rounds it once to 21.25 and 0.68 (added as hours they fall just below and show 21.24, 0.67).
TEST_F(StatisticsTest, CombinedAndAverageBarsAreTheExactTimeOfTheSheets) {
  struct Case {
    const char* label;
    double first, second;  // each sheet's one period, in hours
    double combined, average;
  };
  const Case cases[] = {
      {"14:14:42 and 7:00:00", 14.245, 7, 21.245, 10.6225},
      {"0:36:00 and 0:04:30", 0.6, 0.075, 0.675, 0.3375},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const String n = IntToStr(Integer(&c - cases)), first = u"first" + n, second = u"second" + n;
    WriteSheet(first + u".gtx", {c.first});
    WriteSheet(second + u".gtx", {c.second});
    selection.SetText(first + u".gtx\r\n" + second + u".gtx");
    TFrameStatisticsGeneralTimeTotals totals(host, nullptr, selection);
    totals.UpdateShow();
    EXPECT_EQ(Values(totals.Series(0)), (std::vector<double>{c.first, c.second}));
    EXPECT_EQ(Values(totals.Series(2)), (std::vector<double>{c.first, c.combined}));
    const std::vector<double> average = Values(totals.Series(1));
    ASSERT_EQ(average.size(), 2u);
    EXPECT_DOUBLE_EQ(average[1], c.average);
  }
}

// A period over midnight in a sheet saved without Calculate counts both days it touches, as its
// rows after the cut at midnight do: 1:45 over 12/8 and 12/9 and 3:30 on 12/10 are 3 days of 1.75.
TEST_F(StatisticsTest, APeriodOverMidnightNotYetCutCountsBothItsDays) {
  WriteTyped(u"uncut.gtx", {{u"12/8/2026 11:30 PM", u"12/9/2026 1:15 AM"},
                            {u"12/10/2026 9:00 AM", u"12/10/2026 12:30 PM"}});
  selection.SetText(u"uncut.gtx");
  TFrameStatisticsAverageTimeDay page(host, nullptr, selection);
  page.UpdateShow();
  EXPECT_EQ(Values(page.Series(0)), (std::vector<double>{3}));
  EXPECT_EQ(Values(page.Series(1)), (std::vector<double>{1.75}));
}

// A damaged sheet and one whose file is gone, between two good ones, are zero bars under their own
// names marked as not read; the next sheet's bar is its own, and the redraw after the selection
// emptied shows no bars.
TEST_F(StatisticsTest, UnreadableSheetIsAMarkedZeroBarAndEmptySelectionNoBars) {
  WriteDamaged(u"broken.gtx");
  selection.SetText(u"2024.week.10.gtx\r\nbroken.gtx\r\ngone.gtx\r\n2024.week.11.gtx");
  TFrameStatisticsGeneralTimeTotals page(host, nullptr, selection);
  page.UpdateShow();
  EXPECT_EQ(Values(page.Series(0)), (std::vector<double>{10, 0, 0, 20}));
  // The running average is over the sheets read.
  EXPECT_EQ(Values(page.Series(1)), (std::vector<double>{10, 10, 10, 15}));
  EXPECT_EQ(Values(page.Series(2)), (std::vector<double>{10, 10, 10, 30}));
  EXPECT_EQ(page.ShownNames(),
            (TvrDynStringArray{u"2024.week.10", u"broken (not read)", u"gone (not read)", u"2024.week.11"}));
  TFrameStatisticsAverageTimeDay days(host, nullptr, selection);
  days.UpdateShow();
  EXPECT_EQ(days.ChartSheetsGetAxisLabel(2), u"gone (not read)");
  Screenshot(page, "overview-chart-unread-sheets.png");
  selection.Clear();
  page.UpdateShow();
  for (Integer s = 0; s < page.SeriesCount(); ++s) EXPECT_EQ(page.Series(s)->count(), 0);
  EXPECT_TRUE(page.ShownNames().empty());
}

// The value axis writes its numbers as every other number of the program does, in the form of the
// program's format settings, whatever the C locale.
TEST_F(StatisticsTest, ValueAxisNumbersTakeTheProgramsNumberForm) {
  const TFormatSettings saved = LibFormatSettings();
  const struct {
    const char* Name;
    TFormatSettings Format;
    QStringList Texts;
  } cases[] = {
      {"US", UsFormatSettings(), {"0.0", "20.0", "40.0", "60.0", "80.0"}},
      {"German", GermanFormatSettings(), {"0,0", "20,0", "40,0", "60,0", "80,0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetLibFormatSettings(c.Format);
    TFrameStatisticsGeneralTimeTotals page(host, nullptr, selection);
    page.resize(900, 560);
    page.show();
    page.UpdateShow();  // the combined hours reach 60
    QCoreApplication::processEvents();
    EXPECT_EQ(ValueAxisTexts(*page.ChartSheets()), c.Texts);
  }
  SetLibFormatSettings(saved);
}

// The axis reaches above the highest bar in rounded steps, each labelled with the decimals its
// step needs and one more; thousands are not grouped, as in the sheet's hours.
TEST(ChartValueScale, RoundedStepsAboveTheHighestBar) {
  const struct {
    double Highest;
    double Top;
    std::vector<String> Labels;
  } cases[] = {
      {60, 80, {u"0,0", u"20,0", u"40,0", u"60,0", u"80,0"}},
      {0, 1, {u"0,00", u"0,20", u"0,40", u"0,60", u"0,80", u"1,00"}},
      {1500, 2000, {u"0,0", u"500,0", u"1000,0", u"1500,0", u"2000,0"}},
      {7.5, 8, {u"0,0", u"2,0", u"4,0", u"6,0", u"8,0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Highest);
    const TChartValueScale scale = ChartValueScale(c.Highest, GermanFormatSettings());
    EXPECT_DOUBLE_EQ(scale.Top, c.Top);
    std::vector<String> labels;
    for (const auto& [value, label] : scale.Ticks) labels.push_back(label);
    EXPECT_EQ(labels, c.Labels);
    EXPECT_DOUBLE_EQ(scale.Ticks.back().first, scale.Top);
  }
}

// The names of many sheets stand level while they fit under their bars with room to spare, else
// upright, and then only every n-th of them when even upright ones would touch. Where the room
// below the bars would leave upright names too short to read, every n-th name stands level whole.
TEST(ChartNamesLayout, LevelThenUprightThenEveryNthName) {
  constexpr double kAny = 1e9;
  const struct {
    Integer Count;
    double Widest;
    double PlotWidth;
    double Room;
    TChartNamesLayout Expected;
  } cases[] = {
      {0, 70, 800, kAny, {0, 1}},
      {3, 70, 800, kAny, {0, 1}},
      {3, 300, 800, kAny, {-90, 1}},
      {12, 70, 1200, kAny, {0, 1}},
      {12, 70, 800, kAny, {-90, 1}},
      {12, 20, 400, kAny, {0, 1}},
      {52, 70, 4500, kAny, {0, 1}},
      {52, 70, 1300, kAny, {-90, 1}},
      {52, 70, 800, kAny, {-90, 2}},
      {52, 70, 400, kAny, {-90, 4}},
      {200, 70, 800, kAny, {-90, 6}},
      {200, 70, 300, kAny, {-90, 16}},
      {200, 70, 0, kAny, {-90, 200}},
      {200, 70, 20000, kAny, {0, 1}},
      // Upright names that keep enough of themselves, shortened or not.
      {12, 300, 800, 100, {-90, 1}},
      {52, 70, 800, 70, {-90, 2}},
      {12, 50, 500, 50, {-90, 1}},
      // Too little room: fewer names, level.
      {52, 70, 560, 20, {0, 8, 3}},
      {12, 300, 800, 40, {0, 5, 2}},
      {12, 50, 500, 45, {0, 2, 1}},
      {3, 900, 800, 0, {0, 3, 2}},
      {52, 70, 4500, 0, {0, 1}},
      {52, 200, 560, 0, {0, 20, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Count << " names of " << c.Widest << " on " << c.PlotWidth
                                    << ", room " << c.Room);
    const TChartNamesLayout fit = ChartNamesLayout(c.Count, c.Widest, 16, c.PlotWidth, c.Room, 60);
    EXPECT_EQ(fit.Angle, c.Expected.Angle);
    EXPECT_EQ(fit.Step, c.Expected.Step);
    EXPECT_EQ(fit.First, c.Expected.First);
  }
}

// A year of weekly sheets: the names under the bars are whole and apart, on screen at any size and
// on the paper, which shows the chart as the screen does at the paper's size.
TEST_F(StatisticsTest, NamesOfAYearOfWeeklySheetsStayReadable) {
  QStringList names;
  selection.Clear();
  for (int week = 1; week <= 52; ++week) {
    const String name = u"2026-week-" + String(week < 10 ? u"0" : u"") + IntToStr(week);
    WriteSheet(name + u".gtx", {double(week % 7 + 1)});
    selection.Add(name + u".gtx");
    names.append(ToQ(name));
  }
  TFrameStatisticsGeneralTimeTotals totals(host, nullptr, selection);
  TFrameStatisticsAverageTimeDay average(host, nullptr, selection);
  for (TFrameStatisticsChart* page :
       {static_cast<TFrameStatisticsChart*>(&totals), static_cast<TFrameStatisticsChart*>(&average)}) {
    SCOPED_TRACE(page->metaObject()->className());
    page->UpdateShow();
    EXPECT_EQ(page->Series(0)->count(), 52);
    for (const QSize size : {QSize(900, 560), QSize(1600, 700), QSize(640, 420), QSize(630, 300),
                             QSize(630, 240), QSize(480, 400)}) {
      SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
      page->resize(size);
      page->show();
      QCoreApplication::processEvents();
      ExpectNamesReadable(*page->ChartSheets(), names);
    }
  }
  Screenshot(totals, "overview-chart-52-sheets.png");
  totals.resize(630, 300);
  QCoreApplication::processEvents();
  EXPECT_TRUE(totals.grab().save(QStringLiteral(HV_BUILD_DIR "/overview-chart-52-sheets-630x300.png")));

  test::ServiceSwap<TPrinter, SetPrinter> printer(std::make_unique<TImagePrinter>(QSize(800, 1100), 96));
  totals.PrintFrame();
  const auto& pages = static_cast<TImagePrinter&>(Printer()).Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].save(QStringLiteral(HV_BUILD_DIR "/overview-chart-52-sheets-printed.png")));
  totals.resize(pages[0].size());
  QCoreApplication::processEvents();
  ExpectNamesReadable(*totals.ChartSheets(), names);
  EXPECT_EQ(pages[0].convertToFormat(QImage::Format_RGB888),
            totals.ChartSheets()->grab().toImage().convertToFormat(QImage::Format_RGB888));
}

// Upright names longer than the room below the bars lose their middle: each keeps its beginning
// and its end, and stays whole inside the chart.
TEST_F(StatisticsTest, UprightNamesTooLongForTheRoomLoseTheirMiddle) {
  QStringList names;
  selection.Clear();
  for (int month = 1; month <= 12; ++month) {
    const String name = u"Client Alpha, support and maintenance contract, month " + IntToStr(month);
    WriteSheet(name + u".gtx", {double(month)});
    selection.Add(name + u".gtx");
    names.append(ToQ(name));
  }
  TFrameStatisticsGeneralTimeTotals page(host, nullptr, selection);
  page.UpdateShow();
  Screenshot(page, "overview-chart-long-names.png");
  QChartView& view = *page.ChartSheets();
  const std::vector<TDrawnName> drawn = DrawnNames(view);
  ASSERT_EQ(drawn.size(), 12u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(drawn[i].Text.toStdString());
    EXPECT_TRUE(drawn[i].Text.startsWith(QStringLiteral("Client")));
    EXPECT_TRUE(drawn[i].Text.endsWith(QStringLiteral("month ") + QString::number(i + 1)));
    EXPECT_TRUE(drawn[i].Text.contains(QChar(0x2026)));
    EXPECT_TRUE(QRectF(view.rect()).contains(drawn[i].Ink));
    EXPECT_GT(drawn[i].Ink.top(), view.chart()->plotArea().bottom());
  }
}

TEST_F(StatisticsTest, ExportWritesBmpOrPngAndCancelWritesNothing) {
  TFrameStatisticsGeneralTimeTotals page(host, nullptr, selection);
  page.resize(640, 400);
  page.UpdateShow();
  EXPECT_TRUE(page.CanExportFrameContentData());
  dialogs.Fake().QueueCancel();
  EXPECT_FALSE(page.ExportFrameContentData());
  dialogs.Fake().QueueChoose(dir / u"chart.bmp");
  dialogs.Fake().QueueChoose(dir / u"chart.PNG");
  ASSERT_TRUE(page.ExportFrameContentData());
  ASSERT_TRUE(page.ExportFrameContentData());
  EXPECT_EQ(dialogs.Fake().Shown()[0].DefaultExt, u".bmp");
  EXPECT_EQ(ScratchDir::Read(dir / u"chart.bmp").substr(0, 2), "BM");
  EXPECT_EQ(ScratchDir::Read(dir / u"chart.PNG").substr(1, 3), "PNG");
  const QImage shot(QString::fromStdString((dir.Path() / "chart.bmp").string()));
  EXPECT_EQ(shot.size(), page.ChartSheets()->size());
  dialogs.Fake().QueueChoose(dir / u"missing/chart.bmp");
  EXPECT_FALSE(page.ExportFrameContentData());
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find(u"missing/chart.bmp\". No such file or directory"), String::npos);
}

TEST_F(StatisticsTest, PrintsTheChartOnOnePage) {
  test::ServiceSwap<TPrinter, SetPrinter> printer(std::make_unique<TImagePrinter>(QSize(800, 1100), 96));
  TFrameStatisticsGeneralTimeTotals page(host, nullptr, selection);
  page.resize(300, 200);
  page.show();
  page.UpdateShow();
  const QSize onScreen = page.ChartSheets()->size();
  page.PrintFrame();
  const auto& pages = static_cast<TImagePrinter&>(Printer()).Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(page.ChartSheets()->size(), onScreen);  // the chart on screen kept its size
  EXPECT_TRUE(pages[0].save(QStringLiteral(HV_BUILD_DIR "/overview-chart-printed.png")));
}

// On a real printer the chart fills one page inside a printable margin, its bars and texts in ink.
TEST_F(StatisticsTest, PrintedToAPdfTheChartFillsOnePageInsideTheMargins) {
  test::PdfPrinter pdf;
  TFrameStatisticsAverageTimeDay page(host, nullptr, selection);
  page.UpdateShow();
  page.PrintFrame();
  ASSERT_EQ(pdf.Pages(), 1);
  const QImage sheet = pdf.Render(1, 50);
  test::ExpectMargins(sheet, 50, 7, 250);
  const QRect picture = test::InkBox(sheet, 250);
  EXPECT_GT(picture.width(), sheet.width() * 3 / 4);
  EXPECT_GT(picture.height(), sheet.height() * 3 / 4);
  EXPECT_FALSE(test::InkBox(sheet).isEmpty());  // dark ink: axes, labels, bars
}

}  // namespace
}  // namespace hv
