// Linux has no library window: the scale is 1, the window is neither minimised nor
// inactive, there is no device context to copy into, no timer runs and no window is
// layered.
#include "engine/graphics/device/present_calls.h"

namespace {

void UnitScale(double* horizontal, double* vertical) {
  if (horizontal != nullptr) *horizontal = 1.0;
  if (vertical != nullptr) *vertical = 1.0;
}
int No() { return 0; }
int Yes() { return 1; }
int NoWindow(const ScreenBitmap*, const BitmapCopy*) { return -1; }
void NoTimer(void (*)()) {}
void Nothing() {}
int NoLayers(const PixelImage*) { return -1; }

const PresentCalls g_platformPresentCalls = {UnitScale, No, Yes, No, NoWindow, NoTimer, Nothing, No, NoLayers};

}  // namespace

const PresentCalls* GetPlatformPresentCalls() { return &g_platformPresentCalls; }
