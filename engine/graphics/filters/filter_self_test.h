// The start-up self-test of the image filters: an 8 x 8 drawable image inverted in place
// through the shader path and read back. It tells whether a pass may read and write the
// same texture, which decides whether filters may draw straight into their images.
#pragma once

// Runs the test and returns 1 when every channel of the four test pixels came back
// inverted (the source, as the image stores it, plus the read-back in 254..256), else 0.
// Logs the result. The filters-usable flag is 1 only during the test's own filter call.
int RunFilterSelfTest();

// The graphics start leaves the test for later: no filter is drawn on the first screen,
// and under Wine the test (a shader built, two read-backs) held the first frame back by
// about 0.3 s, in a game that may never filter. ScheduleFilterSelfTest marks it due and
// the filters unusable until it has run; RunScheduledFilterSelfTest runs a due test
// (once) and returns the filters-usable flag. The first filter, or the question below,
// runs it.
void ScheduleFilterSelfTest();
int RunScheduledFilterSelfTest();

// 1 when the start-up self-test found that a filter pass may draw into the texture it
// reads; 0 on the software path. Runs the test first when it is still due.
int AreImageFiltersUsable();
