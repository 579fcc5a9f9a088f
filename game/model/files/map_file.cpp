#include "game/model/files/map_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/model/base/le_bytes.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/file_fields.h"

namespace {

const ZVFileSignature kSignature = {"zvm", "zvm file for zelvaran"};
constexpr int kVersionOffset = 132;
constexpr int kTitleOffset = 136;
constexpr int kListPositionOffset = 264;
constexpr int kBodyLengthOffset = 268;
constexpr uint32_t kRefusedVersion = 10000;

constexpr int kWidthOffset = 0;
constexpr int kHeightOffset = 4;
constexpr int kNationCountOffset = 8;
constexpr int kLimitWeekOffset = 12;
constexpr int kTargetWeekOffset = 16;
constexpr int kTextsOffset = 20;
constexpr int kConditionIdOffset = 5140;
constexpr int kConditionPerfectOffset = 5204;
constexpr int kConditionValueOffset = 5268;
constexpr int kConditionExtraOffset = 5332;
constexpr int kEvilReleasedOffset = 5396;

constexpr int kColonyColumnOffset = 128;
constexpr int kColonyRowOffset = 132;
constexpr int kColonyPopulationOffset = 136;
constexpr int kColonyFlagsOffset = 140;
constexpr int kColonyLevelOffset = 144;

// The two fixed values of the body's keystream belong to the file format: maps written
// with other values do not read.
constexpr uint32_t kKeyStart = 0x2F6B1D93u;
constexpr uint32_t kKeyOffset = 0x9E3779B9u;

inline uint8_t KeyByte(uint32_t c) {
  const uint32_t a = c + kKeyOffset;
  const uint32_t b = a ^ (a << 11);
  const uint32_t x = b ^ (c >> 11);
  return uint8_t((x >> 8) ^ c ^ b);
}

}  // namespace

// --- records -------------------------------------------------------------------------

int CZVMapColony::GetColumn() const { return LoadLEInt32(bytes.data() + kColonyColumnOffset); }
int CZVMapColony::GetRow() const { return LoadLEInt32(bytes.data() + kColonyRowOffset); }
int CZVMapColony::GetPopulation() const { return LoadLEInt32(bytes.data() + kColonyPopulationOffset); }
int CZVMapColony::GetFlags() const { return LoadLEInt32(bytes.data() + kColonyFlagsOffset); }
int CZVMapColony::GetLevelValue() const { return LoadLEInt32(bytes.data() + kColonyLevelOffset); }

void CZVMapColony::SetName(const char* name) { StoreTextField(bytes.data(), kNameSize, name); }
void CZVMapColony::SetColumn(int v) { StoreLE32(bytes.data() + kColonyColumnOffset, uint32_t(v)); }
void CZVMapColony::SetRow(int v) { StoreLE32(bytes.data() + kColonyRowOffset, uint32_t(v)); }
void CZVMapColony::SetPopulation(int v) { StoreLE32(bytes.data() + kColonyPopulationOffset, uint32_t(v)); }
void CZVMapColony::SetFlags(int v) { StoreLE32(bytes.data() + kColonyFlagsOffset, uint32_t(v)); }
void CZVMapColony::SetLevelValue(int v) { StoreLE32(bytes.data() + kColonyLevelOffset, uint32_t(v)); }

void CZVMapNation::SetName(const char* name) { StoreTextField(bytes.data(), kNameSize, name); }

// --- the record ----------------------------------------------------------------------

CZVMapFile::CZVMapFile() { Reset(); }

CZVMapFile::~CZVMapFile() = default;

void CZVMapFile::Reset() {
  m_nations.clear();
  m_terrain.clear();
  m_transport.clear();
  m_nationGrid.clear();
  m_header.fill(0);
  m_fixed.fill(0);
  WriteFileSignature(m_header.data(), kSignature);
  StoreLE32(m_header.data() + kVersionOffset, uint32_t(kVersion));
}

bool CZVMapFile::CheckHeaderBytes(const uint8_t* header) { return HeaderProblem(header) == nullptr; }

const char* CZVMapFile::HeaderProblem(const uint8_t* header) {
  const int signature = CompareFileSignature(header, kSignature);
  if (signature == -1) return "地図ファイルではありません";
  if (signature == -2) return "識別文字列が違います";
  const int32_t version = LoadLEInt32(header + kVersionOffset);
  if (version == int32_t(kRefusedVersion) || version > kVersion) return "読めない版です";
  if (!IsTextFieldTerminated(header + kTitleOffset, kTitleSize)) return "題名が終わっていません";
  if (LoadLEInt32(header + kBodyLengthOffset) < 0) return "本体の長さが負です";
  return nullptr;
}

bool CZVMapFile::CheckHeader(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  uint8_t header[kHeaderSize];
  const size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return got == sizeof header && CheckHeaderBytes(header);
}

int CZVMapFile::Load(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    ReportModelMessage("%s: 地図ファイルを開けません", path);
    return -1;
  }
  uint8_t header[kHeaderSize];
  const char* problem = "ヘッダーが短すぎます";
  if (std::fread(header, 1, sizeof header, f) != sizeof header || (problem = HeaderProblem(header)) != nullptr) {
    std::fclose(f);
    ReportModelMessage("%s: 地図ファイルを読めません（%s）", path, problem);
    return -1;
  }
  // Read the body in pieces so that a body length larger than the file never becomes
  // an allocation of that size.
  const size_t length = size_t(LoadLEInt32(header + kBodyLengthOffset));
  std::vector<uint8_t> body;
  constexpr size_t kPiece = 1 << 16;
  while (body.size() < length) {
    const size_t want = std::min(kPiece, length - body.size());
    const size_t at = body.size();
    body.resize(at + want);
    const size_t got = std::fread(body.data() + at, 1, want, f);
    if (got != want) {
      std::fclose(f);
      ReportModelMessage("%s: 地図ファイルを読めません（本体がファイルの終わりを越えています）", path);
      return -1;
    }
  }
  std::fclose(f);

  Unscramble(body.size(), body.data());
  if ((problem = ParseBodyInto(body.data(), body.size())) != nullptr) {
    ReportModelMessage("%s: 地図ファイルを読めません（%s）", path, problem);
    return -1;
  }
  std::memcpy(m_header.data(), header, sizeof header);
  return 0;
}

int CZVMapFile::LoadFromMemory(const uint8_t* data, size_t size) {
  const char* problem = nullptr;
  if (data == nullptr || size < size_t(kHeaderSize)) {
    problem = "ヘッダーが短すぎます";
  } else if ((problem = HeaderProblem(data)) == nullptr) {
    const size_t length = size_t(LoadLEInt32(data + kBodyLengthOffset));
    if (length > size - kHeaderSize) {
      problem = "本体がファイルの終わりを越えています";
    } else {
      std::vector<uint8_t> body(data + kHeaderSize, data + kHeaderSize + length);
      Unscramble(body.size(), body.data());
      problem = ParseBodyInto(body.data(), body.size());
    }
  }
  if (problem) {
    ReportModelMessage("地図データを読めません（%s）", problem);
    return -1;
  }
  std::memcpy(m_header.data(), data, kHeaderSize);
  return 0;
}

void CZVMapFile::Unscramble(size_t length, uint8_t* bytes) {
  uint32_t c = kKeyStart;
  for (size_t i = 0; i < length; ++i, ++c) bytes[i] = uint8_t(bytes[i] - KeyByte(c));
}

void CZVMapFile::Scramble(size_t length, uint8_t* bytes) {
  uint32_t c = kKeyStart;
  for (size_t i = 0; i < length; ++i, ++c) bytes[i] = uint8_t(bytes[i] + KeyByte(c));
}

int CZVMapFile::ParseBody(const uint8_t* bytes, size_t length) {
  const char* problem = ParseBodyInto(bytes, length);
  if (!problem) return 0;
  ReportModelMessage("地図データの本体を読めません（%s）", problem);
  return -1;
}

const char* CZVMapFile::ParseBodyInto(const uint8_t* bytes, size_t length) {
  if (bytes == nullptr || length < size_t(kFixedSize)) return "本体が短すぎます";

  std::array<uint8_t, kFixedSize> fixed;
  std::memcpy(fixed.data(), bytes, kFixedSize);
  for (int i = 0; i < kTextCount; ++i) {
    if (!IsTextFieldTerminated(fixed.data() + kTextsOffset + i * kTextSize, kTextSize)) return "文章が終わっていません";
  }
  const int64_t width = LoadLEInt32(fixed.data() + kWidthOffset);
  const int64_t height = LoadLEInt32(fixed.data() + kHeightOffset);
  const int64_t nationCount = LoadLEInt32(fixed.data() + kNationCountOffset);
  if (width < 0 || height < 0 || width * height > kMaxTiles) return "地図の大きさが正しくありません";
  if (nationCount < 0) return "国の数が負です";

  size_t pos = kFixedSize;
  int64_t totalPopulation = 0;
  std::vector<CZVMapNation> nations;
  nations.reserve(std::min<size_t>(size_t(nationCount), (length - pos) / CZVMapNation::kSize));
  for (int64_t n = 0; n < nationCount; ++n) {
    if (length - pos < size_t(CZVMapNation::kSize)) return "国のデータが足りません";
    CZVMapNation nation;
    std::memcpy(nation.bytes.data(), bytes + pos, CZVMapNation::kSize);
    pos += CZVMapNation::kSize;
    if (!IsTextFieldTerminated(nation.bytes.data(), CZVMapNation::kNameSize)) return "国の名前が長すぎます";
    const int64_t colonies = LoadLEInt32(nation.bytes.data() + CZVMapNation::kColonyCountOffset);
    if (colonies < 0 || uint64_t(colonies) > (length - pos) / CZVMapColony::kSize)
      return "植民地の数が正しくありません";
    nation.colonies.resize(size_t(colonies));
    for (CZVMapColony& colony : nation.colonies) {
      std::memcpy(colony.bytes.data(), bytes + pos, CZVMapColony::kSize);
      pos += CZVMapColony::kSize;
      if (!IsTextFieldTerminated(colony.bytes.data(), CZVMapColony::kNameSize)) return "植民地の名前が長すぎます";
      if (colony.GetColumn() < 0 || colony.GetColumn() >= width || colony.GetRow() < 0 || colony.GetRow() >= height)
        return "植民地が地図の外にあります";
      if (colony.GetPopulation() < 0 || colony.GetPopulation() > kMaxColonyPopulation)
        return "植民地の人口が範囲外です";
      if (colony.GetLevelValue() < 0 || colony.GetLevelValue() > kMaxColonyLevelValue)
        return "植民地のレベルが範囲外です";
      totalPopulation += colony.GetPopulation();
      if (totalPopulation > kMaxTotalPopulation) return "植民地の人口の合計が大きすぎます";
    }
    nations.push_back(std::move(nation));
  }

  const size_t tiles = size_t(width * height);
  if ((length - pos) / 12 < tiles) return "マスのデータが足りません";
  std::vector<int32_t> grids[3];
  for (auto& grid : grids) {
    grid.resize(tiles);
    for (size_t i = 0; i < tiles; ++i, pos += 4) grid[i] = LoadLEInt32(bytes + pos);
  }
  // Nation values index the nation list.
  for (int32_t v : grids[2]) {
    if (v < -1 || v >= nationCount) return "マスの国番号が正しくありません";
  }

  m_fixed = fixed;
  m_nations.swap(nations);
  m_terrain.swap(grids[0]);
  m_transport.swap(grids[1]);
  m_nationGrid.swap(grids[2]);
  return nullptr;
}

// --- header fields -------------------------------------------------------------------

int CZVMapFile::GetVersion() const { return LoadLEInt32(m_header.data() + kVersionOffset); }
const char* CZVMapFile::GetTitle() const { return reinterpret_cast<const char*>(m_header.data() + kTitleOffset); }
int CZVMapFile::GetListPosition() const { return LoadLEInt32(m_header.data() + kListPositionOffset); }
int CZVMapFile::GetBodyLength() const { return LoadLEInt32(m_header.data() + kBodyLengthOffset); }
void CZVMapFile::SetVersion(int version) { StoreLE32(m_header.data() + kVersionOffset, uint32_t(version)); }
void CZVMapFile::SetTitle(const char* title) { StoreTextField(m_header.data() + kTitleOffset, kTitleSize, title); }
void CZVMapFile::SetListPosition(int position) { StoreLE32(m_header.data() + kListPositionOffset, uint32_t(position)); }

// --- fixed block ---------------------------------------------------------------------

int CZVMapFile::GetFixedInt(int offset) const { return LoadLEInt32(m_fixed.data() + offset); }
void CZVMapFile::SetFixedInt(int offset, int value) { StoreLE32(m_fixed.data() + offset, uint32_t(value)); }

int CZVMapFile::GetWidth() const { return GetFixedInt(kWidthOffset); }
int CZVMapFile::GetHeight() const { return GetFixedInt(kHeightOffset); }
int CZVMapFile::GetNationCountField() const { return GetFixedInt(kNationCountOffset); }
int CZVMapFile::GetLimitWeek() const { return GetFixedInt(kLimitWeekOffset); }
int CZVMapFile::GetTargetWeek() const { return GetFixedInt(kTargetWeekOffset); }

const char* CZVMapFile::GetText(int index) const {
  if (index < 0 || index >= kTextCount) return "";
  return reinterpret_cast<const char*>(m_fixed.data() + kTextsOffset + index * kTextSize);
}

int CZVMapFile::GetConditionId(int slot) const {
  return slot >= 0 && slot < kConditionSlots ? GetFixedInt(kConditionIdOffset + 4 * slot) : -1;
}
int CZVMapFile::GetConditionPerfect(int slot) const {
  return slot >= 0 && slot < kConditionSlots ? GetFixedInt(kConditionPerfectOffset + 4 * slot) : 0;
}
int CZVMapFile::GetConditionValue(int slot) const {
  return slot >= 0 && slot < kConditionSlots ? GetFixedInt(kConditionValueOffset + 4 * slot) : 0;
}
int CZVMapFile::GetConditionExtra(int slot) const {
  return slot >= 0 && slot < kConditionSlots ? GetFixedInt(kConditionExtraOffset + 4 * slot) : 0;
}
bool CZVMapFile::IsEvilReleased() const { return m_fixed[kEvilReleasedOffset] != 0; }

void CZVMapFile::SetSize(int width, int height) {
  SetFixedInt(kWidthOffset, width);
  SetFixedInt(kHeightOffset, height);
  const int64_t tiles = width > 0 && height > 0 ? int64_t(width) * height : 0;
  const size_t n = size_t(std::min<int64_t>(tiles, kMaxTiles));
  m_terrain.resize(n, -1);
  m_transport.resize(n, -1);
  m_nationGrid.resize(n, -1);
}

void CZVMapFile::SetWeeks(int limitWeek, int targetWeek) {
  SetFixedInt(kLimitWeekOffset, limitWeek);
  SetFixedInt(kTargetWeekOffset, targetWeek);
}

void CZVMapFile::SetText(int index, const char* text) {
  if (index < 0 || index >= kTextCount) return;
  StoreTextField(m_fixed.data() + kTextsOffset + index * kTextSize, kTextSize, text);
}

void CZVMapFile::SetCondition(int slot, int id, int perfect, int value, int extra) {
  if (slot < 0 || slot >= kConditionSlots) return;
  SetFixedInt(kConditionIdOffset + 4 * slot, id);
  SetFixedInt(kConditionPerfectOffset + 4 * slot, perfect);
  SetFixedInt(kConditionValueOffset + 4 * slot, value);
  SetFixedInt(kConditionExtraOffset + 4 * slot, extra);
}

void CZVMapFile::SetEvilReleased(bool released) { m_fixed[kEvilReleasedOffset] = released ? 1 : 0; }

// --- writing -------------------------------------------------------------------------

int CZVMapFile::Serialize(std::vector<uint8_t>* out) const {
  const int64_t width = GetWidth();
  const int64_t height = GetHeight();
  if (width < 0 || height < 0 || width * height > kMaxTiles) return -1;
  const size_t tiles = size_t(width * height);
  if (m_terrain.size() != tiles || m_transport.size() != tiles || m_nationGrid.size() != tiles) return -1;
  if (!IsTextFieldTerminated(m_header.data() + kTitleOffset, kTitleSize)) return -1;
  for (int i = 0; i < kTextCount; ++i) {
    if (!IsTextFieldTerminated(m_fixed.data() + kTextsOffset + i * kTextSize, kTextSize)) return -1;
  }
  const int64_t nationCount = int64_t(m_nations.size());
  for (int32_t v : m_nationGrid) {
    if (v < -1 || v >= nationCount) return -1;
  }

  std::vector<uint8_t> body(m_fixed.begin(), m_fixed.end());
  StoreLE32(body.data() + kNationCountOffset, uint32_t(nationCount));
  int64_t totalPopulation = 0;
  for (const CZVMapNation& nation : m_nations) {
    if (!IsTextFieldTerminated(nation.bytes.data(), CZVMapNation::kNameSize)) return -1;
    const size_t at = body.size();
    body.insert(body.end(), nation.bytes.begin(), nation.bytes.end());
    StoreLE32(body.data() + at + CZVMapNation::kColonyCountOffset, uint32_t(nation.colonies.size()));
    for (const CZVMapColony& colony : nation.colonies) {
      if (!IsTextFieldTerminated(colony.bytes.data(), CZVMapColony::kNameSize)) return -1;
      if (colony.GetColumn() < 0 || colony.GetColumn() >= width) return -1;
      if (colony.GetRow() < 0 || colony.GetRow() >= height) return -1;
      if (colony.GetPopulation() < 0 || colony.GetPopulation() > kMaxColonyPopulation) return -1;
      if (colony.GetLevelValue() < 0 || colony.GetLevelValue() > kMaxColonyLevelValue) return -1;
      totalPopulation += colony.GetPopulation();
      if (totalPopulation > kMaxTotalPopulation) return -1;
      body.insert(body.end(), colony.bytes.begin(), colony.bytes.end());
    }
  }
  for (const std::vector<int32_t>* grid : {&m_terrain, &m_transport, &m_nationGrid}) {
    const size_t at = body.size();
    body.resize(at + 4 * grid->size());
    for (size_t i = 0; i < grid->size(); ++i) StoreLE32(body.data() + at + 4 * i, uint32_t((*grid)[i]));
  }
  if (body.size() > size_t(INT32_MAX)) return -1;

  Scramble(body.size(), body.data());
  out->assign(m_header.begin(), m_header.end());
  StoreLE32(out->data() + kBodyLengthOffset, uint32_t(body.size()));
  out->insert(out->end(), body.begin(), body.end());
  return 0;
}
