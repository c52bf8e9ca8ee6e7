#pragma once
// A project with a data folder of time-sheet files for the overview, chart and billing tests: a
// fake host whose project lies in a scratch folder, fake message boxes and file dialogs, and
// sheet files written through the sheet's own file format.

#include "app/page_host.h"
#include "app/timesheet_calc.h"
#include "app/timesheet_core.h"
#include "app/timesheet_file.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace hv::test {

class OverviewFixture : public ::testing::Test {
 protected:
  OverviewFixture() {
    host.ProjectOptions().SetProjectPathName(dir / u"proj.hvp");
    std::filesystem::create_directory(ToPath(dir / u"proj"));
  }

  String DataPath(const String& AName) const { return dir / (u"proj/" + AName); }

  // A sheet file with one period per entry of AHours on consecutive days from 2026-01-05 01:00,
  // each under ATask.
  void WriteSheet(const String& AName, std::vector<double> AHours, const String& ATask = u"Work") {
    TTimeSheetCore sheet(host);
    TvrStringGrid& g = sheet.Grid();
    g.SetRowCount(1 + std::max<Integer>(1, Integer(AHours.size())));
    for (size_t i = 0; i < AHours.size(); ++i) {
      const TDateTime start = EncodeDateTime(2026, 1, Word(5 + i), 1, 0, 0, 0);
      const Integer r = Integer(i) + 1;
      g.SetCells(sheet.F_WS_Col_Start, r, TimeSheet_DateTimeText(start));
      g.SetCells(sheet.F_WS_Col_End, r, TimeSheet_DateTimeText(start + AHours[i] / 24));
      g.SetCells(sheet.F_WS_Col_Task, r, ATask);
    }
    ASSERT_TRUE(GtxSaveFile(sheet, DataPath(AName)));
  }
  // A sheet file whose rows hold the start and end texts as typed, each under "Work" (a row whose
  // texts are both empty stays empty).
  void WriteTyped(const String& AName, const std::vector<std::pair<String, String>>& ARows) {
    TTimeSheetCore sheet(host);
    TvrStringGrid& g = sheet.Grid();
    g.SetRowCount(1 + Integer(ARows.size()));
    for (size_t i = 0; i < ARows.size(); ++i) {
      const Integer r = Integer(i) + 1;
      g.SetCells(sheet.F_WS_Col_Start, r, ARows[i].first);
      g.SetCells(sheet.F_WS_Col_End, r, ARows[i].second);
      if (!ARows[i].first.empty() || !ARows[i].second.empty()) g.SetCells(sheet.F_WS_Col_Task, r, u"Work");
    }
    ASSERT_TRUE(GtxSaveFile(sheet, DataPath(AName)));
  }
  // A file of the sheet's extension that holds no sheet.
  void WriteDamaged(const String& AName) { ScratchDir::Write(DataPath(AName), "not a sheet at all"); }

  ScratchDir dir;
  TFakePageHost host;
  TFakeMessageBoxScope boxes;
  TFakeFileDialogScope dialogs;
};

}  // namespace hv::test
