#pragma once
// A scratch time sheet for the calculation and clock tests: a fake host with its own project, a
// fake clock, fake message boxes, and the format settings put back afterwards.

#include "app/page_host.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_core.h"
#include "base/UvrSysDeclars.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace hv::test {

// 2026-01-05 is a Monday.
inline TDateTime Jan(Word day, Word h, Word n = 0, Word s = 0) {
  return EncodeDateTime(2026, 1, day, h, n, s, 0);
}

// A row as typed: 0 leaves a start or end empty.
struct PeriodRow {
  TDateTime Start = 0;
  TDateTime End = 0;
  String Task{};
  String Comment{};
};

class TimeSheetFixture : public ::testing::Test {
 protected:
  TimeSheetFixture() : FSavedSettings(LibFormatSettings()) {
    FPreviousClock = SetClock(std::make_unique<TFakeClock>(Jan(5, 12)));
  }
  ~TimeSheetFixture() override {
    SetClock(std::move(FPreviousClock));
    SetLibFormatSettings(FSavedSettings);
  }

  TFakeClock& Clock() const { return static_cast<TFakeClock&>(hv::Clock()); }
  TvrStringGrid& Grid() { return sheet.Grid(); }

  // Replaces the data rows; the changed mark is cleared, as after loading.
  void Rows(const std::vector<PeriodRow>& rows) {
    TvrStringGrid& g = Grid();
    g.SetRowCount(1 + Integer(rows.size()));
    for (Integer c = 0; c < g.ColCount(); ++c)
      for (Integer r = 1; r < g.RowCount(); ++r) g.SetCells(c, r, String());
    Integer r = 1;
    for (const PeriodRow& row : rows) {
      if (row.Start != 0) g.SetCells(sheet.F_WS_Col_Start, r, TimeSheet_DateTimeText(row.Start));
      if (row.End != 0) g.SetCells(sheet.F_WS_Col_End, r, TimeSheet_DateTimeText(row.End));
      g.SetCells(sheet.F_WS_Col_Task, r, row.Task);
      g.SetCells(sheet.F_WS_Col_Comment, r, row.Comment);
      ++r;
    }
    g.VRX_GridChanged = false;
  }

  // A column's texts over the data rows.
  std::vector<String> Col(Integer ACol) {
    std::vector<String> out;
    for (Integer r = Grid().FixedRows(); r < Grid().RowCount(); ++r) out.push_back(Grid().Cells(ACol, r));
    return out;
  }

  const std::vector<TMessageBox>& Shown() { return FBoxes.Fake().Shown(); }
  TSumTotals& SheetTotals() { return sheet.WS_SumTotalsSheet().GetSumTotalsBySheet(); }

  TFakeMessageBoxScope FBoxes;
  TFakePageHost host;
  TTimeSheetCore sheet{host};

 private:
  TFormatSettings FSavedSettings;
  std::unique_ptr<IClock> FPreviousClock;
};

}  // namespace hv::test
