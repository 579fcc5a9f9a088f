#include "game/ui/toolkit/win32/library_binding.h"

#include <windows.h>

#include "engine/core/base/clock.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/input/input.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/window.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/graphics_restore.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_reload.h"
#include "engine/graphics/images/soft_image.h"
#include "engine/graphics/present.h"
#include "engine/graphics/screen_mode.h"
#include "engine/media/font/font.h"
#include "engine/media/sound/sound.h"

namespace {

unsigned DoubleClickTime() { return GetDoubleClickTime(); }

int DesktopSize(int* width, int* height) { return GetDesktopMode(width, height, nullptr); }

// The interface keeps colours as ints; the font functions take their bits unsigned.
int DrawText(int x, int y, const char* text, int color, int font, int edgeColor, int vertical) {
  return DrawTextWithFont(x, y, text, static_cast<uint32_t>(color), font, static_cast<uint32_t>(edgeColor), vertical);
}

}  // namespace

int BindToolkitLibrary() {
  CUI_LibraryCalls& calls = g_UILibrary;
  calls = CUI_LibraryCalls{};

  calls.LoadImageFile = LoadImageFile;
  calls.CreateBlankImage = CreateBlankImage;
  calls.CreateSoftImage = CreateSoftImage;
  calls.PutSoftImagePixel = PutSoftImagePixel;
  calls.ConvertSoftImageToImage = ConvertSoftImageToImage;
  calls.FreeSoftImage = FreeSoftImage;
  calls.GetImageSize = GetImageSize;
  calls.DrawImage = DrawImage;
  calls.DrawImagePart = DrawImagePart;
  calls.DrawImageStretched = DrawImageStretched;
  calls.DrawImagePartStretched = DrawImagePartStretched;
  calls.SetRenderScreen = SetRenderScreen;
  calls.ClearRenderScreen = ClearRenderScreen;
  calls.MakeScreenColor = MakeScreenColor;
  calls.PresentScreen = PresentScreen;

  calls.CreateFontToHandle = CreateFontToHandle;
  calls.DeleteFontHandle = DeleteFontHandle;
  calls.GetFontInfo = GetFontInfo;
  calls.DrawTextWithFont = DrawText;
  calls.GetTextWidthWithFont = GetTextWidthWithFont;

  calls.LoadSoundFile = LoadSoundFile;
  calls.PlaySoundHandle = PlaySoundHandle;
  calls.SetSoundVolume = SetSoundVolume;
  calls.PlaySingleSoundFile = PlaySingleSoundFile;
  calls.SetSingleSoundVolume = SetSingleSoundVolume;
  calls.StopSingleSound = StopSingleSound;
  calls.IsSingleSoundPlaying = IsSingleSoundPlaying;

  calls.SetScreenMode = SetScreenMode;
  calls.DeleteHandle = DeleteHandle;

  calls.CheckAnyInput = CheckAnyInput;
  calls.GetAllKeyStates = GetAllKeyStates;
  calls.IsKeyDown = IsKeyDown;
  calls.GetMouseButtons = GetMouseButtons;
  calls.GetCursorPosition = GetCursorPosition;
  calls.TakeWheelNotches = TakeWheelNotches;
  calls.TakeMouseButtonEvents = TakeMouseButtonEvents;

  calls.GetClientRectOnScreen = GetClientRectOnScreen;
  calls.GetDesktopSize = DesktopSize;
  calls.SetMainWindowTitle = SetMainWindowTitle;
  calls.SetMainWindowIcon = SetMainWindowIcon;
  calls.ChangeWindowMode = ChangeWindowMode;
  calls.SetRunWhileInactive = SetRunWhileInactive;
  calls.EnableIme = EnableIme;

  calls.GetNowMilliseconds = GetNowMilliseconds;
  calls.GetDoubleClickTime = DoubleClickTime;

  calls.GetRenderScreen = GetRenderScreen;
  calls.SetRestoreCallback = SetRestoreCallback;
  calls.ReloadAllImages = ReloadAllImages;

  BindFrameServices(calls);
  return 0;
}
