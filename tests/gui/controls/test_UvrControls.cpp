#include "gui/controls/UvrControls.h"

#include "base/UvrSysExceptions.h"
#include "gui/controls/UvrSysPrinters.h"
#include "platform/ui/Printer.h"
#include "tests/support/PdfPrinter.h"
#include "tests/support/ServiceSwap.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using TTimerSwap = test::ServiceSwap<ITimerService, SetTimerService>;
using TPrinterSwap = test::ServiceSwap<TPrinter, SetPrinter>;

// A bar on fake time that counts what it shows.
class StatusBarHint : public ::testing::Test {
 protected:
  TFakeTimerService* FTime = new TFakeTimerService;
  TTimerSwap FSwap{std::unique_ptr<ITimerService>(FTime)};
  std::unique_ptr<TvrStatusBar> FBar = std::make_unique<TvrStatusBar>();
  int FShown = 0;

  void SetUp() override {
    FBar->SetAutoHintDef(u"Ready");
    FBar->OnHint = [this](TvrStatusBar*) { ++FShown; };
  }
  void TearDown() override { FBar.reset(); }  // before the fake time goes
  const String& Shown() const { return FBar->AutoHintNew(); }
};

TEST_F(StatusBarHint, DefaultReturnsOnceAfterTheFirstHintOfARun) {
  FBar->Loaded();
  EXPECT_EQ(Shown(), u"Ready");
  FBar->SetAutoHintText(u"A");
  EXPECT_EQ(Shown(), u"A");
  FTime->Advance(1000);
  FBar->SetAutoHintText(u"B");  // the running timer is not restarted
  EXPECT_EQ(Shown(), u"B");
  const int shown = FShown;
  FBar->SetAutoHintText(u"B");  // the same hint again does nothing
  EXPECT_EQ(FShown, shown);
  FTime->Advance(2749);
  EXPECT_EQ(Shown(), u"B");
  FTime->Advance(1);
  EXPECT_EQ(Shown(), u"Ready");
  EXPECT_FALSE(FBar->HintTimer()->Enabled());

  // The hint that timed out shows again when it comes back.
  FBar->SetAutoHintText(u"B");
  EXPECT_EQ(Shown(), u"B");
  // An empty hint clears the text and the default returns later; over the default it does nothing.
  FBar->SetAutoHintText(u"");
  EXPECT_EQ(Shown(), u"");
  FTime->Advance(3750);
  EXPECT_EQ(Shown(), u"Ready");
  const int before = FShown;
  FBar->SetAutoHintText(u"");
  EXPECT_EQ(FShown, before);
}

TEST_F(StatusBarHint, IntervalZeroKeepsAHintAndSettingTheDefaultEndsIt) {
  FBar->SetAutoHintInterval(0);
  FBar->Loaded();
  FBar->SetAutoHintInterval(10);  // read once, when loaded
  FBar->SetAutoHintText(u"A");
  FTime->Advance(1000000);
  EXPECT_EQ(Shown(), u"A");
  FBar->SetAutoHintText(u"Ready");
  EXPECT_EQ(Shown(), u"Ready");
  FBar->SetAutoHintText(u"A");
  EXPECT_EQ(Shown(), u"A");
}

TEST_F(StatusBarHint, HintPanelTakesTheWidthTheOthersLeaveAndStatusTipsArrive) {
  FBar->OnHint = nullptr;
  QWidget window;
  auto* edit = new QLineEdit(&window);
  FBar->setParent(&window);
  FBar->AddPanel(100);
  FBar->AddPanel(50);
  FBar->AddPanel(10);
  FBar->SetAutoHintPanelIndex(2);
  FBar->SetAutoHintPanelSizeMax(true);
  window.show();
  FBar->resize(600, 20);
  EXPECT_EQ(FBar->Panels(2).Width, 450);
  EXPECT_EQ(FBar->GetPanelRect(2), QRect(150, 0, 450, 20));
  FBar->Loaded();
  EXPECT_EQ(FBar->Panels(2).Text, u"Ready");

  FBar->SetAutoHint(true);
  QStatusTipEvent tip(QStringLiteral("Saves the project"));
  QApplication::sendEvent(edit, &tip);  // a control's tip climbs to the window
  EXPECT_EQ(FBar->Panels(2).Text, u"Saves the project");
  EXPECT_TRUE(FBar->Panels(0).Text.empty());
  FBar->setParent(nullptr);  // the fixture owns the bar
}

// Seven panels that draw themselves and tell which ones were printed.
struct PrintedBar {
  TvrStatusBar bar;
  std::vector<String> drawn;
  PrintedBar() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    bar.setFont(f);
    bar.resize(400, 20);
    for (int i = 0; i < 7; ++i) bar.AddPanel(50, u"p" + String(1, Char(u'0' + i))).Style = psOwnerDraw;
    bar.OnDrawPanel = [this](TvrStatusBar* Sender, QPainter& p, Integer i, const QRect& r) {
      drawn.push_back(Sender->Panels(i).Text);
      p.fillRect(r, Qt::black);
    };
  }
};

TEST(StatusBarPrint, PrintsTheFlaggedPanelsBelowThePositionAndTurnsThePage) {
  auto* printer = new TImagePrinter(QSize(800, 200), 192);  // two dots per screen pixel
  TPrinterSwap swap{std::unique_ptr<TPrinter>(printer)};
  PrintedBar pb;
  ASSERT_TRUE(printer->BeginDoc());
  const QFont before = printer->Canvas().Font();

  EXPECT_THROW(pb.bar.PrintStatusBarInDoc({true, false}), EvrValuesMisMatchError);
  EXPECT_TRUE(pb.drawn.empty());
  EXPECT_EQ(printer->Canvas().PenPos(), QPoint(0, 0));

  printer->Canvas().MoveTo(0, 100);
  pb.bar.PrintStatusBarInDoc({true, false, true, false, true, false, true});
  EXPECT_EQ(pb.drawn, (std::vector<String>{u"p0", u"p2", u"p4", u"p6"}));
  EXPECT_EQ(printer->Canvas().PenPos(), QPoint(0, 140));  // 20 pixels are 40 dots
  EXPECT_EQ(printer->Canvas().Font(), before);
  EXPECT_EQ(printer->PageNumber(), 1);

  // 60 dots are left: the next bar fits, the one after it goes to the top of a new page.
  pb.bar.PrintStatusBarInDoc(std::vector<bool>(7, false));
  EXPECT_EQ(printer->Canvas().PenPos(), QPoint(0, 180));
  pb.bar.PrintStatusBarInDoc(std::vector<bool>(7, true));
  EXPECT_EQ(printer->PageNumber(), 2);
  EXPECT_EQ(printer->Canvas().PenPos(), QPoint(0, 40));
  printer->EndDoc();

  ASSERT_EQ(printer->Pages().size(), 2u);
  const QImage& first = printer->Pages()[0];
  EXPECT_EQ(first.pixel(10, 110), qRgb(0, 0, 0));         // p0, inside the first 100 dots
  EXPECT_NE(first.pixel(10, 90), qRgb(0, 0, 0));          // nothing above the position
  EXPECT_EQ(printer->Pages()[1].pixel(10, 20), qRgb(0, 0, 0));

  // A drawing handler that raises leaves the printer's font as it was.
  ASSERT_TRUE(printer->BeginDoc());
  pb.bar.OnDrawPanel = [](TvrStatusBar*, QPainter&, Integer, const QRect&) { throw EConvertError(u"bad"); };
  EXPECT_THROW(pb.bar.PrintStatusBarInDoc(std::vector<bool>(7, true)), EConvertError);
  EXPECT_EQ(printer->Canvas().Font(), before);
  printer->EndDoc();
}

TEST(StatusBarPrint, ABarInSimpleModePrintsItsPanelsNotTheHint) {
  auto* printer = new TImagePrinter(QSize(800, 200), 96);
  TPrinterSwap swap{std::unique_ptr<TPrinter>(printer)};
  PrintedBar pb;
  pb.bar.SetSimplePanel(true);
  pb.bar.SetSimpleText(u"Saving the project");
  ASSERT_TRUE(printer->BeginDoc());
  pb.bar.PrintStatusBarInDoc({false, true, false, false, false, false, false});
  EXPECT_EQ(pb.drawn, (std::vector<String>{u"p1"}));
  // No panel flagged: an empty strip at the bar's height, without the simple text.
  pb.bar.PrintStatusBarInDoc(std::vector<bool>(7, false));
  EXPECT_EQ(printer->Canvas().PenPos(), QPoint(0, 40));
  printer->EndDoc();
  const QImage& page = printer->Pages()[0];
  for (int y = 20; y < 40; ++y)
    for (int x = 0; x < 400; ++x)
      ASSERT_EQ(page.pixel(x, y), page.pixel(0, 20)) << x << "," << y;
}

// On a real printer the panels print in the bar's own size, whole, where the pen stands; panels
// wider together than the page print whole too, a little smaller.
TEST(StatusBarPrint, PanelsReadBackFromAPdfAtThePrintersResolutionInTheBarsSize) {
  test::PdfPrinter pdf;
  TvrStatusBar bar;
  bar.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  bar.resize(400, bar.sizeHint().height());
  const QString wide =
      QStringLiteral(" Total Money: $1,234,567.89 (USD) in 2024, 2025 and 2026 for every task ");
  for (const QString& text : {QStringLiteral(" Week: 10 "), QStringLiteral(" Total Days: 2 "),
                              QStringLiteral(" Total Hours: 10:45:00 (10.75) "), wide, wide})
    bar.AddPanel(bar.fontMetrics().horizontalAdvance(text) + 6, text.toStdU16String());
  ASSERT_TRUE(Printer().BeginDoc());
  const int below = Printer().PageHeight() / 2;
  Printer().Canvas().MoveTo(0, below);
  bar.PrintStatusBarInDoc({false, true, true, false, false});
  EXPECT_EQ(Printer().Canvas().PenPos().y(), below + MulDiv(bar.height(), pdf.Dpi(), bar.logicalDpiY()));
  bar.PrintStatusBarInDoc({false, true, true, true, true});
  Printer().EndDoc();

  ASSERT_EQ(pdf.Pages(), 1);
  const QString first = QStringLiteral("Total Days: 2 Total Hours: 10:45:00 (10.75)");
  EXPECT_EQ(pdf.Text().simplified(),
            first + u' ' + first + u' ' + wide.simplified() + u' ' + wide.simplified());
  double lastRight = 0;
  for (const auto& w : pdf.Words()) {
    EXPECT_GT(w.Box.height(), 5.0) << w.Text.toStdString();  // 9 points, not ten times that
    EXPECT_LT(w.Box.height(), 14.0) << w.Text.toStdString();
    EXPECT_GT(w.Box.top(), 842.0 / 2 - 20);  // printed at the pen, below the page's middle
    EXPECT_LT(w.Box.bottom(), 842.0 / 2 + 60);
    lastRight = std::max(lastRight, w.Box.right());
  }
  EXPECT_LT(lastRight, 595.0 - 20);
}

TEST(ButtonControl, ClicksCycleTheStateAndTheQuietSetterSkipsOnlyTheStateEvent) {
  TvrCheckBox box;
  box.SetAllowGrayed(true);
  int clicks = 0, changes = 0;
  box.OnClick = [&](TvrButtonControl*) { ++clicks; };
  box.OnStateChange = [&](TvrButtonControl*) { ++changes; };
  std::vector<TCheckBoxState> seen;
  for (int i = 0; i < 3; ++i) {
    box.click();
    seen.push_back(box.State());
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(changes, 3);
  box.SetChecked_NoEvents(true);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(box.StateOld(), cbUnchecked);
  EXPECT_EQ(clicks, 4);
  EXPECT_EQ(changes, 3);
  box.SetChecked(true);  // unchanged: nothing runs
  EXPECT_EQ(clicks, 4);
}

TEST(SmallControls, PanelPaintEventTabsetAfterChangeAndRadioGroupIds) {
  TvrPanel panel;
  panel.resize(40, 20);
  bool painted = false;
  panel.OnPaint = [&](TvrPanel* p) { painted = p->Canvas() != nullptr; };
  (void)panel.grab();
  EXPECT_TRUE(painted);

  // A handler that raises leaves no painter behind for later drawing calls.
  struct TPanelPainted : TvrPanel {
    using TvrPanel::paintEvent;
  } failing;
  failing.OnPaint = [](TvrPanel*) { throw EConvertError(u"bad"); };
  QPaintEvent paint(failing.rect());
  EXPECT_THROW(failing.paintEvent(&paint), EConvertError);
  EXPECT_EQ(failing.Canvas(), nullptr);

  TvrTabset tabs;
  int after = 0;
  tabs.OnAfterChange = [&](TvrTabset*) { ++after; };
  tabs.addTab(QStringLiteral("a"));
  tabs.addTab(QStringLiteral("b"));
  tabs.SetTabIndex(1);
  tabs.SelectTab(0, nullptr);
  EXPECT_EQ(after, 3);  // the first tab, the code's change and the click

  TvrRadioGroup group;
  TStringList ids;
  ids.Add(u"a");
  group.SetItemsIDs(ids);
  ids.Add(u"b");  // the group holds its own copy
  EXPECT_EQ(group.ItemsIDs().Count(), 1);
}

}  // namespace
}  // namespace hv
