// The IME messages of the library's window and the reopening sequence after
// re-activation, with fake Imm32 entry points in the system-DLL table.
#include "tests/core/win32/input_test_window.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/input/ime_state.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/message_pump.h"
#include "engine/core/system/win32/main_window.h"

namespace {

const HIMC kContext = reinterpret_cast<HIMC>(static_cast<uintptr_t>(0x5A5A0));

// What the fake IME holds and the calls it received.
struct FakeImm {
  std::vector<std::string> calls;
  int contextsTaken = 0;
  int contextsReleased = 0;
  HWND contextWindow = nullptr;
  std::string composition;
  bool fillWholeBuffer = false;
  std::string candidates = "candidates";
  DWORD candidateSize = 0;  // 0: candidates.size()
  bool candidateCopyFails = false;
  BOOL openStatus = FALSE;
  std::vector<std::pair<HWND, BOOL>> enableCalls;
};

FakeImm* g_imm = nullptr;

HIMC WINAPI FakeGetContext(HWND window) {
  ++g_imm->contextsTaken;
  g_imm->contextWindow = window;
  return kContext;
}

BOOL WINAPI FakeReleaseContext(HWND, HIMC context) {
  if (context == kContext) ++g_imm->contextsReleased;
  return TRUE;
}

BOOL WINAPI FakeGetOpenStatus(HIMC) {
  g_imm->calls.push_back("get open status");
  return g_imm->openStatus;
}

BOOL WINAPI FakeNotify(HIMC, DWORD action, DWORD index, DWORD value) {
  char text[64];
  std::snprintf(text, sizeof text, "notify %lu %lu %lu", action, index, value);
  g_imm->calls.push_back(text);
  if (action == NI_COMPOSITIONSTR && index == CPS_CANCEL) g_imm->composition.clear();
  return TRUE;
}

BOOL WINAPI FakeSetOpenStatus(HIMC, BOOL open) {
  g_imm->calls.push_back(open ? "open" : "close");
  g_imm->openStatus = open;
  return TRUE;
}

DWORD WINAPI FakeGetCandidateList(HIMC, DWORD index, LPCANDIDATELIST list, DWORD size) {
  char text[64];
  std::snprintf(text, sizeof text, "candidates %lu %lu", index, size);
  g_imm->calls.push_back(text);
  const DWORD need = g_imm->candidateSize != 0 ? g_imm->candidateSize : static_cast<DWORD>(g_imm->candidates.size());
  if (list == nullptr) return need;
  if (g_imm->candidateCopyFails) return 0;
  std::memcpy(list, g_imm->candidates.data(), std::min<size_t>(size, g_imm->candidates.size()));
  return need;
}

LONG WINAPI FakeGetComposition(HIMC, DWORD index, LPVOID buffer, DWORD size) {
  char text[64];
  std::snprintf(text, sizeof text, "get composition %lu %lu", index, size);
  g_imm->calls.push_back(text);
  if (g_imm->fillWholeBuffer) {
    std::memset(buffer, 'x', size);
    return static_cast<LONG>(size);
  }
  const size_t n = std::min<size_t>(size, g_imm->composition.size());
  std::memcpy(buffer, g_imm->composition.data(), n);
  return static_cast<LONG>(n);
}

BOOL WINAPI FakeSetComposition(HIMC, DWORD index, LPVOID text, DWORD length, LPVOID reading, DWORD readingLength) {
  char line[64];
  std::snprintf(line, sizeof line, "set composition %lu %lu %d %lu", index, length, reading == nullptr ? 1 : 0,
                readingLength);
  g_imm->calls.push_back(line);
  g_imm->composition.assign(static_cast<const char*>(text), length);
  return TRUE;
}

BOOL WINAPI FakeEnableIme(HWND window, BOOL enable) {
  g_imm->enableCalls.emplace_back(window, enable);
  return TRUE;
}

class ImeMessages : public input_test::InputWindowTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InputWindowTest::SetUp();
    g_imm = &imm_;
    g_SystemDlls.ImmGetContext = FakeGetContext;
    g_SystemDlls.ImmReleaseContext = FakeReleaseContext;
    g_SystemDlls.ImmGetOpenStatus = FakeGetOpenStatus;
    g_SystemDlls.ImmNotifyIME = FakeNotify;
    g_SystemDlls.ImmSetOpenStatus = FakeSetOpenStatus;
    g_SystemDlls.ImmGetCandidateListA = FakeGetCandidateList;
    g_SystemDlls.ImmGetCompositionStringA = FakeGetComposition;
    g_SystemDlls.ImmSetCompositionStringA = FakeSetComposition;
    g_SystemDlls.WINNLSEnableIME = FakeEnableIme;
    InitCharBuffer();
  }
  void TearDown() override {
    ClearTextInputState();
    g_Window.ringCount = 0;
    g_Window.ringRead = 0;
    g_Window.ringWrite = 0;
    InputWindowTest::TearDown();
    g_imm = nullptr;
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return StoreImeCandidates(window_, message, wParam, lParam);
  }

  FakeImm imm_;
};

TEST_F(ImeMessages, StartUpStepLogsAndClears) {
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "文字コードバッファの初期化を行います... 完了しました"));
  EXPECT_EQ(-1, g_ImeState.activeTextEntry);
  EXPECT_EQ(0, IsImeEnabled());
}

TEST_F(ImeMessages, CompositionStartAndEndTrackTheOpenStatusFromVistaOn) {
  SetOsVersionCode(kOsWindowsXp);
  EXPECT_EQ(0, Send(WM_IME_STARTCOMPOSITION));
  EXPECT_EQ(0, g_ImeState.open);
  SetOsVersionCode(kOsWindowsVista);
  EXPECT_EQ(0, Send(WM_IME_STARTCOMPOSITION));
  EXPECT_EQ(1, g_ImeState.open);
  std::strcpy(g_ImeState.composition, "abc");
  SetOsVersionCode(kOsWindowsXp);
  EXPECT_EQ(0, Send(WM_IME_ENDCOMPOSITION));
  EXPECT_EQ(1, g_ImeState.open);
  EXPECT_STREQ("", g_ImeState.composition);
  SetOsVersionCode(kOsWindows7);
  EXPECT_EQ(0, Send(WM_IME_ENDCOMPOSITION));
  EXPECT_EQ(0, g_ImeState.open);
  EXPECT_TRUE(imm_.calls.empty());
}

TEST_F(ImeMessages, CompositionIsReadFromTheWindowsContext) {
  imm_.composition = "にほんご";
  EXPECT_EQ(0, Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR));
  EXPECT_STREQ("にほんご", g_ImeState.composition);
  EXPECT_EQ(std::vector<std::string>{"get composition 8 1023"}, imm_.calls);  // GCS_COMPSTR, room for the end
  EXPECT_EQ(window_, imm_.contextWindow);
  EXPECT_EQ(1, imm_.contextsTaken);
  EXPECT_EQ(1, imm_.contextsReleased);
}

// A composition that fills the whole field is cut one byte short and terminated.
TEST_F(ImeMessages, FullCompositionStaysTerminated) {
  imm_.fillWholeBuffer = true;
  EXPECT_EQ(0, Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR));
  EXPECT_EQ(static_cast<size_t>(kCompositionTextSize - 1), std::strlen(g_ImeState.composition));
}

TEST_F(ImeMessages, CandidateNotificationsKeepTheList) {
  for (WPARAM notification : {IMN_OPENCANDIDATE, IMN_CHANGECANDIDATE, IMN_SETCANDIDATEPOS}) {
    imm_.calls.clear();
    imm_.candidates = "list " + std::to_string(notification);
    EXPECT_EQ(0, Send(WM_IME_NOTIFY, notification));
    ASSERT_NE(nullptr, g_ImeState.candidateList) << notification;
    EXPECT_EQ(static_cast<int>(imm_.candidates.size()), g_ImeState.candidateListSize);
    EXPECT_EQ(0, std::memcmp(g_ImeState.candidateList, imm_.candidates.data(), imm_.candidates.size()));
    const std::vector<std::string> expected = {"candidates 0 0",
                                               "candidates 0 " + std::to_string(imm_.candidates.size())};
    EXPECT_EQ(expected, imm_.calls) << notification;
  }
  EXPECT_EQ(imm_.contextsTaken, imm_.contextsReleased);
  EXPECT_EQ(0, Send(WM_IME_NOTIFY, IMN_CLOSECANDIDATE));
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  EXPECT_EQ(0, g_ImeState.candidateListSize);
}

TEST_F(ImeMessages, OtherNotificationsLeaveTheListAlone) {
  Send(WM_IME_NOTIFY, IMN_OPENCANDIDATE);
  imm_.calls.clear();
  Send(WM_IME_NOTIFY, IMN_SETCONVERSIONMODE);
  Send(WM_IME_NOTIFY, IMN_OPENSTATUSWINDOW);
  EXPECT_TRUE(imm_.calls.empty());
  EXPECT_NE(nullptr, g_ImeState.candidateList);
}

TEST_F(ImeMessages, EmptyAndFailedCandidateListsAreLogged) {
  imm_.candidates.clear();
  Send(WM_IME_NOTIFY, IMN_OPENCANDIDATE);
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  char line[128];
  std::snprintf(line, sizeof line, "漢字変換候補のデータサイズが０でした  DefHWND:%p IMC:%p",
                static_cast<void*>(window_), static_cast<void*>(kContext));
  std::vector<std::string> lines = LogLines();
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << LogText();

  imm_.candidates = "twelve bytes";
  imm_.candidateCopyFails = true;
  Send(WM_IME_NOTIFY, IMN_CHANGECANDIDATE);
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  lines = LogLines();
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "漢字変換候補の取得に失敗しました  BufSize:12"))
      << LogText();
}

TEST_F(ImeMessages, CandidateListBeyondMemoryEndsTheProgram) {
  EXPECT_EXIT(
      {
        imm_.candidateSize = 0xFFFFFFF0u;
        Send(WM_IME_NOTIFY, IMN_OPENCANDIDATE);
      },
      testing::ExitedWithCode(input_test::kAbortExitCode), "");
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(lines.end(),
            std::find(lines.begin(), lines.end(),
                      "漢字変換候補を保存するメモリの確保に失敗しました( 確保しようとしたサイズ 4294967280 バイト )"))
      << LogText();
}

TEST_F(ImeMessages, OpenStatusIsReadAfterTheImesOwnMessages) {
  imm_.openStatus = TRUE;
  EXPECT_EQ(0, Send(WM_IME_NOTIFY, IMN_SETOPENSTATUS));
  EXPECT_EQ(1, g_ImeState.open);
  imm_.openStatus = FALSE;
  EXPECT_EQ(0, Send(WM_IME_NOTIFY, IMN_SETOPENSTATUS));
  EXPECT_EQ(0, g_ImeState.open);
  EXPECT_EQ(0, g_ImeState.inOpenStatusWait);
  EXPECT_EQ(imm_.contextsTaken, imm_.contextsReleased);

  // Inside the step (a notification from its own pumping) nothing happens.
  imm_.calls.clear();
  imm_.openStatus = TRUE;
  g_ImeState.inOpenStatusWait = 1;
  EXPECT_EQ(0, Send(WM_IME_NOTIFY, IMN_SETOPENSTATUS));
  EXPECT_EQ(0, g_ImeState.open);
  EXPECT_TRUE(imm_.calls.empty());
}

// The open-status step pumps from inside the window procedure: it dispatches waiting
// messages but leaves the activation changes and the per-frame work (here a pending
// reopening sequence) to the outer pump.
TEST_F(ImeMessages, OpenStatusPumpOnlyDispatches) {
  input_test::AppMessagesSeen().clear();
  ASSERT_TRUE(PostMessageA(window_, WM_APP + 7, 0, 0));
  g_Window.ring[0] = ActivationChange{1, 1};
  g_Window.ringCount = 1;
  g_Window.ringWrite = 1;
  g_ImeState.enabled = 1;
  g_ImeState.open = 1;
  ASSERT_EQ(1, RequestImeReopen());
  imm_.openStatus = TRUE;

  EXPECT_EQ(0, Send(WM_IME_NOTIFY, IMN_SETOPENSTATUS));
  EXPECT_EQ(std::vector<UINT>{WM_APP + 7}, input_test::AppMessagesSeen());
  EXPECT_EQ(1, g_Window.ringCount);
  EXPECT_EQ(1, g_ImeState.resetStep);
  EXPECT_EQ(std::vector<std::string>{"get open status"}, imm_.calls);
}

// Alt+Tab away and back with a half-typed word: the word is back in the composition once
// the pump's typed-text step has run.
TEST_F(ImeMessages, CompositionSurvivesReactivation) {
  SetOsVersionCode(kOsWindows7);
  ASSERT_EQ(0, EnableIme(1));
  Send(WM_IME_STARTCOMPOSITION);
  ASSERT_EQ(1, g_ImeState.open);
  imm_.composition = "へんかん";
  HandleActivation(WA_INACTIVE, 0);
  ASSERT_EQ(0, g_Window.active);
  HandleActivation(WA_ACTIVE, 0);
  ASSERT_EQ(1, g_Window.active);
  EXPECT_EQ(1, g_ImeState.resetStep);
  EXPECT_TRUE(imm_.calls.empty());

  EXPECT_EQ(0, PumpMessages());
  const std::vector<std::string> expected = {
      "get composition 8 1023",  // GCS_COMPSTR
      "notify 21 4 0",           // NI_COMPOSITIONSTR, CPS_CANCEL
      "close",
      "open",
      "open",
      "set composition 9 8 1 0",  // SCS_SETSTR, the 8 bytes read, no reading string
  };
  EXPECT_EQ(expected, imm_.calls);
  EXPECT_EQ("へんかん", imm_.composition);
  EXPECT_EQ(0, g_ImeState.resetStep);
  EXPECT_EQ(window_, imm_.contextWindow);
  EXPECT_EQ(imm_.contextsTaken, imm_.contextsReleased);

  imm_.calls.clear();
  EXPECT_EQ(0, PumpMessages());
  EXPECT_TRUE(imm_.calls.empty());  // once only
}

TEST_F(ImeMessages, NoReopeningWhenTheImeIsClosedOrNotEnabled) {
  SetOsVersionCode(kOsWindows7);
  imm_.composition = "かな";
  HandleActivation(WA_INACTIVE, 0);
  HandleActivation(WA_ACTIVE, 0);  // not enabled
  EnableIme(1);
  HandleActivation(WA_INACTIVE, 0);
  HandleActivation(WA_ACTIVE, 0);  // enabled, not open
  EXPECT_EQ(0, PumpMessages());
  EXPECT_TRUE(imm_.calls.empty());
}

TEST_F(ImeMessages, EnableImeSwitchesOnlyOnChange) {
  EXPECT_EQ(0, EnableIme(0));
  EXPECT_TRUE(imm_.enableCalls.empty());
  EXPECT_EQ(0, EnableIme(1));
  ASSERT_EQ(1u, imm_.enableCalls.size());
  EXPECT_EQ(std::make_pair(window_, TRUE), imm_.enableCalls[0]);
  EXPECT_EQ(1, IsImeEnabled());
  EXPECT_EQ(0, EnableIme(1));
  EXPECT_EQ(1u, imm_.enableCalls.size());

  Send(WM_IME_NOTIFY, IMN_OPENCANDIDATE);
  std::strcpy(g_ImeState.composition, "abc");
  ASSERT_NE(nullptr, g_ImeState.candidateList);
  EXPECT_EQ(0, EnableIme(0));
  ASSERT_EQ(2u, imm_.enableCalls.size());
  EXPECT_EQ(std::make_pair(window_, FALSE), imm_.enableCalls[1]);
  EXPECT_EQ(nullptr, g_ImeState.candidateList);
  EXPECT_STREQ("", g_ImeState.composition);
  EXPECT_EQ(0, IsImeEnabled());
}

TEST_F(ImeMessages, WindowEndLeavesNoTextEntryAndNoList) {
  const int blocks = MemGetLiveBlockCount();
  Send(WM_IME_NOTIFY, IMN_OPENCANDIDATE);
  ASSERT_EQ(blocks + 1, MemGetLiveBlockCount());
  g_ImeState.activeTextEntry = 3;
  EXPECT_EQ(0, DeleteAllStringEntries());
  EXPECT_EQ(-1, g_ImeState.activeTextEntry);
  EXPECT_EQ(blocks, MemGetLiveBlockCount());
}

}  // namespace
