// Program entry: makes the library's settings from the game's configuration, starts the
// library in a window and runs the frame loop until the window's close button or Escape
// ends it. The game's frame (dialogs, map view, drawing) is not built yet, so a frame
// is the library's message pump and a cleared back screen presented.
#include <windows.h>

#include <string>

#include "engine/library/game_library.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/settings.h"

namespace {

// The window title, the only visible text besides the quit question that does not come
// from the text table.
const char kWindowTitle[] = "港町の富を行商人に託そう";
const int kDefaultWindowWidth = 1024;
const int kDefaultWindowHeight = 768;
const int kColorBits = 16;
const int kRefreshRate = 60;

bool EscapePressed() { return IsWindowInForeground() && (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

void MakeLibrarySettings(const CZVSettings& settings) {
  SetRunWhileInactive(1);
  SetMainWindowTitle(kWindowTitle);
  if (settings.IsWindowed()) ChangeWindowMode(1);
  int width = settings.GetScreenWidth();
  int height = settings.GetScreenHeight();
  if (width <= 0 || height <= 0) {
    width = kDefaultWindowWidth;
    height = kDefaultWindowHeight;
  }
  SetScreenMode(width, height, kColorBits, kRefreshRate);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CZVSettings settings;
  settings.Load();
  MakeLibrarySettings(settings);

  if (EngineStartup() != 0) {
    MessageBoxA(nullptr, GetText("error_libinit").c_str(), GetText("msgbox_title").c_str(), MB_OK);
    return -1;
  }
  // From now on the close button only records a request, which the loop takes.
  SetCloseButtonCloses(0);
  SetRenderScreen(kBackScreen);

  while (ServiceWindowMessages() == 0) {
    if (TakeWindowCloseRequest(1) == 1 || EscapePressed()) break;
    // The present waits for the display, which paces the loop.
    ClearRenderScreen(nullptr);
    PresentScreen();
  }

  EngineShutdown();
  return 0;
}
