#include "game/model/economy/daily_series.h"

#include <algorithm>
#include <cstdint>

#include "game/model/base/day_counter.h"
#include "game/model/files/chunk_node.h"

CZVDailySeries::CZVDailySeries() : m_day(GetDayCounter()) {}

int CZVDailySeries::Init(bool sumMode) {
  m_day = GetDayCounter();
  m_history.clear();
  m_slots.fill(0);
  m_lastValue = 0;
  m_sumMode = sumMode;
  m_firstWeek = WeekOfDay(Day());
  return 0;
}

int CZVDailySeries::Weekday() const {
  // A day counter read from a damaged save may be negative; the slot index must still
  // name one of the seven slots.
  int w = DayOfWeek(Day());
  return w < 0 ? w + kDaysPerWeek : w;
}

int& CZVDailySeries::TodaySlot() { return m_slots[size_t(Weekday())]; }

int CZVDailySeries::GetValue(bool today) const {
  if (m_sumMode) {
    // Slot values wrap like the 32-bit amounts they are.
    uint32_t sum = 0;
    for (int v : m_slots) sum += uint32_t(v);
    return int(sum);
  }
  const int w = Weekday();
  if (today) return m_slots[size_t(w)];
  if (w == 0) return m_history.empty() ? 0 : m_history.back();
  return m_slots[size_t(w - 1)];
}

void CZVDailySeries::ClearSlots() { m_slots.fill(0); }

// A facility keeps several series and a big game thousands of facilities, all begun (or
// loaded) together: grown by plain doubling, every history would outgrow its room on the
// same day, and that week's close would reallocate them all at once. Each history grows
// instead from a first room of 16 to 47 weeks to two to three times its size, both drawn
// from its address, so that the reallocation weeks of the histories drift apart and
// every week's close reallocates few of them.
void CZVDailySeries::MakeRoomForAWeek() {
  const size_t size = m_history.size();
  if (size < m_history.capacity()) return;
  const uint64_t mix = uint64_t(reinterpret_cast<uintptr_t>(this)) * 0x9E3779B97F4A7C15ull;
  m_history.reserve(size < 16 ? 16 + size_t(mix >> 59) : 2 * size + size_t(mix >> 16) % size);
}

int CZVDailySeries::EndDay() {
  m_lastValue = m_slots[size_t(Weekday())];
  if (Weekday() == kDaysPerWeek - 1) {
    MakeRoomForAWeek();
    m_history.push_back(GetValue(true));
    ClearSlots();
  }
  return 0;
}

int CZVDailySeries::GetWeek(int weekNumber) const {
  const int64_t i = int64_t(weekNumber) - m_firstWeek;
  if (i < 0 || i > int64_t(m_history.size())) return 0;
  if (i == int64_t(m_history.size())) return GetValue(false);
  return m_history[size_t(i)];
}

int CZVDailySeries::GetLastWeek() const {
  if (m_history.empty()) return 0;
  if (m_history.size() == 1) return m_history[0];
  return m_history[m_history.size() - 2];
}

std::unique_ptr<CZVChunkNode> CZVDailySeries::SaveToNode() const {
  const int length = 21 + 4 * int(m_slots.size() + m_history.size());
  auto node = std::make_unique<CZVChunkNode>(length);
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteByte(&cursor, m_sumMode ? 1 : 0);
  node->WriteInt(&cursor, m_firstWeek);
  node->WriteInt(&cursor, m_lastValue);
  WriteIntVectorToNode(&cursor, node.get(), std::vector<int>(m_slots.begin(), m_slots.end()));
  WriteIntVectorToNode(&cursor, node.get(), m_history);
  return node;
}

int CZVDailySeries::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;

  uint8_t sumMode = m_sumMode ? 1 : 0;
  int32_t firstWeek = m_firstWeek;
  int32_t lastValue = m_lastValue;
  std::vector<int> slots, history;
  node->ReadByte(&cursor, &sumMode);
  node->ReadInt(&cursor, &firstWeek);
  node->ReadInt(&cursor, &lastValue);
  if (ReadIntVectorFromNode(node, &slots, &cursor) != 0) return -1;
  if (ReadIntVectorFromNode(node, &history, &cursor) != 0) return -1;
  // Today's slot is indexed by weekday: anything but a full week cannot be used.
  if (slots.size() != size_t(kDaysPerWeek)) return -1;

  m_sumMode = sumMode != 0;
  m_firstWeek = firstWeek;
  m_lastValue = lastValue;
  std::copy(slots.begin(), slots.end(), m_slots.begin());
  m_history.swap(history);
  MakeRoomForAWeek();
  m_day = GetDayCounter();
  return 0;
}
