// The vertical-blank interval, measured through DirectDraw at device set-up, and the
// wait for the next vertical blank that present uses.
#pragma once

#include <cstdint>

// Waits for the start of a vertical blank, then times up to 60 more: once 10 intervals
// in a row each differ from the one before by less than a millisecond, their mean is
// the interval. Sleeps 5 ms between blanks. Ends with one WaitVerticalSync. Without a
// DirectDraw object the interval stays unmeasured.
void MeasureVSyncInterval();
// Microseconds between vertical blanks; -1 until measured.
int64_t GetVSyncInterval();

// Waits for the next vertical blank unless the last one was too recent: the threshold
// is the interval less 3 ms (4 ms while unmeasured); before it has passed since the
// last blank the thread sleeps in 1 ms steps. Nothing without a DirectDraw object.
void WaitVerticalSync();

// 1 unless waiting for the vertical blank is switched off.
int IsVSyncWaitEnabled();
// 0 switches the wait off. Before the library has started the setting is also kept as
// the start-up value. 0.
int EnableVSyncWait(int enable);
