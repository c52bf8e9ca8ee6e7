#pragma once
// The commands that stamp and rewrite periods of a time sheet: the clock, merging a day's
// periods into the project's mergeable time frames, and repeating comments into empty ones.
//
// A running period is a row with a start and no end; the clock keeps no row of its own, only,
// while the program runs, the moment each start it wrote was read, for the running row that holds
// that start (TTimeSheetClockStarts). Which row a stamp goes to depends on whether the program's
// window is minimised (asked of the page host): a visible window starts on the selected row when
// it is free but always stops the last running row; a minimised one (the tray) always starts a
// new row after the last one but stops the selected row when it is running.

namespace hv {

class TTimeSheetCore;

// Stamps the current date and date-time into the date and start cells of the chosen row and
// selects it.
void StartClock(TTimeSheetCore& ASheet);
// Ends the chosen running row at its start plus the time that really passed (from the moment
// kept for a start this run of the program wrote, else from the start's cell), cuts the period at
// midnight and selects its last part; when the clocks went forward or back while it ran (so that
// the end is not what they read now), says so. Nothing happens without a running row; an invalid
// start is reported and selected instead. A period over more than a week of days is cut only when the
// user says so; otherwise the clock runs on with the row's end cell selected.
void StopClock(TTimeSheetCore& ASheet);
// Rewrites each day's periods into the mergeable frames of its weekday, packed from the first
// frame on, each new row carrying the day's distinct comments (its height following them) and
// the day's task when all its periods share one. Before days of different tasks are merged into
// rows without a task the user is asked, the tasks dropped named; No leaves the sheet as it was.
// A day that does not fit (no frames, or more work than they hold) stays as it is; such days are
// named in one message. Without any mergeable frame at all nothing happens but a message that
// says where to mark frames mergeable.
void MergeEntries(TTimeSheetCore& ASheet);
// Fills each empty comment with the nearest comment above it; empty rows are passed over.
void FillComments(TTimeSheetCore& ASheet);

}  // namespace hv
