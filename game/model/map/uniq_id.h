// The register of node ids in use: one flag for each id 0 to 57599.
#pragma once

#include <bitset>

class CUniqID {
 public:
  static constexpr int kMaxIds = 57600;

  virtual ~CUniqID() = default;

  // Seeds the C runtime's generator with the current time when the flag is non-zero,
  // then returns its next value.
  virtual int Random(int seedFlag);

  // Marks the id as in use: 0, or -1 when it is out of range or already in use.
  int Use(int id);
  bool IsInUse(int id) const;
  // Clears the id's flag: 0, or -1 when it was not in use (or is out of range).
  int Release(int id);

 private:
  std::bitset<kMaxIds> m_used;
};
