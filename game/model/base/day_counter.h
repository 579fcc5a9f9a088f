// The game's day counter: one int for the whole process, 0 at program start. Day 0 is
// the first day of week 1; a week has seven days.
#pragma once

int* GetDayCounter();

constexpr int kDaysPerWeek = 7;

// The last day a game may reach: some 3.8 million years of play, far beyond any real
// game, and low enough that every figure derived from a day (the week, the results
// file's date code) still fits an int. A save dated later is refused, and the daily
// step does not go past it.
constexpr int kMaxDay = 200000000 * kDaysPerWeek - 1;

// The week (from 1) that holds a day.
constexpr int WeekOfDay(int day) { return day / kDaysPerWeek + 1; }

// The place of a day in its week, 0-6 (a negative day gives 0 to -6).
constexpr int DayOfWeek(int day) { return day % kDaysPerWeek; }

// The last day of a week (from 1).
constexpr int LastDayOfWeek(int week) { return week * kDaysPerWeek - 1; }

// True on the day that closes its week.
constexpr bool IsLastDayOfWeek(int day) { return DayOfWeek(day) == kDaysPerWeek - 1; }

// A day as the results file dates it: week x 10 + weekday (1-7).
constexpr int WeekDateCode(int day) { return WeekOfDay(day) * 10 + DayOfWeek(day) + 1; }
