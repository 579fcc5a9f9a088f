// What a folder listing reports about one entry.
//
// LocalDateFromFileTime belongs to the plain file layer (win_file.h), which fills the
// listings: win32/win_file_find_win32.cpp and posix/win_file_posix.cpp.
#pragma once

#include <cstdint>

// A date and time of day in local time, each field widened to int.
struct LocalDateTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};

constexpr int kFindNameSize = 260;

struct FileFindData {
  char name[kFindNameSize];  // the entry's name as stored, always terminated
  int directory;             // 1 for a folder, else 0
  uint64_t size;             // bytes
  LocalDateTime creationTime;
  LocalDateTime lastWriteTime;
};

// A FILETIME value (100 ns units since 1601, UTC) as local date and time.
void LocalDateFromFileTime(uint64_t fileTime, LocalDateTime* out);
