#include "app/timesheet_clock_starts.h"

#include "app/page_host.h"
#include "app/timesheet_core.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Sheet A keeps a start from before its save and one from after it. The file holds only the first;
// a sheet that reads the file takes it, writes it on under another name, and the old name given up
// loses it. A sheet written without running rows leaves its file none; one written again after its
// clock was stopped and started leaves its file the new start.
TEST(TimeSheetClockStarts, AStartStaysWithEveryFileThatHoldsItsRunningRow) {
  TTimeSheetClockStarts kept;
  TFakePageHost host;
  TTimeSheetCore a{host}, b{host}, c{host};
  const Int64 saved = 1000, unsaved = 2000;
  kept.Keep(a, saved, 3600);
  kept.SheetWritten(a, u"p/a.gtx");
  kept.Keep(a, unsaved, 7200);
  kept.SheetClosed(a);
  EXPECT_FALSE(kept.HoldsAny(a));

  kept.SheetRead(b, u"p/a.gtx");
  EXPECT_EQ(kept.OffsetOf(b, saved), 3600);
  EXPECT_EQ(kept.OffsetOf(b, unsaved), std::nullopt);
  kept.SheetWritten(b, u"p/c.gtx");
  kept.FileGone(u"p/a.gtx");
  for (const char16_t* file : {u"p/a.gtx", u"p/c.gtx"}) {
    kept.SheetRead(c, file);
    EXPECT_EQ(kept.OffsetOf(c, saved),
              String(file) == u"p/c.gtx" ? std::optional<Integer>(3600) : std::nullopt);
  }

  kept.KeepOnly(b, {});
  kept.SheetWritten(b, u"p/c.gtx");
  kept.SheetRead(c, u"p/c.gtx");
  EXPECT_FALSE(kept.HoldsAny(c));

  // Stopped, started again and written once more, the file holds the second start, not the first.
  TTimeSheetCore d{host};
  kept.Keep(d, saved, 3600);
  kept.SheetWritten(d, u"p/d.gtx");
  kept.Forget(d, saved);
  kept.Keep(d, unsaved, 3600);
  kept.SheetWritten(d, u"p/d.gtx");
  kept.SheetRead(c, u"p/d.gtx");
  EXPECT_EQ(kept.OffsetOf(c, unsaved), 3600);
  EXPECT_EQ(kept.OffsetOf(c, saved), std::nullopt);
}

}  // namespace
}  // namespace hv
