// The typed-text state behind the IME messages, driven through fake IME entry points:
// the composition text, the candidate list and its log lines, and the sequence that
// closes and reopens the IME with the composition put back.
#include "engine/core/input/ime_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "tests/core/core_test_support.h"

namespace {

// One fake input context; the calls it receives are recorded in order.
struct FakeIme {
  std::vector<std::string> calls;
  std::string composition;       // what the IME holds
  long compositionResult = -2;   // -2: the composition's length
  bool fillWholeBuffer = false;  // write every byte offered, as a full field would
  unsigned long requestedSize = 0;
  std::string candidates = "candidate list bytes";
  unsigned long candidateSize = 0;  // what the size query answers; 0: candidates.size()
  bool candidateCopyFails = false;
  std::string restored;
  unsigned long restoredLength = 0;
};

long FakeGetComposition(void* context, char* buffer, unsigned long size) {
  FakeIme& f = *static_cast<FakeIme*>(context);
  f.calls.push_back("get composition");
  f.requestedSize = size;
  if (f.fillWholeBuffer) {
    std::memset(buffer, 'x', size);
    return static_cast<long>(size);
  }
  const size_t n = f.composition.size() < size ? f.composition.size() : size;
  std::memcpy(buffer, f.composition.data(), n);
  return f.compositionResult == -2 ? static_cast<long>(n) : f.compositionResult;
}

int FakeSetComposition(void* context, const char* text, unsigned long length) {
  FakeIme& f = *static_cast<FakeIme*>(context);
  f.calls.push_back("set composition");
  f.restored.assign(text, length);
  f.restoredLength = length;
  return 1;
}

int FakeCancel(void* context) {
  static_cast<FakeIme*>(context)->calls.push_back("cancel");
  return 1;
}

int FakeSetOpen(void* context, int open) {
  static_cast<FakeIme*>(context)->calls.push_back(open ? "open" : "close");
  return 1;
}

unsigned long FakeGetCandidates(void* context, void* buffer, unsigned long size) {
  FakeIme& f = *static_cast<FakeIme*>(context);
  const unsigned long need = f.candidateSize != 0 ? f.candidateSize : static_cast<unsigned long>(f.candidates.size());
  if (buffer == nullptr) {
    f.calls.push_back("candidate size");
    return need;
  }
  f.calls.push_back("candidate copy " + std::to_string(size));
  if (f.candidateCopyFails) return 0;
  std::memcpy(buffer, f.candidates.data(), f.candidates.size() < size ? f.candidates.size() : size);
  return need;
}

ImeContextCalls CallsFor(FakeIme* fake) {
  return ImeContextCalls{fake, FakeGetComposition, FakeSetComposition, FakeCancel, FakeSetOpen, FakeGetCandidates};
}

class ImeStateTest : public core_test::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    ClearTextInputState();
  }
  void TearDown() override {
    ClearTextInputState();
    LogFixture::TearDown();
  }
  FakeIme fake_;
};

TEST_F(ImeStateTest, ClearedStateHasNoActiveTextEntry) {
  g_ImeState.enabled = 1;
  g_ImeState.open = 1;
  std::strcpy(g_ImeState.composition, "abc");
  ClearTextInputState();
  EXPECT_EQ(0, g_ImeState.enabled);
  EXPECT_EQ(0, g_ImeState.open);
  EXPECT_EQ('\0', g_ImeState.composition[0]);
  EXPECT_EQ(-1, g_ImeState.activeTextEntry);
}

// A composition as long as the field leaves room for the terminator: at most 1,023
// bytes are read and the text ends where the reading ended.
TEST_F(ImeStateTest, CompositionReadLeavesRoomForItsTerminator) {
  fake_.fillWholeBuffer = true;
  char text[kCompositionTextSize + 1];
  text[kCompositionTextSize] = 'G';  // guard just past the field
  EXPECT_EQ(kCompositionTextSize - 1, ReadCompositionText(CallsFor(&fake_), text));
  EXPECT_EQ(static_cast<unsigned long>(kCompositionTextSize - 1), fake_.requestedSize);
  EXPECT_EQ('\0', text[kCompositionTextSize - 1]);
  EXPECT_EQ('G', text[kCompositionTextSize]);
  EXPECT_EQ(static_cast<size_t>(kCompositionTextSize - 1), std::strlen(text));
}

TEST_F(ImeStateTest, CompositionEndsAtTheLengthTheImeReturns) {
  struct Case {
    const char* name;
    std::string held;
    long result;
    std::string expected;
  };
  const Case cases[] = {
      {"short", "かな", -2, "かな"},
      {"error", "かな", -1, ""},
      {"shorter than copied", "abcdef", 3, "abc"},
      {"claims more than the field", "abc", 5000, ""},  // checked by length below
  };
  for (const Case& c : cases) {
    fake_.composition = c.held;
    fake_.compositionResult = c.result;
    char text[kCompositionTextSize];
    std::memset(text, 'z', sizeof text);
    const int length = ReadCompositionText(CallsFor(&fake_), text);
    if (c.result == 5000) {
      EXPECT_EQ(kCompositionTextSize - 1, length) << c.name;
      EXPECT_EQ('\0', text[kCompositionTextSize - 1]) << c.name;
    } else {
      EXPECT_EQ(c.expected, std::string(text)) << c.name;
      EXPECT_EQ(static_cast<int>(c.expected.size()), length) << c.name;
    }
  }
}

TEST_F(ImeStateTest, CompositionMessagesTrackTheOpenStatusFromVistaOn) {
  struct Case {
    int os;
    bool start;
    int openBefore;
    int openAfter;
  };
  const Case cases[] = {
      {0x107, true, 0, 0},  {0x108, true, 0, 1},  {0x109, true, 1, 1}, {0x107, false, 1, 1},
      {0x108, false, 1, 0}, {0x109, false, 0, 0}, {0, true, 0, 0},  // versions the library does not know report nothing
  };
  for (const Case& c : cases) {
    g_ImeState.open = c.openBefore;
    std::strcpy(g_ImeState.composition, "abc");
    if (c.start) {
      OnImeCompositionStart(c.os);
      EXPECT_STREQ("abc", g_ImeState.composition);
    } else {
      OnImeCompositionEnd(c.os);
      EXPECT_STREQ("", g_ImeState.composition);
    }
    EXPECT_EQ(c.openAfter, g_ImeState.open) << std::hex << c.os << " " << c.start;
  }
}

TEST_F(ImeStateTest, CandidateListIsKeptAndReplaced) {
  const int blocksBefore = MemGetLiveBlockCount();
  unsigned long wanted = 0;
  ASSERT_EQ(0, StoreImeCandidateList(CallsFor(&fake_), nullptr, &wanted));
  ASSERT_NE(nullptr, g_ImeState.candidateList);
  EXPECT_EQ(static_cast<int>(fake_.candidates.size()), g_ImeState.candidateListSize);
  EXPECT_EQ(0, std::memcmp(g_ImeState.candidateList, fake_.candidates.data(), fake_.candidates.size()));
  EXPECT_EQ(blocksBefore + 1, MemGetLiveBlockCount());

  fake_.candidates = "second list";
  ASSERT_EQ(0, StoreImeCandidateList(CallsFor(&fake_), nullptr, &wanted));
  EXPECT_EQ(blocksBefore + 1, MemGetLiveBlockCount());  // the first one was freed
  EXPECT_EQ(0, std::memcmp(g_ImeState.candidateList, "second list", 11));
  const std::vector<std::string> expected = {"candidate size", "candidate copy 20", "candidate size",
                                             "candidate copy 11"};
  EXPECT_EQ(expected, fake_.calls);

  FreeImeCandidateList();
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  EXPECT_EQ(0, g_ImeState.candidateListSize);
  EXPECT_EQ(blocksBefore, MemGetLiveBlockCount());
}

TEST_F(ImeStateTest, EmptyCandidateListIsLoggedWithWindowAndContext) {
  fake_.candidates.clear();
  unsigned long wanted = 0;
  int window = 0;
  EXPECT_EQ(0, StoreImeCandidateList(CallsFor(&fake_), &window, &wanted));
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  const std::string log = LogText();
  EXPECT_NE(std::string::npos, log.find("漢字変換候補のデータサイズが０でした  DefHWND:")) << log;
  char values[64];
  std::snprintf(values, sizeof values, "DefHWND:%p IMC:%p\r\n", static_cast<void*>(&window),
                static_cast<void*>(&fake_));
  EXPECT_NE(std::string::npos, log.find(values)) << log;
}

TEST_F(ImeStateTest, FailedCandidateFetchFreesTheBlockAndLogsItsSize) {
  const int blocksBefore = MemGetLiveBlockCount();
  fake_.candidateCopyFails = true;
  unsigned long wanted = 0;
  EXPECT_EQ(0, StoreImeCandidateList(CallsFor(&fake_), nullptr, &wanted));
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  EXPECT_EQ(blocksBefore, MemGetLiveBlockCount());
  EXPECT_NE(std::string::npos, LogText().find("漢字変換候補の取得に失敗しました  BufSize:20\r\n")) << LogText();
}

TEST_F(ImeStateTest, CandidateListThatCannotBeAllocatedIsReportedWithItsSize) {
  fake_.candidateSize = 0xFFFFFFF0u;  // more than the allocator hands out
  unsigned long wanted = 0;
  EXPECT_EQ(kCandidateListNoMemory, StoreImeCandidateList(CallsFor(&fake_), nullptr, &wanted));
  EXPECT_EQ(0xFFFFFFF0u, wanted);
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  // The list was never asked for.
  EXPECT_EQ(std::vector<std::string>{"candidate size"}, fake_.calls);
}

TEST_F(ImeStateTest, ReopeningSequencePutsTheCompositionBack) {
  g_ImeState.enabled = 1;
  g_ImeState.open = 1;
  std::strcpy(g_ImeState.composition, "old");
  fake_.composition = "へんかん";
  ASSERT_EQ(1, RequestImeReopenIfOpen());
  EXPECT_EQ(1, g_ImeState.resetStep);
  RunImeReopenSequence(CallsFor(&fake_));
  const std::vector<std::string> expected = {"get composition", "cancel", "close", "open", "open", "set composition"};
  EXPECT_EQ(expected, fake_.calls);
  EXPECT_EQ(static_cast<unsigned long>(kCompositionTextSize - 1), fake_.requestedSize);
  EXPECT_EQ(std::string("へんかん"), fake_.restored);
  EXPECT_EQ(8u, fake_.restoredLength);  // the length read, not a fixed field size
  EXPECT_EQ(0, g_ImeState.resetStep);
  EXPECT_STREQ("", g_ImeState.composition);

  fake_.calls.clear();
  RunImeReopenSequence(CallsFor(&fake_));  // nothing pending
  EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(ImeStateTest, ReopeningIsRequestedOnlyWhenEnabledAndOpen) {
  const int combos[3][2] = {{0, 1}, {1, 0}, {0, 0}};
  for (const auto& c : combos) {
    g_ImeState.enabled = c[0];
    g_ImeState.open = c[1];
    EXPECT_EQ(0, RequestImeReopenIfOpen());
    EXPECT_EQ(0, g_ImeState.resetStep);
  }
}

TEST_F(ImeStateTest, MissingEntryPointsAreSkipped) {
  g_ImeState.enabled = 1;
  g_ImeState.open = 1;
  RequestImeReopenIfOpen();
  ImeContextCalls none = {&fake_, nullptr, nullptr, nullptr, nullptr, nullptr};
  RunImeReopenSequence(none);
  EXPECT_EQ(0, g_ImeState.resetStep);
  unsigned long wanted = 0;
  EXPECT_EQ(0, StoreImeCandidateList(none, nullptr, &wanted));
  char text[kCompositionTextSize] = "x";
  EXPECT_EQ(0, ReadCompositionText(none, text));
  EXPECT_STREQ("", text);
}

TEST_F(ImeStateTest, ForgettingInputDropsListAndComposition) {
  unsigned long wanted = 0;
  StoreImeCandidateList(CallsFor(&fake_), nullptr, &wanted);
  std::strcpy(g_ImeState.composition, "abc");
  ForgetImeInput();
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  EXPECT_EQ(0, g_ImeState.candidateListSize);
  EXPECT_STREQ("", g_ImeState.composition);
}

}  // namespace
