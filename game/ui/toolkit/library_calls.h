// The game library as the user interface sees it: one table of the library's functions,
// bound once before the interface is used. Every control draws, measures text, reads the
// mouse and keys, asks the clock and plays sounds through this table alone, so the same
// interface code runs over the real library in the program and over a recording fake in
// the native tests (which then see what a control drew as a list of calls).
//
// Each entry has the name, arguments and results of the library function it stands for:
// 0 (or a handle) on success and -1 on failure unless said otherwise.
#pragma once

struct CUI_LibraryCalls {
  // Images and drawing on the current render screen.
  int (*LoadImageFile)(const char* path, int flags);  // a new image handle
  int (*GetImageSize)(int image, int* width, int* height);
  int (*DrawImage)(int x, int y, int image, int transparent);
  // That part of the image unscaled with its top-left corner at (x, y).
  int (*DrawImagePart)(int x, int y, int sourceX, int sourceY, int width, int height, int image, int transparent,
                       int mirror);
  int (*DrawImageStretched)(int x1, int y1, int x2, int y2, int image, int transparent);
  int (*DrawImagePartStretched)(int x1, int y1, int x2, int y2, int sourceX, int sourceY, int sourceWidth,
                                int sourceHeight, int image, int transparent);
  int (*CreateBlankImage)(int width, int height, int flags);
  int (*CreateSoftImage)(int width, int height);
  int (*PutSoftImagePixel)(int softImage, int x, int y, int red, int green, int blue, int alpha);
  int (*ConvertSoftImageToImage)(int softImage);
  int (*FreeSoftImage)(int softImage);
  // An image made as a render target, or -2 the back screen, -4 the front screen.
  int (*SetRenderScreen)(int screen);
  int (*ClearRenderScreen)(const int* rectangle);  // left, top, right, bottom; null for all
  // Shows the back screen in the window.
  int (*PresentScreen)();
  // The pixel value of a colour (0-255 each) as the text functions take it.
  int (*MakeScreenColor)(int red, int green, int blue);
  int (*SetScreenMode)(int width, int height, int colorBits, int refreshRate);
  // Any library object's handle; -1 for a value that is no live handle.
  int (*DeleteHandle)(int handle, int ignored);

  // Fonts and text (Shift-JIS).
  int (*CreateFontToHandle)(const char* face, int size, int thickness, int fontType, int charSet, int edgeSize,
                            int italic, int reuseHandle);  // face null: the library's own face
  int (*DeleteFontHandle)(int font);
  int (*GetFontInfo)(char* face, int* size, int* thickness, int font);  // each out may be null
  int (*DrawTextWithFont)(int x, int y, const char* text, int color, int font, int edgeColor, int vertical);
  // The advance of the first bytes of the text (-1: all of it) in pixels.
  int (*GetTextWidthWithFont)(const char* text, int bytes, int font, int vertical);

  // Sounds, and the one music sound.
  int (*LoadSoundFile)(const char* path, int bufferCount, int shareHandle);  // a new sound handle
  int (*PlaySoundHandle)(int sound, int playType, int fromTop);
  int (*SetSoundVolume)(int volume, int sound);  // 0-255
  int (*PlaySingleSoundFile)(const char* path, int playType);
  int (*SetSingleSoundVolume)(int volume);  // 0-10000
  int (*StopSingleSound)();
  int (*IsSingleSoundPlaying)();  // 1 while it plays

  // Keys (DirectInput key codes) and the mouse.
  int (*CheckAnyInput)(int devices);         // 1 keys, 2 pads, 4 mouse: 0 when nothing is pressed
  int (*GetAllKeyStates)(char* keys);        // 256 bytes, 1 while a key is down
  int (*IsKeyDown)(int key);                 // 1 while the key is down
  int (*GetMouseButtons)();                  // bit 0 left, 1 right, 2 middle; pumps messages first
  int (*GetCursorPosition)(int* x, int* y);  // in logical screen pixels
  int (*TakeWheelNotches)(int keepRemainder);
  // The presses and releases of a button (0 left, 1 right, 2 middle) since the last call.
  int (*TakeMouseButtonEvents)(int button, int* presses, int* releases);

  // The main window.
  int (*GetClientRectOnScreen)(int* rectangle);    // left, top, right, bottom
  int (*GetDesktopSize)(int* width, int* height);  // also before the library starts
  int (*SetMainWindowTitle)(const char* title);
  int (*SetMainWindowIcon)(int resourceId);
  int (*ChangeWindowMode)(int windowed);
  int (*SetRunWhileInactive)(int flag);
  int (*EnableIme)(int flag);

  // Time: the millisecond clock (31 bits, wrapping) and the system's double-click time.
  int (*GetNowMilliseconds)(int ignored);
  unsigned (*GetDoubleClickTime)();

  // The main frame's services of the system around the game: a message box (owned by
  // the main window or by none; OK alone or OK and Cancel, see below) answering 1 for OK and 2 for
  // Cancel, -1 when it cannot be shown; the help file in the system's help viewer and a
  // web address in the browser; the native edit box made for the program and destroyed
  // at its end.
  int (*ShowMessageBox)(const char* text, const char* caption, int okCancel, int ownedByWindow);
  int (*OpenHelpFile)(const char* path);
  int (*OpenWebAddress)(const char* address);
  int (*CreateNativeEditBox)();
  int (*DestroyNativeEditBox)();

  // Render targets that outlive a lost device: the current render screen (as
  // SetRenderScreen takes it), the function the library calls after it rebuilt the device
  // (null: its own, which loads the images from files again) and that reload itself.
  int (*GetRenderScreen)();
  int (*SetRestoreCallback)(int (*callback)());
  int (*ReloadAllImages)();
};

// ShowMessageBox's answers.
const int kMessageBoxOk = 1;
const int kMessageBoxCancel = 2;
// ShowMessageBox's okCancel beyond 0 (OK alone) and 1 (OK and Cancel, OK the default):
// OK and Cancel with Cancel the default button.
const int kMessageBoxOkCancelDefault = 2;

// The table every part of the interface calls. Empty (all null) until it is bound.
extern CUI_LibraryCalls g_UILibrary;
