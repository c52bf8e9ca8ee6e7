#include "gui/controls/CvrTimeEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace hv {
namespace {

// Keys typed from a section of 12:34:56 on: the time they give.
TEST(TimeEntry, DigitsAndSeparatorsFillTheSectionsFromTheFirstOneOn) {
  const struct {
    int First;
    const char* Keys;
    int H, M, S;
  } cases[] = {
      {0, "9:00", 9, 0, 0},
      {0, "0900", 9, 0, 0},
      {0, "08:15:00", 8, 15, 0},
      {0, "081530", 8, 15, 30},
      {0, "9", 9, 0, 0},
      {0, "1:5:3", 1, 5, 3},
      {0, "245", 2, 45, 0},
      {0, "23.59.59", 23, 59, 59},
      {0, "0815301", 8, 15, 30},
      {0, "7:30", 7, 30, 0},
      {1, "30", 12, 30, 0},
      {1, "7", 12, 7, 0},
      {2, "5", 12, 34, 5},
      {2, "59", 12, 34, 59},
      {0, "2", 2, 0, 0},
      {0, "23", 23, 0, 0},
      // Going on beyond the section begun in: a whole time, taken from the hours.
      {1, "9:00", 9, 0, 0},
      {1, "0900", 9, 0, 0},
      {1, "08:15:00", 8, 15, 0},
      {2, "2000", 20, 0, 0},
      {2, "081530", 8, 15, 30},
      {1, "5:", 5, 0, 0},
      {1, "930", 9, 30, 0},
      // What was typed into the section begun in is no hour: it stays there and goes on from it.
      {1, "30:15", 12, 30, 15},
      {1, "3015", 12, 30, 15},
      {1, "45:3", 12, 45, 3},
      {2, "45", 12, 34, 45},
      {2, "453", 12, 34, 45},
      {1, "24:00", 12, 24, 0},
      // A time typed after a whole one: taken from the hours once it goes beyond the seconds.
      {0, "07158:00", 8, 0, 0},
      {0, "07150800", 8, 0, 0},
      {0, "0715800", 8, 0, 0},
      {0, "7:15930", 9, 30, 0},
      {0, "0715:08:00", 8, 0, 0},
      {2, "20000715", 7, 15, 0},
      {0, "07158", 7, 15, 8},
      {0, "071530:8", 7, 15, 30},
      // A stray key after whole seconds that could be an hour: no new time until it is one.
      {0, "0800001", 8, 0, 0},
      {0, "0815201", 8, 15, 20},
      {0, "0815207", 8, 15, 20},
      {0, "08152007", 20, 7, 0},
      {0, "08000010", 0, 10, 0},
      {0, "081520:30", 20, 30, 0},
      {2, "201", 12, 34, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from section " << c.First << ": " << c.Keys);
    TvrTimeEntry e;
    e.Begin(12, 34, 56, c.First);
    for (const char* k = c.Keys; *k; ++k) {
      if (*k >= '0' && *k <= '9')
        e.TypeDigit(*k - '0');
      else
        e.TypeSeparator();
    }
    EXPECT_EQ(e.Hours(), c.H);
    EXPECT_EQ(e.Minutes(), c.M);
    EXPECT_EQ(e.Seconds(), c.S);
  }
  TvrTimeEntry idle;
  EXPECT_FALSE(idle.TypeDigit(1));
}

// The field as a person uses it: a click, Tab or Ctrl+A, then a time typed as it is written.
class TimeEditTest : public ::testing::Test {
 protected:
  TimeEditTest() {
    auto* layout = new QHBoxLayout(&window);
    before = new QLineEdit(&window);
    field = new TvrTimeEdit(&window);
    layout->addWidget(before);
    layout->addWidget(field);
    // Room beside the time, as the options dialog gives it.
    field->setMinimumWidth(240);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
  }
  QLineEdit* Text() { return field->findChild<QLineEdit*>(); }
  // A click between the two digits of a section (0 hours, 1 minutes, 2 seconds) of "HH:mm:ss".
  void ClickSection(int ASection) {
    QLineEdit* edit = Text();
    // Where the line edit puts a caret between the digits; the click moves the caret anyway.
    edit->setCursorPosition(3 * ASection + 1);
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(caret.center().x(), edit->height() / 2));
  }

  QWidget window;
  QLineEdit* before;
  TvrTimeEdit* field;
};

TEST_F(TimeEditTest, ATimeIsTakenAsTypedAfterAClickTabOrSelectingAll) {
  enum class How { Click, ClickMinutes, ClickBeside, Tab, SelectAll };
  const struct {
    How Way;
    const char* Keys;
    QTime Expected;
  } cases[] = {
      {How::Click, "9:00", QTime(9, 0)},
      {How::Click, "0900", QTime(9, 0)},
      {How::Click, "08:15:00", QTime(8, 15)},
      {How::Click, "081530", QTime(8, 15, 30)},
      {How::ClickMinutes, "9:00", QTime(9, 0)},
      {How::ClickMinutes, "0900", QTime(9, 0)},
      {How::ClickMinutes, "30:15", QTime(12, 30, 15)},
      {How::ClickBeside, "9", QTime(9, 0)},
      {How::ClickBeside, "2000", QTime(20, 0)},
      {How::Tab, "9:00", QTime(9, 0)},
      {How::Tab, "0900", QTime(9, 0)},
      {How::Tab, "08:15:00", QTime(8, 15)},
      {How::Tab, "081530", QTime(8, 15, 30)},
      {How::SelectAll, "9:00", QTime(9, 0)},
      {How::SelectAll, "0900", QTime(9, 0)},
      {How::SelectAll, "08:15:00", QTime(8, 15)},
      {How::SelectAll, "081530", QTime(8, 15, 30)},
      // A time typed over one just typed starts again from the hours.
      {How::Click, "07158:00", QTime(8, 0)},
      {How::Tab, "07150800", QTime(8, 0)},
      // A stray seventh key leaves the whole time as it was.
      {How::Click, "0800001", QTime(8, 0)},
      {How::SelectAll, "0815201", QTime(8, 15, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Way) << ": " << c.Keys);
    field->setTime(QTime(12, 34, 56));
    // The field last had its seconds selected.
    field->setSelectedSection(QDateTimeEdit::SecondSection);
    before->setFocus();
    switch (c.Way) {
      case How::Click:
        ClickSection(0);
        break;
      case How::ClickMinutes:
        ClickSection(1);
        break;
      case How::ClickBeside:
        QTest::mouseClick(Text(), Qt::LeftButton, {}, QPoint(Text()->width() - 30, Text()->height() / 2));
        break;
      case How::Tab:
        QTest::keyClick(before, Qt::Key_Tab);
        break;
      case How::SelectAll:
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    }
    ASSERT_TRUE(field->hasFocus());
    // As a keyboard types them: the ":" with Shift pressed and let go around it.
    for (const char* k = c.Keys; *k; ++k) {
      if (*k != ':') {
        QTest::keyClick(field, *k);
        continue;
      }
      QTest::keyPress(field, Qt::Key_Shift);
      QTest::keyClick(field, Qt::Key_Colon, Qt::ShiftModifier);
      QTest::keyRelease(field, Qt::Key_Shift);
    }
    EXPECT_EQ(field->time(), c.Expected);
  }

  // A click selects the section it lands in: the minutes typed there keep the hours.
  field->setTime(QTime(12, 34, 56));
  before->setFocus();
  ClickSection(1);
  EXPECT_EQ(field->currentSection(), QDateTimeEdit::MinuteSection);
  EXPECT_EQ(Text()->selectedText(), QStringLiteral("34"));
  QTest::keyClicks(field, QStringLiteral("30"));
  EXPECT_EQ(field->time(), QTime(12, 30));
  // The arrows step the selected section as before.
  ClickSection(0);
  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_EQ(field->time(), QTime(13, 30));
}

}  // namespace
}  // namespace hv
