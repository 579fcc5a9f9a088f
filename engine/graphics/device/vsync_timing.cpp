#include "engine/graphics/device/vsync_timing.h"

#include "engine/core/base/engine_status.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"

namespace {

int64_t g_interval = -1;
int64_t g_lastBlank = 0;

const int kMaxBlanks = 60;
const int kSteadyBlanks = 10;
const int64_t kSteadyMicroseconds = 1000;

int64_t Now() { return GetGraphicsSystemCalls()->nowMicroseconds(); }
void SleepFor(int milliseconds) { GetGraphicsSystemCalls()->sleepMilliseconds(milliseconds); }
void WaitForBlank(void* directDraw) { GetDirect3DCalls()->directDrawWaitForVerticalBlank(directDraw); }

}  // namespace

void MeasureVSyncInterval() {
  g_interval = -1;
  void* directDraw = Graphics().direct3d.directDraw;
  if (directDraw != nullptr) {
    WaitForBlank(directDraw);
    int64_t previous = Now();
    int64_t previousDifference = 0;
    int64_t sum = 0;
    int counted = 0;
    for (int i = 0; i < kMaxBlanks && counted < kSteadyBlanks; ++i) {
      WaitForBlank(directDraw);
      const int64_t now = Now();
      const int64_t difference = now - previous;
      previous = now;
      const int64_t change = difference - previousDifference;
      if (change > -kSteadyMicroseconds && change < kSteadyMicroseconds) {
        ++counted;
        sum += difference;
      } else {
        counted = 0;
        sum = 0;
      }
      previousDifference = difference;
      if (counted == kSteadyBlanks) g_interval = sum / counted;
      SleepFor(5);
    }
  }
  WaitVerticalSync();
}

int64_t GetVSyncInterval() { return g_interval; }

void WaitVerticalSync() {
  void* directDraw = Graphics().direct3d.directDraw;
  if (directDraw == nullptr) return;
  const int64_t threshold = g_interval >= 0 ? g_interval - 3000 : 4000;
  if (Now() - g_lastBlank >= threshold) {
    WaitForBlank(directDraw);
    g_lastBlank = Now();
    SleepFor(0);
    return;
  }
  SleepFor(0);
  while (Now() - g_lastBlank < threshold) SleepFor(1);
  WaitForBlank(directDraw);
  g_lastBlank = Now();
}

int IsVSyncWaitEnabled() { return Graphics().draw.vsyncWaitOff ? 0 : 1; }

int EnableVSyncWait(int enable) {
  Graphics().draw.vsyncWaitOff = enable == 0 ? 1 : 0;
  if (!IsEngineStarted()) Graphics().draw.vsyncWaitOffAtStart = Graphics().draw.vsyncWaitOff;
  return 0;
}
