#include "app/frame_statistics.h"

#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/Printer.h"
#include "tests/app/overview_fixture.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ServiceSwap.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsTextItem>

#include <algorithm>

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
            u"\"Combined = hours worked accumulated from first to a given timesheet.");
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

// A damaged sheet between two good ones is a zero bar under its own name; the next sheet's bar is
// its own, and the redraw after the selection emptied shows no bars.
TEST_F(StatisticsTest, UnreadableSheetIsAZeroBarAndEmptySelectionNoBars) {
  WriteDamaged(u"broken.gtx");
  selection.SetText(u"2024.week.10.gtx\r\nbroken.gtx\r\n2024.week.11.gtx");
  TFrameStatisticsGeneralTimeTotals page(host, nullptr, selection);
  page.UpdateShow();
  EXPECT_EQ(Values(page.Series(0)), (std::vector<double>{10, 0, 20}));
  EXPECT_EQ(Values(page.Series(2)), (std::vector<double>{10, 10, 30}));
  EXPECT_EQ(page.ChartSheetsGetAxisLabel(1), u"broken");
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
