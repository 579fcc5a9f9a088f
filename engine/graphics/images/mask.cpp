#include "engine/graphics/images/mask.h"

#include "engine/core/base/mem_alloc.h"

namespace {

const int kMaxMasks = 512;

struct MaskSystem {
  int registered;
  int screenOn;  // the setting
  int inUse;
  int wanted;
};
MaskSystem g_mask = {0, 1, 0, 0};

}  // namespace

int RegisterMaskType() {
  if (g_mask.registered) return -1;
  if (HandleTypeInit(kHandleTypeMask, sizeof(MaskRecord), kMaxMasks, nullptr, ReleaseMaskRecord, "マスク") != 0) {
    return -1;
  }
  g_mask.registered = 1;
  return 0;
}

int ReleaseMaskRecord(HandleHeader* record) {
  MaskRecord* mask = reinterpret_cast<MaskRecord*>(record);
  if (mask->data != nullptr) MemFree(mask->data);
  mask->data = nullptr;
  return 0;
}

int EndMaskSystem() {
  if (!g_mask.registered) return -1;
  if (g_mask.screenOn) EnableMaskScreen(0);
  ReleaseMaskScreen();
  g_mask.wanted = 0;
  g_mask.inUse = 0;
  HandleDeleteAll(kHandleTypeMask, nullptr);
  HandleTypeTerminate(kHandleTypeMask);
  g_mask.registered = 0;
  return 0;
}

int IsMaskScreenEnabled() { return g_mask.screenOn; }

// Switching needs the mask buffer, which no operation builds.
int EnableMaskScreen(int) { return -1; }

int BuildMaskScreen(int) { return 0; }

int RestoreMaskScreen() {
  if (!g_mask.registered) return -1;
  BuildMaskScreen(g_mask.wanted);
  if (g_mask.screenOn) EnableMaskScreen(1);
  return 0;
}

int ReleaseMaskScreen() { return 0; }

void ResetMaskScreenSetting() {
  g_mask.screenOn = 1;
  g_mask.inUse = 0;
}

int BeginMaskedDraw(const int*) { return 0; }
int EndMaskedDraw(const int*) { return 0; }
