// One figure of the economy per day of the running week and per closed week.
//
// The owners write today's value into the slot of its day of the week during the daily
// step; EndDay closes the day and, on the seventh day, rolls the week into the history.
// In sum mode a week's value is the sum of its seven slots (a flow); otherwise the value
// of its last day (a level).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/model/base/day_counter.h"

class CZVChunkNode;

class CZVDailySeries {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kDaysPerWeek = ::kDaysPerWeek;  // one slot a day

  CZVDailySeries();

  int Init(bool sumMode);
  int GetValue(bool today) const;
  void ClearSlots();
  int EndDay();
  int GetWeek(int weekNumber) const;
  int GetLastWeek() const;

  // Today's slot, for the owners to write or add to.
  int& TodaySlot();
  const std::array<int, kDaysPerWeek>& GetSlots() const { return m_slots; }
  const std::vector<int>& GetHistory() const { return m_history; }
  bool IsSumMode() const { return m_sumMode; }
  int GetFirstWeek() const { return m_firstWeek; }
  int GetLastValue() const { return m_lastValue; }

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 for a newer version or a node whose slots are not a full week (nothing changes).
  int LoadFromNode(const CZVChunkNode* node);

 private:
  int Day() const { return *m_day; }
  int Weekday() const;
  void MakeRoomForAWeek();

  int* m_day;
  // Held in place: every facility writes and rolls its slots each day.
  std::array<int, kDaysPerWeek> m_slots{};
  std::vector<int> m_history;
  bool m_sumMode = false;
  int m_firstWeek = 1;
  int m_lastValue = 0;
};
