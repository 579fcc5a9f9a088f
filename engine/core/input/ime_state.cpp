#include "engine/core/input/ime_state.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"

ImeState g_ImeState = {0, 0, 0, {0}, {0}, 0, nullptr, 0, 0, -1};

namespace {

// The first version code that reports the IME's open status through the composition
// messages (Windows Vista).
const int kOsReportsOpenStatus = 0x108;

const int kReopenFirstStep = 1;
const int kReopenLastStep = 4;

}  // namespace

void ClearTextInputState() {
  FreeImeCandidateList();
  std::memset(&g_ImeState, 0, sizeof g_ImeState);
  g_ImeState.activeTextEntry = -1;
}

int ReadCompositionText(const ImeContextCalls& calls, char text[kCompositionTextSize]) {
  text[0] = '\0';
  if (calls.getComposition == nullptr) return 0;
  // One byte stays free for the terminator.
  long length = calls.getComposition(calls.context, text, kCompositionTextSize - 1);
  if (length < 0) length = 0;
  if (length > kCompositionTextSize - 1) length = kCompositionTextSize - 1;
  text[length] = '\0';
  return static_cast<int>(length);
}

void OnImeCompositionStart(int osVersionCode) {
  if (osVersionCode >= kOsReportsOpenStatus && g_ImeState.open == 0) g_ImeState.open = 1;
}

void OnImeCompositionEnd(int osVersionCode) {
  g_ImeState.composition[0] = '\0';
  if (osVersionCode >= kOsReportsOpenStatus && g_ImeState.open == 1) g_ImeState.open = 0;
}

void FreeImeCandidateList() {
  MemFree(g_ImeState.candidateList);
  g_ImeState.candidateList = nullptr;
  g_ImeState.candidateListSize = 0;
}

int StoreImeCandidateList(const ImeContextCalls& calls, const void* window, unsigned long* wantedSize) {
  FreeImeCandidateList();
  if (calls.getCandidateList == nullptr) return 0;
  const unsigned long size = calls.getCandidateList(calls.context, nullptr, 0);
  if (size == 0) {
    LogWriteF("漢字変換候補のデータサイズが０でした  DefHWND:%p IMC:%p\n", window, calls.context);
    return 0;
  }
  void* block = MemAlloc(size, __FILE__, __LINE__);
  if (block == nullptr) {
    *wantedSize = size;
    return kCandidateListNoMemory;
  }
  if (calls.getCandidateList(calls.context, block, size) == 0) {
    MemFree(block);
    LogWriteF("漢字変換候補の取得に失敗しました  BufSize:%lu\n", size);
    return 0;
  }
  g_ImeState.candidateList = block;
  g_ImeState.candidateListSize = static_cast<int>(size);
  return 0;
}

void ForgetImeInput() {
  FreeImeCandidateList();
  g_ImeState.composition[0] = '\0';
}

int RequestImeReopenIfOpen() {
  if (!g_ImeState.enabled || !g_ImeState.open) return 0;
  g_ImeState.resetStep = kReopenFirstStep;
  return 1;
}

void RunImeReopenSequence(const ImeContextCalls& calls) {
  for (; g_ImeState.resetStep >= kReopenFirstStep && g_ImeState.resetStep <= kReopenLastStep; ++g_ImeState.resetStep) {
    switch (g_ImeState.resetStep) {
      case 1:
        g_ImeState.composition[0] = '\0';
        g_ImeState.savedComposition[0] = '\0';
        g_ImeState.savedCompositionLength = ReadCompositionText(calls, g_ImeState.savedComposition);
        if (calls.cancelComposition != nullptr) calls.cancelComposition(calls.context);
        break;
      case 2:
        if (calls.setOpenStatus != nullptr) calls.setOpenStatus(calls.context, 0);
        break;
      case 3:
        if (calls.setOpenStatus != nullptr) calls.setOpenStatus(calls.context, 1);
        break;
      case 4:
        if (calls.setOpenStatus != nullptr) calls.setOpenStatus(calls.context, 1);
        if (calls.setComposition != nullptr) {
          calls.setComposition(calls.context, g_ImeState.savedComposition,
                               static_cast<unsigned long>(g_ImeState.savedCompositionLength));
        }
        break;
    }
  }
  g_ImeState.resetStep = 0;
}
