// Whether the screen is read faster by locking the back buffer itself or by copying it
// through a render target into system memory; drivers differ widely, so it is timed.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/device_creation.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

const int kPasses = 3;

int64_t Now() { return GetGraphicsSystemCalls()->nowMicroseconds(); }

int BytesPerPixel(uint32_t format) {
  return format == kFmtR5G6B5 || format == kFmtX1R5G5B5 || format == kFmtA1R5G5B5 ? 2 : 4;
}

void CopyRows(const DeviceLockedRect& from, unsigned char* to, int toPitch, int rows, int rowBytes) {
  const unsigned char* source = static_cast<const unsigned char*>(from.bits);
  for (int y = 0; y < rows; ++y) std::memcpy(to + y * toPitch, source + y * from.pitch, rowBytes);
}

// Microseconds to lock and copy an n x n corner of the back buffer; -1 when it fails.
int64_t TimeBackBufferLock(int n, uint32_t format) {
  void* plain = nullptr;
  if (DeviceCreateOffscreenPlainSurface(n, n, format, kPoolSystemMem, &plain) < 0 || plain == nullptr) return -1;
  int64_t elapsed = -1;
  DeviceLockedRect target = {};
  if (SurfaceLockRect(plain, &target, nullptr, 0) >= 0) {
    const int64_t start = Now();
    const DeviceRect corner = {0, 0, n, n};
    DeviceLockedRect screen = {};
    if (SurfaceLockRect(Graphics().direct3d.backBuffer, &screen, &corner, kLockReadOnly) >= 0) {
      CopyRows(screen, static_cast<unsigned char*>(target.bits), target.pitch, n, n * BytesPerPixel(format));
      SurfaceUnlockRect(Graphics().direct3d.backBuffer);
      elapsed = Now() - start;
    }
    SurfaceUnlockRect(plain);
  }
  ReleaseComObject(plain);
  return elapsed;
}

// Microseconds to copy the same corner through a render target and read it back.
int64_t TimeRenderTargetCopy(int n, uint32_t format, unsigned char* scratch) {
  const int64_t start = Now();
  void* target = nullptr;
  void* plain = nullptr;
  int64_t elapsed = -1;
  const DeviceRect corner = {0, 0, n, n};
  DeviceLockedRect locked = {};
  if (DeviceCreateRenderTarget(n, n, format, 0, 0, 0, &target) >= 0 && target != nullptr &&
      DeviceCreateOffscreenPlainSurface(n, n, format, kPoolSystemMem, &plain) >= 0 && plain != nullptr &&
      DeviceStretchRect(Graphics().direct3d.backBuffer, &corner, target, nullptr, 0) >= 0 &&
      DeviceGetRenderTargetData(target, plain) >= 0 && SurfaceLockRect(plain, &locked, nullptr, kLockReadOnly) >= 0) {
    const int rowBytes = n * BytesPerPixel(format);
    CopyRows(locked, scratch, rowBytes, n, rowBytes);
    SurfaceUnlockRect(plain);
    elapsed = 0;
  }
  ReleaseComObject(plain);
  ReleaseComObject(target);
  return elapsed < 0 ? -1 : Now() - start;
}

}  // namespace

void MeasureBackBufferReads() {
  Graphics().direct3dSettings.useBackBufferLock = 0;
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  int n = 256;
  while (n > width || n > height) n /= 2;
  const uint32_t format = Graphics().capabilities.backBufferFormat;
  unsigned char* scratch = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(n) * n * 4, __FILE__, __LINE__));
  int64_t lockTime = -1;
  int64_t copyTime = -1;
  for (int pass = 0; pass < kPasses && n > 0; ++pass) {
    lockTime = TimeBackBufferLock(n, format);
    copyTime = scratch != nullptr ? TimeRenderTargetCopy(n, format, scratch) : -1;
  }
  MemFree(scratch);
  if (lockTime < 0 || copyTime < 0) {
    LogWrite("バックバッファロックはロックできません\n");
    return;
  }
  LogPrintf("バックバッファロック転送の時間:%dnsec  一時的な描画可能バッファを使用した転送の時間:%dnsec",
            static_cast<int>(lockTime), static_cast<int>(copyTime));
  if (lockTime < copyTime) {
    Graphics().direct3dSettings.useBackBufferLock = 1;
    LogWrite("バックバッファロックを使用します\n");
  } else {
    LogWrite("バックバッファロックを使用しません\n");
  }
}
