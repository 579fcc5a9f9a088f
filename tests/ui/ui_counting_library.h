// A stand-in for the game library behind the interface's table of library calls that only
// counts the draws, for the benchmarks: the recording fake (ui_fake_library.h) keeps every
// call with its arguments, which would cost more than the drawing being measured. Text is
// 8 pixels a byte and every font 16 high; images load under new handles and have no size;
// soft images are made and converted; the clock stands still.
#pragma once

#include <string>

#include "game/model/base/model_messages.h"
#include "game/ui/toolkit/library_calls.h"

namespace ui_test {

struct DrawCounts {
  long long parts = 0;           // DrawImagePart
  long long stretchedParts = 0;  // DrawImagePartStretched
  long long texts = 0;           // DrawTextWithFont
  int nextImage = 100;           // the handle LoadImageFile gives next
};

// A plain global rather than a function's static: a counted call then costs what a draw
// through the table costs and no more.
inline DrawCounts g_DrawCounts;

// The counting calls bound (every other entry empty), the counts zeroed and the model's
// messages dropped.
inline void BindCountingLibrary() {
  g_DrawCounts = DrawCounts();
  CUI_LibraryCalls& c = g_UILibrary;
  c = CUI_LibraryCalls{};
  c.DrawImagePart = [](int, int, int, int, int, int, int, int, int) { return int(++g_DrawCounts.parts & 0); };
  c.DrawImagePartStretched = [](int, int, int, int, int, int, int, int, int, int) {
    return int(++g_DrawCounts.stretchedParts & 0);
  };
  c.DrawTextWithFont = [](int, int, const char*, int, int, int, int) { return int(++g_DrawCounts.texts & 0); };
  c.GetTextWidthWithFont = [](const char* text, int bytes, int, int) {
    if (bytes < 0) bytes = int(std::char_traits<char>::length(text));
    return bytes * 8;
  };
  c.CreateFontToHandle = [](const char*, int, int, int, int, int, int, int) { return 101; };
  c.DeleteFontHandle = [](int) { return 0; };
  c.GetFontInfo = [](char*, int* size, int*, int) {
    if (size) *size = 16;
    return 0;
  };
  c.MakeScreenColor = [](int r, int g, int b) { return (r << 16) | (g << 8) | b; };
  c.LoadImageFile = [](const char*, int) { return g_DrawCounts.nextImage++; };
  c.GetImageSize = [](int, int*, int*) { return -1; };
  c.CreateSoftImage = [](int, int) { return 7; };
  c.PutSoftImagePixel = [](int, int, int, int, int, int, int) { return 0; };
  c.ConvertSoftImageToImage = [](int) { return 8; };
  c.FreeSoftImage = [](int) { return 0; };
  c.DeleteHandle = [](int, int) { return 0; };
  c.GetNowMilliseconds = [](int) { return 1000; };
  c.GetDoubleClickTime = []() -> unsigned { return 500; };
  SetModelMessageHandler([](const char*) {});
}

}  // namespace ui_test
