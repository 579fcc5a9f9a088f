// A display and window for the screen-mode code that records: display changes are
// logged as "change(width,height,bits,frequency,fullScreen)" and succeed unless a test
// refuses them, the display lists the modes a test gives it, and a fatal stop is
// recorded and returns.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/graphics/device/screen_mode_calls.h"
#include "engine/graphics/screen_mode.h"

namespace graphics_test {

class ScreenModeFake;
inline ScreenModeFake*& ActiveScreenModeFake() {
  static ScreenModeFake* fake = nullptr;
  return fake;
}

class ScreenModeFake {
 public:
  std::vector<DisplayMode> modes;
  // Results of the next display changes, in order; success when empty.
  std::deque<int> changeResults;
  std::vector<std::string> changes;
  int windowStyles = 0;
  int pumps = 0;
  std::vector<std::string> aborts;

  ScreenModeFake() {
    ActiveScreenModeFake() = this;
    calls_.changeDisplayMode = [](int width, int height, int bits, int frequency, int fullScreen) {
      ScreenModeFake& f = *ActiveScreenModeFake();
      f.changes.push_back("change(" + std::to_string(width) + "," + std::to_string(height) + "," +
                          std::to_string(bits) + "," + std::to_string(frequency) + "," + std::to_string(fullScreen) +
                          ")");
      if (f.changeResults.empty()) return 0;
      const int result = f.changeResults.front();
      f.changeResults.pop_front();
      return result;
    };
    calls_.enumDisplayMode = [](int index, int* width, int* height, int* bits, int* frequency) {
      const std::vector<DisplayMode>& modes = ActiveScreenModeFake()->modes;
      if (index < 0 || index >= static_cast<int>(modes.size())) return -1;
      const DisplayMode& mode = modes[static_cast<size_t>(index)];
      *width = mode.width;
      *height = mode.height;
      *bits = mode.colorBits;
      *frequency = mode.refreshRate;
      return 0;
    };
    calls_.applyWindowStyle = []() {
      ++ActiveScreenModeFake()->windowStyles;
      return 0;
    };
    calls_.pumpMessages = []() {
      ++ActiveScreenModeFake()->pumps;
      return 0;
    };
    calls_.abortWithLog = [](const char* text) { ActiveScreenModeFake()->aborts.push_back(text); };
    SetScreenModeCalls(&calls_);
    FreeDisplayModeList();
  }
  ~ScreenModeFake() {
    FreeDisplayModeList();
    SetScreenModeCalls(nullptr);
    ActiveScreenModeFake() = nullptr;
  }
  ScreenModeFake(const ScreenModeFake&) = delete;
  ScreenModeFake& operator=(const ScreenModeFake&) = delete;

 private:
  ScreenModeCalls calls_ = {};
};

}  // namespace graphics_test
