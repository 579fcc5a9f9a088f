#include "game/model/files/map_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/model/base/le_bytes.h"
#include "game/model/base/model_messages.h"

namespace fs = std::filesystem;

namespace {

std::string g_lastMessage;
void KeepMessage(const char* message) { g_lastMessage = message; }

// A map that sets every field the format has, with distinct values.
CZVMapFile SampleMap() {
  CZVMapFile m;
  m.SetTitle("サンプル地図");
  m.SetListPosition(7);
  m.SetSize(5, 3);
  m.SetWeeks(40, 25);
  for (int i = 0; i < CZVMapFile::kTextCount; ++i) m.SetText(i, ("text " + std::to_string(i)).c_str());
  for (int s = 0; s < CZVMapFile::kConditionSlots; ++s) m.SetCondition(s, s < 3 ? 300 + s : -1, s & 1, 1000 * s, -s);
  m.SetEvilReleased(true);
  for (int n = 0; n < 2; ++n) {
    CZVMapNation nation;
    nation.SetName(n == 0 ? "北の国" : "South");
    nation.bytes[150] = uint8_t(0x40 + n);  // carried, not interpreted
    for (int c = 0; c < 2 + n; ++c) {
      CZVMapColony colony;
      colony.SetName(("colony " + std::to_string(n) + "-" + std::to_string(c)).c_str());
      colony.SetColumn(c + n);
      colony.SetRow(n + (c & 1));
      colony.SetPopulation(100 * (c + 1));
      colony.SetFlags(n == 0 ? 1 | (c == 0 ? 4 : 0) : 2 | (c == 2 ? 16 : 0));
      colony.SetLevelValue(100 + 100 * (3 * n + c));
      colony.bytes[200] = uint8_t(c + 1);
      nation.colonies.push_back(colony);
    }
    m.Nations().push_back(nation);
  }
  for (int i = 0; i < 15; ++i) {
    m.TerrainGrid()[size_t(i)] = 101 + i % 12;
    m.TransportGrid()[size_t(i)] = i % 4 == 0 ? 201 : -1;
    m.NationGrid()[size_t(i)] = i < 8 ? 0 : (i < 14 ? 1 : -1);
  }
  return m;
}

std::vector<uint8_t> Bytes(const CZVMapFile& m) {
  std::vector<uint8_t> out;
  EXPECT_EQ(m.Serialize(&out), 0);
  return out;
}

void ExpectSameMap(const CZVMapFile& a, const CZVMapFile& b) {
  EXPECT_EQ(a.GetVersion(), b.GetVersion());
  EXPECT_STREQ(a.GetTitle(), b.GetTitle());
  EXPECT_EQ(a.GetListPosition(), b.GetListPosition());
  // The nation count field (offset 8) is written from the nation list.
  EXPECT_EQ(std::memcmp(a.GetFixedBlock(), b.GetFixedBlock(), 8), 0);
  EXPECT_EQ(std::memcmp(a.GetFixedBlock() + 12, b.GetFixedBlock() + 12, CZVMapFile::kFixedSize - 12), 0);
  ASSERT_EQ(a.GetNations().size(), b.GetNations().size());
  for (size_t n = 0; n < a.GetNations().size(); ++n) {
    const CZVMapNation& x = a.GetNations()[n];
    const CZVMapNation& y = b.GetNations()[n];
    // The colony count field is written from the colony list, so it may differ in a
    // record built by hand.
    auto xb = x.bytes, yb = y.bytes;
    std::memset(xb.data() + 132, 0, 4);
    std::memset(yb.data() + 132, 0, 4);
    EXPECT_EQ(xb, yb);
    ASSERT_EQ(x.colonies.size(), y.colonies.size());
    for (size_t c = 0; c < x.colonies.size(); ++c) EXPECT_EQ(x.colonies[c].bytes, y.colonies[c].bytes);
  }
  EXPECT_EQ(a.GetTerrainGrid(), b.GetTerrainGrid());
  EXPECT_EQ(a.GetTransportGrid(), b.GetTransportGrid());
  EXPECT_EQ(a.GetNationGrid(), b.GetNationGrid());
}

// The body of a file image, unscrambled, for hand edits.
std::vector<uint8_t> PlainBody(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> body(file.begin() + CZVMapFile::kHeaderSize, file.end());
  CZVMapFile::Unscramble(body.size(), body.data());
  return body;
}

std::vector<uint8_t> WithBody(const std::vector<uint8_t>& file, std::vector<uint8_t> body) {
  CZVMapFile::Scramble(body.size(), body.data());
  std::vector<uint8_t> out(CZVMapFile::kHeaderSize + body.size());
  std::memcpy(out.data(), file.data(), CZVMapFile::kHeaderSize);
  StoreLE32(out.data() + 268, uint32_t(body.size()));
  if (!body.empty()) std::memcpy(out.data() + CZVMapFile::kHeaderSize, body.data(), body.size());
  return out;
}

class MapFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("zv_map_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string Put(const char* name, const std::vector<uint8_t>& bytes) {
    fs::path p = m_dir / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
  }
  fs::path m_dir;
};

}  // namespace

TEST(MapFile, ResetDescribesAnEmptyMap) {
  CZVMapFile m = SampleMap();
  m.Reset();
  EXPECT_EQ(m.GetWidth(), 0);
  EXPECT_EQ(m.GetHeight(), 0);
  EXPECT_TRUE(m.GetNations().empty());
  EXPECT_TRUE(m.GetTerrainGrid().empty());
  EXPECT_EQ(m.GetVersion(), 10001);
  EXPECT_STREQ(m.GetTitle(), "");
  std::vector<uint8_t> bytes = Bytes(m);
  ASSERT_EQ(bytes.size(), size_t(CZVMapFile::kHeaderSize + CZVMapFile::kFixedSize));
  EXPECT_EQ(std::memcmp(bytes.data(), "zvm\0", 4), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4), "zvm file for zelvaran");
  EXPECT_EQ(LoadLEInt32(bytes.data() + 132), 10001);
  EXPECT_EQ(LoadLEInt32(bytes.data() + 268), CZVMapFile::kFixedSize);
}

TEST(MapFile, WriterAndReaderRoundTripEveryField) {
  const CZVMapFile m = SampleMap();
  const std::vector<uint8_t> bytes = Bytes(m);
  CZVMapFile back;
  ASSERT_EQ(back.LoadFromMemory(bytes.data(), bytes.size()), 0);
  ExpectSameMap(m, back);

  // The decoded fields, one by one.
  EXPECT_STREQ(back.GetTitle(), "サンプル地図");
  EXPECT_EQ(back.GetListPosition(), 7);
  EXPECT_EQ(back.GetBodyLength(), int(bytes.size()) - CZVMapFile::kHeaderSize);
  EXPECT_EQ(back.GetWidth(), 5);
  EXPECT_EQ(back.GetHeight(), 3);
  EXPECT_EQ(back.GetNationCountField(), 2);
  EXPECT_EQ(back.GetLimitWeek(), 40);
  EXPECT_EQ(back.GetTargetWeek(), 25);
  EXPECT_STREQ(back.GetText(4), "text 4");
  EXPECT_EQ(back.GetConditionId(2), 302);
  EXPECT_EQ(back.GetConditionId(3), -1);
  EXPECT_EQ(back.GetConditionPerfect(1), 1);
  EXPECT_EQ(back.GetConditionValue(15), 15000);
  EXPECT_EQ(back.GetConditionExtra(9), -9);
  EXPECT_TRUE(back.IsEvilReleased());
  const CZVMapNation& south = back.GetNations()[1];
  EXPECT_STREQ(south.GetName(), "South");
  EXPECT_EQ(LoadLEInt32(south.bytes.data() + 132), 3);
  EXPECT_EQ(south.bytes[150], 0x41);
  const CZVMapColony& castle = south.colonies[2];
  EXPECT_STREQ(castle.GetName(), "colony 1-2");
  EXPECT_EQ(castle.GetColumn(), 3);
  EXPECT_EQ(castle.GetRow(), 1);
  EXPECT_EQ(castle.GetPopulation(), 300);
  EXPECT_EQ(castle.GetFlags(), 2 | 16);
  EXPECT_EQ(castle.GetLevelValue(), 600);
  EXPECT_EQ(castle.bytes[200], 3);
  EXPECT_EQ(back.GetNationGrid()[14], -1);

  // Reading and writing again gives the same bytes: the writer is the reader's inverse.
  EXPECT_EQ(Bytes(back), bytes);
}

TEST(MapFile, BodyIsScrambledAndLaidOutAsDocumented) {
  const CZVMapFile m = SampleMap();
  const std::vector<uint8_t> bytes = Bytes(m);
  EXPECT_NE(LoadLEInt32(bytes.data() + 272), 5);  // not plain
  const std::vector<uint8_t> body = PlainBody(bytes);
  EXPECT_EQ(LoadLEInt32(body.data()), 5);
  EXPECT_EQ(LoadLEInt32(body.data() + 4), 3);
  EXPECT_EQ(LoadLEInt32(body.data() + 8), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(body.data() + 20 + 1024), "text 1");
  EXPECT_EQ(LoadLEInt32(body.data() + 5140), 300);
  EXPECT_EQ(body[5396], 1);
  // Nation 0 at 5400 with two colonies, nation 1 after them, then the grids.
  EXPECT_STREQ(reinterpret_cast<const char*>(body.data() + 5400), "北の国");
  EXPECT_EQ(LoadLEInt32(body.data() + 5400 + 132), 2);
  const size_t nation1 = 5400 + 200 + 2 * 212;
  EXPECT_STREQ(reinterpret_cast<const char*>(body.data() + nation1), "South");
  const size_t grids = nation1 + 200 + 3 * 212;
  ASSERT_EQ(body.size(), grids + 3 * 15 * 4);
  EXPECT_EQ(LoadLEInt32(body.data() + grids), 101);
  EXPECT_EQ(LoadLEInt32(body.data() + grids + 15 * 4), 201);
  EXPECT_EQ(LoadLEInt32(body.data() + grids + 2 * 15 * 4 + 14 * 4), -1);

  std::vector<uint8_t> round(body);
  CZVMapFile::Scramble(round.size(), round.data());
  CZVMapFile::Unscramble(round.size(), round.data());
  EXPECT_EQ(round, body);
}

TEST(MapFile, NoNationsGoesStraightToTheGrids) {
  CZVMapFile m;
  m.SetSize(2, 2);
  m.TerrainGrid() = {101, 102, 103, 104};
  const std::vector<uint8_t> body = PlainBody(Bytes(m));
  ASSERT_EQ(body.size(), size_t(5400 + 3 * 4 * 4));
  EXPECT_EQ(LoadLEInt32(body.data() + 5400), 101);
  CZVMapFile back;
  ASSERT_EQ(back.ParseBody(body.data(), body.size()), 0);
  EXPECT_TRUE(back.GetNations().empty());
  EXPECT_EQ(back.GetTerrainGrid()[3], 104);
}

TEST(MapFile, VersionTable) {
  const struct {
    int version;
    bool accepted;
  } cases[] = {{9999, true}, {10000, false}, {10001, true}, {10002, false}};
  for (const auto& c : cases) {
    CZVMapFile m = SampleMap();
    m.SetVersion(c.version);
    const std::vector<uint8_t> bytes = Bytes(m);
    CZVMapFile back;
    EXPECT_EQ(CZVMapFile::CheckHeaderBytes(bytes.data()), c.accepted) << c.version;
    EXPECT_EQ(back.LoadFromMemory(bytes.data(), bytes.size()), c.accepted ? 0 : -1) << c.version;
    EXPECT_EQ(back.GetWidth(), c.accepted ? 5 : 0) << c.version;
  }
}

namespace {

std::vector<std::string> g_mapMessages;

void CollectMapMessage(const char* message) { g_mapMessages.push_back(message); }

}  // namespace

TEST(MapFile, HeaderProblemsSayWhatIsWrong) {
  const struct {
    const char* what;
    int offset;
    uint8_t value;
    const char* problem;  // null: accepted
  } cases[] = {
      {"as written", 0, 'z', nullptr},
      {"magic", 0, 'Z', "地図ファイルではありません"},
      {"magic terminator", 3, 'x', "地図ファイルではありません"},
      {"identification", 4, 'Z', "識別文字列が違います"},
      {"identification longer", 4 + 21, '!', "識別文字列が違います"},
      {"title unterminated", -1, 'a', "題名が終わっていません"},
      {"body length", 268 + 3, 0x80, "本体の長さが負です"},
  };
  const std::vector<uint8_t> good = Bytes(SampleMap());
  const ZVModelMessageHandler previous = SetModelMessageHandler(CollectMapMessage);
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = good;
    if (c.offset >= 0)
      bytes[size_t(c.offset)] = c.value;
    else
      std::memset(bytes.data() + 136, c.value, CZVMapFile::kTitleSize);
    g_mapMessages.clear();
    CZVMapFile back;
    EXPECT_EQ(back.LoadFromMemory(bytes.data(), bytes.size()), c.problem ? -1 : 0) << c.what;
    EXPECT_EQ(CZVMapFile::CheckHeaderBytes(bytes.data()), c.problem == nullptr) << c.what;
    const std::vector<std::string> expected =
        c.problem ? std::vector<std::string>{std::string("地図データを読めません（") + c.problem + "）"}
                  : std::vector<std::string>{};
    EXPECT_EQ(g_mapMessages, expected) << c.what;
  }
  SetModelMessageHandler(previous);
}

TEST_F(MapFileOnDisk, LoadAndCheckHeaderFromFiles) {
  CZVMapFile m = SampleMap();
  const std::string good = Put("good.zvm", Bytes(m));
  m.SetVersion(10000);
  const std::string old = Put("old.zvm", Bytes(m));
  m.SetVersion(10002);
  const std::string newer = Put("newer.zvm", Bytes(m));

  EXPECT_TRUE(CZVMapFile::CheckHeader(good.c_str()));
  EXPECT_FALSE(CZVMapFile::CheckHeader(old.c_str()));
  EXPECT_FALSE(CZVMapFile::CheckHeader(newer.c_str()));
  EXPECT_FALSE(CZVMapFile::CheckHeader((m_dir / "missing.zvm").string().c_str()));

  CZVMapFile back;
  ASSERT_EQ(back.Load(good.c_str()), 0);
  ExpectSameMap(SampleMap(), back);

  // Refused files leave the record as it was, and say which file was refused.
  ZVModelMessageHandler previous = SetModelMessageHandler(KeepMessage);
  for (const std::string& path : {old, newer, (m_dir / "missing.zvm").string()}) {
    g_lastMessage.clear();
    EXPECT_EQ(back.Load(path.c_str()), -1) << path;
    EXPECT_NE(g_lastMessage.find(path), std::string::npos) << g_lastMessage;
    EXPECT_EQ(back.GetWidth(), 5) << path;
    EXPECT_EQ(back.GetNations().size(), 2u) << path;
  }

  // A body length beyond the end of the file.
  std::vector<uint8_t> bytes = Bytes(SampleMap());
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  EXPECT_EQ(back.Load(Put("cut.zvm", cut).c_str()), -1);
  StoreLE32(bytes.data() + 268, 0x7FFFFFFF);
  EXPECT_EQ(back.Load(Put("huge.zvm", bytes).c_str()), -1);
  EXPECT_EQ(back.GetWidth(), 5);
  SetModelMessageHandler(previous);
}

TEST(MapFile, CorruptBodiesAreRefused) {
  const std::vector<uint8_t> file = Bytes(SampleMap());
  const std::vector<uint8_t> body = PlainBody(file);
  const size_t nation0 = 5400, colony0 = nation0 + 200, nation1 = colony0 + 2 * 212;
  const size_t grids = nation1 + 200 + 3 * 212;
  auto put = [](std::vector<uint8_t>& b, size_t at, int32_t v) { StoreLE32(b.data() + at, uint32_t(v)); };

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> edit;
  };
  const std::vector<Case> cases = {
      {"shorter than the fixed block", [](auto& b) { b.resize(5399); }},
      {"negative width", [&](auto& b) { put(b, 0, -5); }},
      {"more tiles than the graphs hold",
       [&](auto& b) {
         put(b, 0, 240);
         put(b, 4, 241);
       }},
      {"tile count that wraps in 32 bits",
       [&](auto& b) {
         put(b, 0, 65536);
         put(b, 4, 65536);
       }},
      {"negative nation count", [&](auto& b) { put(b, 8, -1); }},
      {"nation count past the body", [&](auto& b) { put(b, 8, 0x7FFFFFFF); }},
      {"colony count past the body", [&](auto& b) { put(b, nation0 + 132, 0x7FFFFFFF); }},
      {"negative colony count", [&](auto& b) { put(b, nation1 + 132, -2); }},
      {"colony column off the map", [&](auto& b) { put(b, colony0 + 128, 5); }},
      {"colony row off the map", [&](auto& b) { put(b, colony0 + 132, -1); }},
      {"colony population INT_MIN", [&](auto& b) { put(b, colony0 + 136, INT32_MIN); }},
      {"colony population above the limit",
       [&](auto& b) { put(b, colony0 + 136, CZVMapFile::kMaxColonyPopulation + 1); }},
      {"colony level value negative", [&](auto& b) { put(b, colony0 + 144, -100); }},
      {"colony level value above the limit",
       [&](auto& b) { put(b, colony0 + 144, CZVMapFile::kMaxColonyLevelValue + 1); }},
      {"grids cut short", [](auto& b) { b.pop_back(); }},
      {"nation value naming no nation", [&](auto& b) { put(b, grids + 2 * 60, 2); }},
      {"nation value below -1", [&](auto& b) { put(b, grids + 2 * 60 + 4, -2); }},
      {"unterminated text", [](auto& b) { std::memset(b.data() + 20 + 3 * 1024, 'x', 1024); }},
      {"unterminated nation name", [&](auto& b) { std::memset(b.data() + nation0, 'n', 64); }},
      {"unterminated colony name", [&](auto& b) { std::memset(b.data() + colony0, 'c', 128); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> edited = body;
    c.edit(edited);
    const std::vector<uint8_t> bad = WithBody(file, edited);
    CZVMapFile m;
    m.SetSize(1, 1);
    EXPECT_EQ(m.LoadFromMemory(bad.data(), bad.size()), -1) << c.what;
    EXPECT_EQ(m.GetWidth(), 1) << c.what;
    EXPECT_EQ(m.ParseBody(edited.data(), edited.size()), -1) << c.what;
  }
  // A nation name of 63 bytes still fits.
  std::vector<uint8_t> edited = body;
  std::memset(edited.data() + nation0, 'n', 63);
  edited[nation0 + 63] = 0;
  CZVMapFile m;
  EXPECT_EQ(m.ParseBody(edited.data(), edited.size()), 0);
  EXPECT_EQ(std::strlen(m.GetNations()[0].GetName()), 63u);
}

TEST(MapFile, ColonyPopulationsMayNotAddUpPastTheTotal) {
  // As many colonies at the population limit as the total allows are taken; one more
  // inhabitant is not, so that the casualties of every colony falling still fit.
  const int full = CZVMapFile::kMaxTotalPopulation / CZVMapFile::kMaxColonyPopulation;
  CZVMapFile m = SampleMap();
  m.SetSize(full + 1, 1);
  m.Nations()[1].colonies.clear();
  std::vector<CZVMapColony>& colonies = m.Nations()[0].colonies;
  colonies.clear();
  for (int c = 0; c <= full; ++c) {
    CZVMapColony colony;
    colony.SetName("big");
    colony.SetColumn(c);
    colony.SetPopulation(c < full ? CZVMapFile::kMaxColonyPopulation : 0);
    colony.SetLevelValue(CZVMapFile::kMaxColonyLevelValue);
    colonies.push_back(colony);
  }
  std::vector<uint8_t> out;
  ASSERT_EQ(m.Serialize(&out), 0);
  CZVMapFile back;
  ASSERT_EQ(back.LoadFromMemory(out.data(), out.size()), 0);

  std::vector<uint8_t> body = PlainBody(out);
  StoreLE32(body.data() + 5400 + 200 + size_t(full) * 212 + 136, 1);
  EXPECT_EQ(back.ParseBody(body.data(), body.size()), -1);
  colonies.back().SetPopulation(1);
  EXPECT_EQ(m.Serialize(&out), -1);
}

TEST(MapFile, WriterRefusesWhatTheReaderWouldRefuse) {
  std::vector<uint8_t> out;
  CZVMapFile m = SampleMap();
  m.Nations()[0].colonies[0].SetColumn(9);
  EXPECT_EQ(m.Serialize(&out), -1);

  m = SampleMap();
  m.TerrainGrid().pop_back();
  EXPECT_EQ(m.Serialize(&out), -1);

  m = SampleMap();
  m.NationGrid()[0] = 5;
  EXPECT_EQ(m.Serialize(&out), -1);

  m = SampleMap();
  m.SetSize(300, 300);
  EXPECT_EQ(m.Serialize(&out), -1);

  m = SampleMap();
  std::memset(m.Nations()[1].bytes.data(), 'x', 64);
  EXPECT_EQ(m.Serialize(&out), -1);
}
