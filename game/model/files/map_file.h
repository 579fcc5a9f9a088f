// A scenario map file (".zvm"): a plain 272-byte header and a scrambled body.
//
// Header (little-endian):
//   0   4    magic "zvm" with its terminating zero
//   4   128  identification string "zvm file for zelvaran", zero-padded
//   132 4    version: 10001 (10000 and anything above 10001 are refused)
//   136 128  map title, zero-terminated
//   264 4    list position (the new-game list sorts by it)
//   268 4    body length in bytes
//
// Body (after unscrambling):
//   0    4          width in tiles
//   4    4          height in tiles
//   8    4          number of nations N
//   12   4          limit week
//   16   4          target week
//   20   5 x 1024   texts, each zero-terminated
//   5140 16 x 4     condition ids (-1 empty; 310 in the first slot: no goals)
//   5204 16 x 4     only-for-perfect flags
//   5268 16 x 4     condition values
//   5332 16 x 4     condition extras
//   5396 1          evil army released from the start when not zero
//   5397 3          padding
//   5400 ...        N nation blocks (a 200-byte nation record, then its 212-byte colony
//                   records), then the terrain, transport and nation grids (width x height
//                   int32 each, indexed column + row x width)
//
// The reader trusts nothing it reads: every count, size and index is checked against the
// bytes that are there, and a map that does not add up is refused whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A colony record: the fields the game reads, plus bytes that are carried unread.
//   0 name (zero-terminated, at most 127 bytes), 128 column, 132 row, 136 population,
//   140 side and kind flags, 144 level value (the garrison level x 100)
class CZVMapColony {
 public:
  static constexpr int kSize = 212;
  static constexpr int kNameSize = 128;

  CZVMapColony() { bytes.fill(0); }
  const char* GetName() const { return reinterpret_cast<const char*>(bytes.data()); }
  int GetColumn() const;
  int GetRow() const;
  int GetPopulation() const;
  int GetFlags() const;
  int GetLevelValue() const;

  void SetName(const char* name);
  void SetColumn(int v);
  void SetRow(int v);
  void SetPopulation(int v);
  void SetFlags(int v);
  void SetLevelValue(int v);

  std::array<uint8_t, kSize> bytes;
};

// A nation record (200 bytes: name at 0, zero-terminated, at most 63 bytes; the colony
// count at 132) with its colonies. The count field is written from the colony list.
class CZVMapNation {
 public:
  static constexpr int kSize = 200;
  static constexpr int kNameSize = 64;
  static constexpr int kColonyCountOffset = 132;

  CZVMapNation() { bytes.fill(0); }
  const char* GetName() const { return reinterpret_cast<const char*>(bytes.data()); }
  void SetName(const char* name);

  std::array<uint8_t, kSize> bytes;
  std::vector<CZVMapColony> colonies;
};

class CZVMapFile {
 public:
  static constexpr int kHeaderSize = 272;
  static constexpr int kFixedSize = 5400;
  static constexpr int kVersion = 10001;
  static constexpr int kTitleSize = 128;
  static constexpr int kTextCount = 5;
  static constexpr int kTextSize = 1024;
  static constexpr int kConditionSlots = 16;
  // The path graphs hold at most this many tiles.
  static constexpr int kMaxTiles = 57600;
  // Far above any playable map, and low enough that the casualty total (at most the
  // population of every colony together) and the demand derived from a population
  // stay inside 32 bits.
  static constexpr int kMaxColonyPopulation = 1000000;
  static constexpr int kMaxTotalPopulation = 100000000;
  // A garrison level of 10000.
  static constexpr int kMaxColonyLevelValue = 1000000;

  CZVMapFile();
  ~CZVMapFile();

  // Frees the records and grids, zeroes the header and the fixed block and sets the
  // header defaults (magic, identification string, version 10001): a 0 x 0 map with no
  // nations.
  void Reset();

  // True when the file opens and its header passes CheckHeaderBytes.
  static bool CheckHeader(const char* path);
  // Magic and identification string exact, version accepted (not 10000, at most 10001),
  // title terminated in its field, body length not negative.
  static bool CheckHeaderBytes(const uint8_t* header);

  // Reads a map file. -1 (record unchanged) for a file that cannot be opened, a refused
  // header, a body length beyond the end of the file, or a body that does not parse
  // (also a colony population or level value outside 0..the limits above, or colonies
  // whose populations add up to more than kMaxTotalPopulation).
  int Load(const char* path);
  // The same for a file image in memory.
  int LoadFromMemory(const uint8_t* data, size_t size);

  // Restores (or applies) the body's scrambling in place.
  static void Unscramble(size_t length, uint8_t* bytes);
  static void Scramble(size_t length, uint8_t* bytes);

  // Fills the record (all but the header) from an unscrambled body; -1 (record
  // unchanged) when a count, size, index or text of the body does not hold.
  int ParseBody(const uint8_t* bytes, size_t length);

  // Header.
  int GetVersion() const;
  const char* GetTitle() const;
  int GetListPosition() const;
  int GetBodyLength() const;
  void SetVersion(int version);
  void SetTitle(const char* title);
  void SetListPosition(int position);

  // Fixed block.
  int GetWidth() const;
  int GetHeight() const;
  int GetNationCountField() const;
  int GetLimitWeek() const;
  int GetTargetWeek() const;
  // Text 0 to 4 (0 unused by the game state, 1 briefing, 2 perfect-victory text,
  // 3 victory text, 4 failure text).
  const char* GetText(int index) const;
  int GetConditionId(int slot) const;
  int GetConditionPerfect(int slot) const;
  int GetConditionValue(int slot) const;
  int GetConditionExtra(int slot) const;
  bool IsEvilReleased() const;
  const uint8_t* GetFixedBlock() const { return m_fixed.data(); }

  // Sets the size and resizes the three grids to width x height (new cells -1).
  void SetSize(int width, int height);
  void SetWeeks(int limitWeek, int targetWeek);
  void SetText(int index, const char* text);
  void SetCondition(int slot, int id, int perfect, int value, int extra);
  void SetEvilReleased(bool released);

  // Nations and grids.
  const std::vector<CZVMapNation>& GetNations() const { return m_nations; }
  std::vector<CZVMapNation>& Nations() { return m_nations; }
  const std::vector<int32_t>& GetTerrainGrid() const { return m_terrain; }
  const std::vector<int32_t>& GetTransportGrid() const { return m_transport; }
  const std::vector<int32_t>& GetNationGrid() const { return m_nationGrid; }
  std::vector<int32_t>& TerrainGrid() { return m_terrain; }
  std::vector<int32_t>& TransportGrid() { return m_transport; }
  std::vector<int32_t>& NationGrid() { return m_nationGrid; }

  // Serialises the record: header (body length filled in), then the scrambled body.
  // The nation count and each colony count are written from the lists. -1 when the
  // record cannot be read back: a size outside 0..57600 tiles, grids of another size,
  // a colony off the map or with a population or level value the reader refuses, a nation value of the grid that names
  // no nation, or a text that is not terminated in its field.
  int Serialize(std::vector<uint8_t>* out) const;

 private:
  // Null when the header passes, else what is wrong with it.
  static const char* HeaderProblem(const uint8_t* header);
  // Null when the body was taken, else what is wrong with it (record unchanged).
  const char* ParseBodyInto(const uint8_t* bytes, size_t length);
  void SetFixedInt(int offset, int value);
  int GetFixedInt(int offset) const;

  std::array<uint8_t, kHeaderSize> m_header;
  std::array<uint8_t, kFixedSize> m_fixed;
  std::vector<CZVMapNation> m_nations;
  std::vector<int32_t> m_terrain;
  std::vector<int32_t> m_transport;
  std::vector<int32_t> m_nationGrid;
};
