// A recording stand-in for the game library behind the interface's table of library
// calls: draws, text and font requests are kept as a list of calls to assert on; text
// is measured at a fixed advance per character (single-byte 8, double-byte 16 pixels);
// the clock, the mouse and the keys are whatever the test sets.
#pragma once

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/ui/toolkit/library_calls.h"

namespace ui_test {

struct Call {
  std::string name;
  std::vector<int> args;
  std::string text;  // the text or path argument, if any
};

struct FakeLibrary {
  std::vector<Call> calls;
  int singleWidth = 8;
  int doubleWidth = 16;
  int nextFont = 101;
  std::set<std::string> failingFaces;  // CreateFontToHandle refuses these ("" is the library's own face)
  std::map<int, int> fontSizes;        // what GetFontInfo reports; other fonts fail
  int now = 100000;
  unsigned doubleClickTime = 500;
  int anyInput = 0;
  char keys[256] = {};
  std::vector<std::string> messages;     // what the model's readers reported
  int singleSoundPlaying = 0;            // what IsSingleSoundPlaying answers
  int messageBoxAnswer = kMessageBoxOk;  // what ShowMessageBox answers
  int desktopWidth = 1280, desktopHeight = 1024;
};

inline FakeLibrary& Fake() {
  static FakeLibrary fake;
  return fake;
}

inline int Record(const char* name, std::vector<int> args, const char* text = nullptr) {
  Fake().calls.push_back({name, std::move(args), text ? text : ""});
  return 0;
}

inline int MeasureText(const char* text, int bytes) {
  if (bytes < 0) bytes = int(std::strlen(text));
  int width = 0;
  for (int i = 0; i < bytes; ++i) {
    if (IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < bytes) {
      width += Fake().doubleWidth;
      ++i;
    } else {
      width += Fake().singleWidth;
    }
  }
  return width;
}

inline CUI_LibraryCalls FakeCalls() {
  CUI_LibraryCalls c{};
  c.LoadImageFile = [](const char* path, int flags) { return Record("LoadImageFile", {flags}, path) + 7; };
  c.GetImageSize = [](int image, int*, int*) { return Record("GetImageSize", {image}) - 1; };
  c.DrawImage = [](int x, int y, int image, int transparent) {
    return Record("DrawImage", {x, y, image, transparent});
  };
  c.DrawImagePart = [](int x, int y, int sx, int sy, int w, int h, int image, int transparent, int mirror) {
    return Record("DrawImagePart", {x, y, sx, sy, w, h, image, transparent, mirror});
  };
  c.DrawImageStretched = [](int x1, int y1, int x2, int y2, int image, int transparent) {
    return Record("DrawImageStretched", {x1, y1, x2, y2, image, transparent});
  };
  c.DrawImagePartStretched = [](int x1, int y1, int x2, int y2, int sx, int sy, int sw, int sh, int image, int t) {
    return Record("DrawImagePartStretched", {x1, y1, x2, y2, sx, sy, sw, sh, image, t});
  };
  c.CreateBlankImage = [](int w, int h, int flags) { return Record("CreateBlankImage", {w, h, flags}) - 1; };
  c.CreateSoftImage = [](int w, int h) { return Record("CreateSoftImage", {w, h}) - 1; };
  c.PutSoftImagePixel = [](int s, int x, int y, int r, int g, int b, int a) {
    return Record("PutSoftImagePixel", {s, x, y, r, g, b, a});
  };
  c.ConvertSoftImageToImage = [](int s) { return Record("ConvertSoftImageToImage", {s}) - 1; };
  c.FreeSoftImage = [](int s) { return Record("FreeSoftImage", {s}); };
  c.SetRenderScreen = [](int screen) { return Record("SetRenderScreen", {screen}); };
  c.ClearRenderScreen = [](const int*) { return Record("ClearRenderScreen", {}); };
  c.PresentScreen = [] { return Record("PresentScreen", {}); };
  c.MakeScreenColor = [](int r, int g, int b) { return (r << 16) | (g << 8) | b; };
  c.SetScreenMode = [](int w, int h, int bits, int rate) { return Record("SetScreenMode", {w, h, bits, rate}); };
  c.DeleteHandle = [](int handle, int) { return Record("DeleteHandle", {handle}); };

  c.CreateFontToHandle = [](const char* face, int size, int thickness, int type, int charSet, int edge, int italic,
                            int reuse) {
    Record("CreateFontToHandle", {face ? 1 : 0, size, thickness, type, charSet, edge, italic, reuse}, face);
    if (Fake().failingFaces.count(face ? face : "")) return -1;
    const int font = Fake().nextFont++;
    Fake().fontSizes[font] = size;
    return font;
  };
  c.DeleteFontHandle = [](int font) { return Record("DeleteFontHandle", {font}); };
  c.GetFontInfo = [](char* face, int* size, int* thickness, int font) {
    auto found = Fake().fontSizes.find(font);
    if (found == Fake().fontSizes.end()) return -1;
    if (face) face[0] = 0;
    if (size) *size = found->second;
    if (thickness) *thickness = 0;
    return 0;
  };
  c.DrawTextWithFont = [](int x, int y, const char* text, int color, int font, int edge, int vertical) {
    return Record("DrawTextWithFont", {x, y, color, font, edge, vertical}, text);
  };
  c.GetTextWidthWithFont = [](const char* text, int bytes, int, int) { return MeasureText(text, bytes); };

  c.LoadSoundFile = [](const char* path, int count, int share) {
    return Record("LoadSoundFile", {count, share}, path);
  };
  c.PlaySoundHandle = [](int s, int type, int top) { return Record("PlaySoundHandle", {s, type, top}); };
  c.SetSoundVolume = [](int v, int s) { return Record("SetSoundVolume", {v, s}); };
  c.PlaySingleSoundFile = [](const char* path, int type) { return Record("PlaySingleSoundFile", {type}, path); };
  c.SetSingleSoundVolume = [](int v) { return Record("SetSingleSoundVolume", {v}); };
  c.StopSingleSound = [] { return Record("StopSingleSound", {}); };
  c.IsSingleSoundPlaying = [] { return Fake().singleSoundPlaying; };

  c.CheckAnyInput = [](int) { return Fake().anyInput; };
  c.GetAllKeyStates = [](char* keys) {
    std::memcpy(keys, Fake().keys, sizeof Fake().keys);
    return 0;
  };
  c.IsKeyDown = [](int key) { return key >= 0 && key < 256 ? int(Fake().keys[key]) : 0; };
  c.GetMouseButtons = [] { return 0; };
  c.GetCursorPosition = [](int* x, int* y) {
    *x = *y = 0;
    return 0;
  };
  c.TakeWheelNotches = [](int) { return 0; };
  c.TakeMouseButtonEvents = [](int, int* presses, int* releases) {
    if (presses) *presses = 0;
    if (releases) *releases = 0;
    return 0;
  };

  c.GetClientRectOnScreen = [](int* r) {
    r[0] = r[1] = 0;
    r[2] = 1024;
    r[3] = 768;
    return 0;
  };
  c.GetDesktopSize = [](int* w, int* h) {
    *w = Fake().desktopWidth;
    *h = Fake().desktopHeight;
    return 0;
  };
  c.SetMainWindowTitle = [](const char* title) { return Record("SetMainWindowTitle", {}, title); };
  c.SetMainWindowIcon = [](int id) { return Record("SetMainWindowIcon", {id}); };
  c.ChangeWindowMode = [](int windowed) { return Record("ChangeWindowMode", {windowed}); };
  c.SetRunWhileInactive = [](int flag) { return Record("SetRunWhileInactive", {flag}); };
  c.EnableIme = [](int flag) { return Record("EnableIme", {flag}); };

  c.GetNowMilliseconds = [](int) { return Fake().now; };
  c.GetDoubleClickTime = [] { return Fake().doubleClickTime; };

  // The main frame's services: the message box answers what the test set.
  c.ShowMessageBox = [](const char* text, const char* caption, int okCancel, int owned) {
    Record("ShowMessageBox", {okCancel, owned}, (std::string(text) + "|" + caption).c_str());
    return Fake().messageBoxAnswer;
  };
  c.OpenHelpFile = [](const char* path) { return Record("OpenHelpFile", {}, path); };
  c.OpenWebAddress = [](const char* address) { return Record("OpenWebAddress", {}, address); };
  c.CreateNativeEditBox = [] { return Record("CreateNativeEditBox", {}); };
  c.DestroyNativeEditBox = [] { return Record("DestroyNativeEditBox", {}); };
  return c;
}

// A fresh fake bound into the table; the model's messages are collected.
inline void BindFake() {
  Fake() = FakeLibrary();
  g_UILibrary = FakeCalls();
  SetModelMessageHandler([](const char* message) { Fake().messages.push_back(message); });
}

// The calls of one name, in order.
inline std::vector<Call> CallsNamed(const std::string& name) {
  std::vector<Call> found;
  for (const Call& call : Fake().calls)
    if (call.name == name) found.push_back(call);
  return found;
}

inline void ClearCalls() { Fake().calls.clear(); }

}  // namespace ui_test
