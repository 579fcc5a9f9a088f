#include "engine/core/base/engine_status.h"

#include <atomic>

#include "engine/core/base/string_functions.h"

namespace {

// Read by the loading threads and the sound thread as well as the main thread.
struct EngineStatus {
  std::atomic<int> started{0};
  std::atomic<int> starting{0};
  std::atomic<int> quitting{0};
  std::atomic<int> asyncLoad{0};
  std::atomic<int> comStarted{0};
  std::atomic<int> osVersionCode{0};
  std::atomic<int> processorCount{1};
  std::atomic<int> mmx{0};
  std::atomic<uint32_t> mainThreadId{0};
  std::atomic<EndSequence> endSequence{nullptr};
  char startingFolder[kStartingFolderSize] = {};
};

EngineStatus g_status;

}  // namespace

int IsEngineStarted() { return g_status.started.load(); }
void SetEngineStarted(int flag) { g_status.started = flag != 0 ? 1 : 0; }
int IsEngineStarting() { return g_status.starting.load(); }
void SetEngineStarting(int flag) { g_status.starting = flag != 0 ? 1 : 0; }

int IsQuitting() { return g_status.quitting.load(); }
void SetQuittingFlag() { g_status.quitting = 1; }
void ClearQuittingFlag() { g_status.quitting = 0; }

void SetAsyncLoadOn(int flag) { g_status.asyncLoad = flag; }
int IsAsyncLoadOn() { return g_status.asyncLoad.load() != 0 ? 1 : 0; }

int IsComStarted() { return g_status.comStarted.load(); }
void SetComStarted(int flag) { g_status.comStarted = flag != 0 ? 1 : 0; }

int GetOsVersionCode() { return g_status.osVersionCode.load(); }
void SetOsVersionCode(int code) { g_status.osVersionCode = code; }

int GetProcessorCount() { return g_status.processorCount.load(); }
void SetProcessorCount(int count) { g_status.processorCount = count > 0 ? count : 1; }

int IsMmxAvailable() { return g_status.mmx.load(); }
void SetMmxAvailable(int flag) { g_status.mmx = flag != 0 ? 1 : 0; }

const char* GetStartingFolder() { return g_status.startingFolder; }

int SetStartingFolder(const char* folder) {
  if (folder == nullptr) folder = "";
  if (StringLength(folder) >= kStartingFolderSize) return -1;
  CopyString(g_status.startingFolder, folder);
  return 0;
}

uint32_t GetMainThreadId() { return g_status.mainThreadId.load(); }
void SetMainThreadId(uint32_t threadId) { g_status.mainThreadId = threadId; }

void SetEndSequence(EndSequence sequence) { g_status.endSequence = sequence; }
EndSequence GetEndSequence() { return g_status.endSequence.load(); }
