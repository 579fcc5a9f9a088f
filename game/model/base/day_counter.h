// The game's day counter: one int for the whole process, 0 at program start. Day 0 is
// the first day; week = day / 7 + 1, weekday = day % 7 + 1.
#pragma once

int* GetDayCounter();
