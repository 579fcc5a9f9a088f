// Saves whose sizes all add up but whose contents no game could have written: a day past
// the last one, broken books, parts in the wrong places, a header that disagrees with
// the body. Each must be refused with a message that says what is wrong, and a file
// that is no save must be refused before it is read whole.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/le_bytes.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/save_header.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/model/model_checks.h"
#include "game/model/save_file.h"
#include "tests/model/game_fixture.h"
#include "tests/model/scratch_folder.h"

namespace {

using game_fixture::GameTest;

std::vector<std::string> g_messages;
void Collect(const char* message) { g_messages.push_back(message); }

constexpr int kDayOffset = 11;  // in the root's data: version, casualties, three flags

class SaveConsistencyTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g_messages.clear();
    m_previous = SetModelMessageHandler(Collect);
    ASSERT_EQ(model.BuildFacilityAt(1, 1, 202), 0);
    for (int i = 0; i < 10; ++i) model.AdvanceDay();
    ASSERT_EQ(CheckModel(model), "");
  }
  void TearDown() override { SetModelMessageHandler(m_previous); }

  // The model's parts under a root of the model's own data, in the given order.
  std::unique_ptr<CZVChunkNode> Root(const std::vector<int>& order,
                                     const std::function<void(int, CZVChunkNode&)>& edit = nullptr) const {
    std::unique_ptr<CZVChunkNode> saved = model.SaveToNode();
    auto root = std::make_unique<CZVChunkNode>(CZVGameModel::kRootDataSize);
    std::memcpy(root->GetData(), saved->GetData(), CZVGameModel::kRootDataSize);
    const CZVGameModel& m = model;
    for (int part : order) {
      std::unique_ptr<CZVChunkNode> node;
      switch (part) {
        case 0:
          node = m.GetTileMap().SaveToNode();
          break;
        case 1:
          node = m.GetFacilityList().SaveToNode();
          break;
        case 2:
          node = m.GetFirm().SaveToNode();
          break;
        case 3:
          node = m.GetInvasion().SaveToNode();
          break;
        case 4:
          node = m.GetColonyList().SaveToNode();
          break;
        case 5:
          node = m.GetEvaluator().SaveToNode();
          break;
        default:
          node = m.GetVictoryConditions().SaveToNode();
          break;
      }
      if (edit) edit(part, *node);
      EXPECT_EQ(root->AddChild(std::move(node)), 0);
    }
    return root;
  }
  std::unique_ptr<CZVChunkNode> Root() const { return Root({0, 1, 2, 3, 4, 5, 6}); }

  std::vector<uint8_t> Image(const CZVChunkNode& root) const {
    return Image(root, model.GetVictoryConditions().IsUndecided());
  }
  std::vector<uint8_t> Image(const CZVChunkNode& root, bool undecided) const {
    std::vector<uint8_t> out(size_t(kSaveHeaderSize) + size_t(root.GetTotalSize()));
    FillSaveHeader(out.data(), 20260101, undecided, model.GetVictoryConditions().GetText(CZVVictoryConditions::kTitle),
                   root.GetTotalSize());
    EXPECT_EQ(root.Write(out.data() + kSaveHeaderSize, out.size() - kSaveHeaderSize), 0);
    return out;
  }

  // Loads into a throw-away model; the shared day counter is put back afterwards.
  int Load(const std::vector<uint8_t>& image) {
    const int day = *GetDayCounter();
    g_messages.clear();
    CZVGameModel fresh;
    fresh.Initialize();
    const int result = ReadSaveImageInto(image.data(), image.size(), fresh);
    *GetDayCounter() = day;
    return result;
  }

  static bool Said(const char* text) {
    for (const std::string& m : g_messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  static std::string Messages() {
    std::string all;
    for (const std::string& m : g_messages) all += m + "\n";
    return all;
  }

  // The cash account's balance record in a root built by Root().
  static CZVChunkNode* CashRecord(CZVChunkNode& root) {
    CZVChunkNode* books = root.GetChild(2)->GetChild(0)->GetChild(0)->GetChild(0);
    const uint8_t* data = books->GetData();
    const int pastJournals = LoadLEInt32(data);
    const int accounts = LoadLEInt32(data + 8);
    for (int i = 0; i < accounts; ++i)
      if (LoadLEInt32(data + 12 + 4 * i) == 0) return books->GetChild(size_t(1 + pastJournals + i));
    return nullptr;
  }

  ZVModelMessageHandler m_previous = nullptr;
};

TEST_F(SaveConsistencyTest, TheGamesOwnSaveLoadsAndTheRootIsAsBuilt) {
  std::vector<uint8_t> image;
  ASSERT_EQ(BuildSaveImage(model, 20260101, &image), 0);
  EXPECT_EQ(Load(image), 0) << Messages();
  EXPECT_EQ(Load(Image(*Root())), 0) << Messages();
  EXPECT_EQ(Image(*Root()), image);
}

// Amounts near the ends of the 64-bit range wrap in the books as they do in the game;
// the check follows them the same way instead of overflowing.
TEST_F(SaveConsistencyTest, BooksWithExtremeAmountsAreCheckedWithoutOverflow) {
  AddCash(INT64_MAX - 10);
  AddCash(INT64_MAX - 10);
  EXPECT_EQ(CheckModelBooks(model), "");
  std::vector<uint8_t> image;
  ASSERT_EQ(BuildSaveImage(model, 20260101, &image), 0);
  EXPECT_EQ(Load(image), 0) << Messages();
}

TEST_F(SaveConsistencyTest, ADayPastTheLastDayIsRefused) {
  for (int day : {INT_MAX, INT_MAX - 1, kMaxDay + 1, -1}) {
    SCOPED_TRACE(day);
    std::unique_ptr<CZVChunkNode> root = Root();
    int cursor = kDayOffset;
    root->WriteInt(&cursor, day);
    EXPECT_EQ(Load(Image(*root)), -1);
    EXPECT_TRUE(Said("日付")) << Messages();
  }
}

TEST_F(SaveConsistencyTest, TheLastDayLoadsAndTheDailyStepStopsThere) {
  static_assert(WeekDateCode(kMaxDay) > WeekDateCode(kMaxDay - 7), "the date code still grows");
  std::unique_ptr<CZVChunkNode> root = Root();
  int cursor = kDayOffset;
  root->WriteInt(&cursor, kMaxDay);
  const int day = *GetDayCounter();
  CZVGameModel last;
  last.Initialize();
  const std::vector<uint8_t> image = Image(*root);
  ASSERT_EQ(ReadSaveImageInto(image.data(), image.size(), last), 0) << Messages();
  EXPECT_EQ(last.AdvanceDay(), CZVGameModel::kGameOver);
  EXPECT_EQ(last.GetDay(), kMaxDay);
  *GetDayCounter() = day;
}

TEST_F(SaveConsistencyTest, BooksThatDoNotBalanceAreRefused) {
  struct Case {
    const char* what;
    std::function<void(CZVChunkNode&)> damage;
  };
  const Case cases[] = {
      // The steps of the cash account dropped, sizes kept: cash would read as 0.
      {"cash account without steps", [](CZVChunkNode& cash) { StoreLE32(cash.GetData() + 8, 0); }},
      {"last step's balance off by one",
       [](CZVChunkNode& cash) {
         const int steps = LoadLEInt32(cash.GetData() + 8);
         uint8_t* balance = cash.GetData() + 12 + 40 * (steps - 1) + 32;
         StoreLE32(balance, LoadLEInt32(balance) + 1);
       }},
      {"a step's credit changed",
       [](CZVChunkNode& cash) {
         uint8_t* credit = cash.GetData() + 12 + 40 * 1 + 24;
         StoreLE32(credit, LoadLEInt32(credit) + 5000);
       }},
      {"the cash account under another id", [](CZVChunkNode& cash) { StoreLE32(cash.GetData(), 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CZVChunkNode> root = Root();
    CZVChunkNode* cash = CashRecord(*root);
    ASSERT_NE(cash, nullptr);
    ASSERT_GE(LoadLEInt32(cash->GetData() + 8), 2);
    c.damage(*cash);
    EXPECT_EQ(Load(Image(*root)), -1);
    EXPECT_FALSE(g_messages.empty());
  }
}

TEST_F(SaveConsistencyTest, PartsSwappedDuplicatedOrDroppedAreRefused) {
  struct Case {
    const char* what;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"evaluator and victory conditions swapped", {0, 1, 2, 3, 4, 6, 5}},
      {"tile map and facilities swapped", {1, 0, 2, 3, 4, 5, 6}},
      {"victory conditions twice", {0, 1, 2, 3, 4, 5, 6, 6}},
      {"evaluator dropped", {0, 1, 2, 3, 4, 6}},
      {"colonies in place of the invasion", {0, 1, 2, 4, 4, 5, 6}},
  };
  // A decided scenario must not come back undecided.
  model.GetVictoryConditions().SetUndecided(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(Image(*Root(c.order))), -1);
    EXPECT_FALSE(g_messages.empty());
  }
  EXPECT_EQ(Load(Image(*Root())), 0) << Messages();
}

TEST_F(SaveConsistencyTest, AVictoryConditionChildTooManyIsRefused) {
  ASSERT_GT(model.GetVictoryConditions().GetConditionCount(), 0);
  const std::unique_ptr<CZVChunkNode> root = Root({0, 1, 2, 3, 4, 5, 6}, [](int part, CZVChunkNode& node) {
    if (part == 6) {
      EXPECT_EQ(node.AddChild(std::make_unique<CZVChunkNode>(CZVVictoryCondition::kNodeSize)), 0);
    }
  });
  EXPECT_EQ(Load(Image(*root)), -1);
}

TEST_F(SaveConsistencyTest, AHeaderThatDisagreesWithTheBodyIsRefused) {
  const std::unique_ptr<CZVChunkNode> root = Root();
  EXPECT_EQ(Load(Image(*root, false)), -1) << "an undecided game under a decided header";
  std::vector<uint8_t> image = Image(*root);
  image[141] = 'X';  // another title
  EXPECT_EQ(Load(image), -1);
}

TEST_F(SaveConsistencyTest, ScenarioFiguresThatDisagreeAreRefused) {
  model.GetEvaluator().Bind(&model.GetFirm(), 20, 41, 0);
  EXPECT_EQ(Load(Image(*Root())), -1);
  EXPECT_TRUE(Said("勝利条件")) << Messages();
  model.GetEvaluator().Bind(&model.GetFirm(), 20, 40, 7);
  EXPECT_EQ(Load(Image(*Root())), -1);
}

TEST_F(SaveConsistencyTest, CasualtiesOutOfRangeAreRefused) {
  for (int casualties : {-1, INT_MAX}) {
    std::unique_ptr<CZVChunkNode> root = Root();
    int cursor = 4;
    root->WriteInt(&cursor, casualties);
    EXPECT_EQ(Load(Image(*root)), -1) << casualties;
  }
}

TEST_F(SaveConsistencyTest, ARefusalNamesThePart) {
  std::unique_ptr<CZVChunkNode> root = Root();
  // The evaluator's version from the future.
  int cursor = 0;
  root->GetChild(5)->WriteInt(&cursor, 10001);
  EXPECT_EQ(Load(Image(*root)), -1);
  EXPECT_TRUE(Said("勝利条件の評価")) << Messages();
}

TEST_F(SaveConsistencyTest, TheSessionKeepsItsGameWhenALoadIsRefused) {
  ScratchFolder dir;
  CZVGameSession session;
  session.Attach(nullptr);
  const std::string good = dir.Path("good.zvs");
  std::vector<uint8_t> image = Image(*Root());
  dir.Write("good.zvs", std::string(image.begin(), image.end()));
  ASSERT_EQ(session.Load(good.c_str()), 0) << Messages();
  const int64_t cash = session.GetModel().GetCash();
  const int day = session.GetModel().GetDay();

  std::unique_ptr<CZVChunkNode> root = Root();
  StoreLE32(CashRecord(*root)->GetData() + 8, 0);
  image = Image(*root);
  dir.Write("bad.zvs", std::string(image.begin(), image.end()));
  EXPECT_EQ(session.Load(dir.Path("bad.zvs").c_str()), -1);
  EXPECT_TRUE(Said("矛盾")) << Messages();
  EXPECT_EQ(session.GetModel().GetCash(), cash);
  EXPECT_EQ(session.GetModel().GetDay(), day);
}

TEST_F(SaveConsistencyTest, AHeaderStatingAHugeBodyIsRefusedBeforeReading) {
  ScratchFolder dir;
  std::vector<uint8_t> image = Image(*Root());
  StoreLE32(image.data() + 272, uint32_t(kMaxSaveBodySize + 1));
  dir.Write("huge.zvs", std::string(image.begin(), image.end()));
  CZVGameModel fresh;
  fresh.Initialize();
  const int day = *GetDayCounter();
  EXPECT_EQ(ReadSaveFileInto(dir.Path("huge.zvs"), fresh), -1);
  *GetDayCounter() = day;
  EXPECT_TRUE(Said("本体の大きさ")) << Messages();
}

#if !defined(_WIN32)
// A large file that is no save: only its header is read. (Sparse, so it takes no disk.)
TEST_F(SaveConsistencyTest, ALargeFileThatIsNoSaveIsRefusedAtOnce) {
  ScratchFolder dir;
  const std::string path = dir.Path("large.zvs");
  {
    std::ofstream out(path, std::ios::binary);
    out << "not a save";
    out.seekp((std::streamoff(1) << 31) - 1);
    out.put('\0');
  }
  CZVGameModel fresh;
  fresh.Initialize();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadSaveFileInto(path, fresh), -1);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0);
  EXPECT_TRUE(Said("セーブファイルではない")) << Messages();
}
#endif

}  // namespace
