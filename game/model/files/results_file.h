// The best result reached on each map, kept in "result.zvr" in the program's folder.
//
//   0    4        magic "zvr" with its terminating zero
//   4    256      identification string "result data for zelvaran", zero-padded
//   260  4        version, exactly 10000
//   264  4        number of records n
//   268  n x 144  records: map title (128, zero-terminated), -1 (4), best result (4: 1
//                 victory, 2 perfect victory), date code week x 10 + weekday (4),
//                 casualties (4)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CZVResultFile {
 public:
  static constexpr int kHeaderSize = 268;
  static constexpr int kRecordSize = 144;
  static constexpr int kTitleSize = 128;
  static constexpr int kVersion = 10000;

  struct Record {
    char title[kTitleSize];
    int32_t reserved;  // always -1
    int32_t result;
    int32_t dateCode;
    int32_t casualties;
  };

  CZVResultFile();
  ~CZVResultFile();

  // Deletes every record and sets the default header.
  void Reset();
  // Remembers the path (also on failure, so that a later save creates the file there)
  // and reads the file. -1 (contents kept) for a missing file, one that is there but
  // cannot be read, one of 0 bytes, or a refused header. Only the complete records inside
  // the file whose result (1 or 2), date code (a week from 1 and a weekday 1-7, no later
  // than the last day a game reaches) and casualties (0..the most a map can lose) are in
  // range are read, a title that does not end inside its field cut. A file not read as it
  // was written (there but unreadable, of 0 bytes, refused, cut short, longer than its
  // count, a record out of range or a title cut) is reported with the records it gave,
  // GetProblem saying why, and kept aside by the next save (keep_aside.h) instead of
  // being overwritten.
  int Load(const std::string& path);
  // The same over a file image; no path is remembered. After a 0, GetDroppedCount
  // tells how many records (or pieces of one) could not be taken.
  int LoadFromMemory(const uint8_t* data, size_t size);
  int GetDroppedCount() const { return m_dropped; }
  // True when a record with these values could have been written by the game.
  static bool IsRecordInRange(int result, int dateCode, int casualties);
  // Writes the header and the occupied records to the remembered path, through a
  // temporary file, the file Load did not read as written first moved aside (GetKeptAs
  // says where). -1 without a path, when that file could not be moved (nothing written;
  // the next save tries again) or when the write fails (the old file intact).
  int Save();
  // The file image Save writes.
  void Serialize(std::vector<uint8_t>* out) const;

  int FindRecord(const char* title) const;
  int GetResult(int index) const;
  int GetDateCode(int index) const;
  int GetCasualties(int index) const;
  int AddResult(const char* title, int result, int dateCode, int casualties);
  int GetCount() const;
  void Clear();
  int FindFreeSlot();

  const std::string& GetPath() const { return m_path; }
  void SetPath(const std::string& path) { m_path = path; }
  bool IsMoveAsidePending() const { return m_moveAside; }
  // Why the last Load did not read the file as it was written (empty when it did, or
  // found no file).
  const std::string& GetProblem() const { return m_problem; }
  // Whether the file the last Load found had no byte at all.
  bool WasFileEmpty() const { return m_emptyFile; }
  // Where a save since the last Load moved the file it did not read as written; empty
  // while it is where it was.
  const std::string& GetKeptAs() const { return m_keptAs; }

 private:
  const Record* At(int index) const;

  std::array<uint8_t, kHeaderSize> m_header;
  std::vector<std::unique_ptr<Record>> m_slots;
  std::string m_path;
  bool m_moveAside = false;
  bool m_emptyFile = false;
  std::string m_keptAs;
  int m_dropped = 0;
  int m_cutTitles = 0;
  std::string m_problem;
};
