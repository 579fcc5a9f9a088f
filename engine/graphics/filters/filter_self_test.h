// The start-up self-test of the image filters: an 8 x 8 drawable image inverted in place
// through the shader path and read back. It tells whether a pass may read and write the
// same texture, which decides whether filters may draw straight into their images.
#pragma once

// Runs the test and returns 1 when every channel of the four test pixels came back
// inverted (the source, as the image stores it, plus the read-back in 254..256), else 0.
// Logs the result. The filters-usable flag is 1 only during the test's own filter call.
int RunFilterSelfTest();

// The graphics start leaves the test for later: no filter is drawn on the first screen,
// and the test's read-back waits for the device. ScheduleFilterSelfTest marks it due and
// the filters unusable until it has run; RunScheduledFilterSelfTest runs a due test
// (once) and returns the filters-usable flag. The graphics system runs it after the
// first presented frame; a filter, or the question below, asked earlier runs it first.
void ScheduleFilterSelfTest();
int RunScheduledFilterSelfTest();

// 1 when the start-up self-test found that a filter pass may draw into the texture it
// reads; 0 on the software path. Runs the test first when it is still due.
int AreImageFiltersUsable();
