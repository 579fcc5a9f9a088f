#include "game/model/files/results_file.h"

#include <cstring>

#include "game/model/base/atomic_file.h"
#include "game/model/base/day_counter.h"
#include "game/model/base/keep_aside.h"
#include "game/model/base/le_bytes.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/os_seam.h"
#include "game/model/files/file_fields.h"
#include "game/model/files/map_file.h"

namespace {

const ZVFileSignature kResultsSignature = {"zvr", "result data for zelvaran"};
constexpr int kResultsVersionOffset = 260;
constexpr int kCountOffset = 264;

bool HeaderPasses(const uint8_t* h) {
  if (CompareFileSignature(h, kResultsSignature) != 0) return false;
  return LoadLEInt32(h + kResultsVersionOffset) == CZVResultFile::kVersion;
}

}  // namespace

CZVResultFile::CZVResultFile() { Reset(); }

CZVResultFile::~CZVResultFile() = default;

void CZVResultFile::Reset() {
  Clear();
  m_header.fill(0);
  WriteFileSignature(m_header.data(), kResultsSignature);
  StoreLE32(m_header.data() + kResultsVersionOffset, uint32_t(kVersion));
}

void CZVResultFile::Clear() {
  m_slots.clear();
  m_dropped = 0;
  m_cutTitles = 0;
}

int CZVResultFile::Load(const std::string& path) {
  m_path = path;
  m_moveAside = false;
  m_emptyFile = false;
  m_keptAs.clear();
  m_problem.clear();
  std::string bytes;
  int result = 0;
  if (ReadWholeFile(path, bytes) != 0) {
    if (!OsPathExists(path)) return -1;
    // It is there, but the system would not give its bytes: a save must not take its place.
    m_problem = "ファイルはありますが、読み込めません";
    result = -1;
  } else if (bytes.empty()) {
    // Nothing to read, but not the game's own: a file it writes always has its header.
    m_emptyFile = true;
    m_problem = "ファイルが空です (0 バイト)";
    result = -1;
  } else if (LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) {
    m_problem = "成績ファイルではありません";
    result = -1;
  } else if (m_dropped > 0) {
    // The readable records stay; the file as it was is kept aside by the next save.
    m_problem = "成績ファイルが壊れています（読めない記録 " + std::to_string(m_dropped) + " 件）";
  } else if (m_cutTitles > 0) {
    // Their records are read with the title cut; the file as it was is kept all the same.
    m_problem = "地図の名前が終わらない記録が " + std::to_string(m_cutTitles) + " 件あります";
  } else {
    return 0;
  }
  m_moveAside = true;
  // Where the file is kept is told when it is moved (Save), or why it could not be.
  if (result == 0 && GetCount() > 0)
    ReportModelMessage("%s: %s（読めた記録 %d 件を使います）", path.c_str(), m_problem.c_str(), GetCount());
  else
    ReportModelMessage("%s: %s（読めた記録はありません）", path.c_str(), m_problem.c_str());
  return result;
}

int CZVResultFile::LoadFromMemory(const uint8_t* data, size_t size) {
  if (!data || size < size_t(kHeaderSize) || !HeaderPasses(data)) return -1;
  const int32_t stated = LoadLEInt32(data + kCountOffset);
  if (stated < 0) return -1;
  // A count beyond the file is a file cut short: the complete records are kept.
  const size_t available = (size - kHeaderSize) / kRecordSize;
  const size_t count = size_t(stated) < available ? size_t(stated) : available;
  // Whatever the count and the file's length do not account for is lost on the next
  // save unless the file is kept: a cut record, records past the count, a count past
  // the file.
  int dropped = 0;
  if (size - kHeaderSize != size_t(stated) * kRecordSize) {
    const size_t described = size_t(stated) > count ? size_t(stated) - count : 0;
    dropped = described > 0 ? int(described < 1000000 ? described : 1000000) : 1;
  }

  Reset();
  int cutTitles = 0;
  std::memcpy(m_header.data(), data, kHeaderSize);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + kHeaderSize + i * kRecordSize;
    auto record = std::make_unique<Record>();
    std::memcpy(record->title, p, kTitleSize);
    // A title must end inside its field; one that does not is read cut, and written so.
    if (record->title[kTitleSize - 1] != 0) ++cutTitles;
    record->title[kTitleSize - 1] = 0;
    record->reserved = LoadLEInt32(p + 128);
    record->result = LoadLEInt32(p + 132);
    record->dateCode = LoadLEInt32(p + 136);
    record->casualties = LoadLEInt32(p + 140);
    if (!IsRecordInRange(record->result, record->dateCode, record->casualties)) {
      ++dropped;
      continue;
    }
    m_slots.push_back(std::move(record));
  }
  m_dropped = dropped;
  m_cutTitles = cutTitles;
  return 0;
}

bool CZVResultFile::IsRecordInRange(int result, int dateCode, int casualties) {
  if (result != 1 && result != 2) return false;
  const int weekday = dateCode % 10;
  if (dateCode < 11 || dateCode > WeekDateCode(kMaxDay) || weekday < 1 || weekday > kDaysPerWeek) return false;
  return casualties >= 0 && casualties <= CZVMapFile::kMaxTotalPopulation;
}

void CZVResultFile::Serialize(std::vector<uint8_t>* out) const {
  const int count = GetCount();
  out->assign(size_t(kHeaderSize) + size_t(count) * kRecordSize, 0);
  std::memcpy(out->data(), m_header.data(), kHeaderSize);
  StoreLE32(out->data() + kCountOffset, uint32_t(count));
  uint8_t* p = out->data() + kHeaderSize;
  for (const auto& slot : m_slots) {
    if (!slot) continue;
    std::memcpy(p, slot->title, kTitleSize);
    StoreLE32(p + 128, uint32_t(slot->reserved));
    StoreLE32(p + 132, uint32_t(slot->result));
    StoreLE32(p + 136, uint32_t(slot->dateCode));
    StoreLE32(p + 140, uint32_t(slot->casualties));
    p += kRecordSize;
  }
}

int CZVResultFile::Save() {
  if (m_path.empty()) return -1;
  if (m_moveAside) {
    // Keep what could not be read: the player may want it back.
    std::string keptAs;
    if (KeepFileAside(m_path, &keptAs) != 0) {
      ReportModelMessage("%s: 読めない成績ファイルを残せないため、書き込みません", m_path.c_str());
      return -1;
    }
    if (!keptAs.empty())
      ReportModelMessage("%s: 読めなかった成績ファイルを %s に移して残しました", m_path.c_str(), keptAs.c_str());
    m_keptAs = keptAs;
    m_moveAside = false;
  }
  std::vector<uint8_t> bytes;
  Serialize(&bytes);
  return WriteFileAtomically(m_path, bytes.data(), bytes.size());
}

const CZVResultFile::Record* CZVResultFile::At(int index) const {
  if (index < 0 || index >= int(m_slots.size())) return nullptr;
  return m_slots[size_t(index)].get();
}

int CZVResultFile::FindRecord(const char* title) const {
  if (!title) return -1;
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (m_slots[i] && std::strcmp(m_slots[i]->title, title) == 0) return int(i);
  return -1;
}

int CZVResultFile::GetResult(int index) const {
  const Record* r = At(index);
  return r ? r->result : -1;
}

int CZVResultFile::GetDateCode(int index) const {
  const Record* r = At(index);
  return r ? r->dateCode : -1;
}

int CZVResultFile::GetCasualties(int index) const {
  const Record* r = At(index);
  return r ? r->casualties : -1;
}

int CZVResultFile::GetCount() const {
  int n = 0;
  for (const auto& slot : m_slots) n += slot ? 1 : 0;
  return n;
}

int CZVResultFile::FindFreeSlot() {
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (!m_slots[i]) return int(i);
  m_slots.emplace_back();
  return int(m_slots.size()) - 1;
}

int CZVResultFile::AddResult(const char* title, int result, int dateCode, int casualties) {
  // Titles are kept cut to 127 bytes, and looked up that way.
  char key[kTitleSize] = {};
  if (title) std::memcpy(key, title, strnlen(title, kTitleSize - 1));
  int index = FindRecord(key);
  if (index < 0) {
    index = FindFreeSlot();
    auto record = std::make_unique<Record>();
    std::memcpy(record->title, key, kTitleSize);
    record->reserved = -1;
    record->result = -1;
    record->dateCode = 0;
    record->casualties = 0;
    m_slots[size_t(index)] = std::move(record);
  }
  Record& r = *m_slots[size_t(index)];
  const bool better = result > r.result || (result == r.result && dateCode < r.dateCode) ||
                      (result == r.result && dateCode >= r.dateCode && casualties < r.casualties);
  if (better) {
    r.result = result;
    r.dateCode = dateCode;
    r.casualties = casualties;
  }
  return 0;
}
