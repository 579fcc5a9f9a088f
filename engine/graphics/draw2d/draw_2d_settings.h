// The draw settings every 2D draw reads (blend mode and parameter, alpha test, tint,
// sampling, blend-source image, draw area), their setters, and the screen's colours.
//
// Each setter returns at once when the value does not change, so that the game may set
// them every frame; otherwise it stores the value, tells the device-state cache where
// the device must follow, and hands the value to the software renderer's draw state, so
// that both paths always draw with the same settings.
#pragma once

#include <cstdint>

// The settings of 2D drawing after a reset: no blend source, white tint, no blending,
// and the draw area over the whole render screen; the software renderer follows.
void ResetDraw2DSettings();

// Mode 0..16 (another gives -1, logged) with its parameter clamped to 0..255.
int SelectBlendMode(int mode, int parameter);
int GetBlendMode(int* parameter);
int SetAlphaTestMode(int mode, int reference);
// Each channel clamped to 0..255.
int SetDrawTint(int red, int green, int blue);
// 0xRRGGBB; the top byte is ignored.
int SetDrawTintColor(uint32_t color);
uint32_t GetDrawTintColor();
// 0 nearest, 1 bilinear.
int SetSamplingMode(int mode);

// The image whose pixels modulate later draws: type 0 (one parameter), 1 (border
// position and width) or 2 (none); parameters clamped to 0..255. An image value of 0 or
// below selects none. -1 for an invalid or loading image, another type, or no device on
// the hardware path; nothing changes then.
int SelectBlendSourceList(int image, int type, const int* parameters);
int SelectBlendSource(int image, int type, int parameter0, int parameter1);
int SelectBlendSourceImage(int image, int borderPosition, int borderWidth);
// The image is going away: when it is the blend source, none is selected.
void DropBlendSourceImage(int image);

// The draw area: (x1, y1)-(x2, y2) ordered and clamped to the render screen. An empty
// area makes every draw a successful no-op. -1 when the render screen is an invalid
// image, or without a device on the hardware path.
int SetClipRect(int x1, int y1, int x2, int y2);
// Left, top, right, bottom (right and bottom exclusive).
void GetDrawArea(int* rect);
int IsDrawAreaEmpty();

// The screen's pixel value of a colour (R5G6B5 on a 16-bit screen, else X8R8G8B8), and
// its channels back as 0..255.
int MakeScreenColor(int red, int green, int blue);
int SplitScreenColor(uint32_t color, int* red, int* green, int* blue);
// Four floats red, green, blue, alpha.
int MakeFloatColor(float* color, float red, float green, float blue, float alpha);

// The diffuse colour of hardware draws: alpha the blend parameter while a blend mode is
// set (else 255), red, green and blue the tint.
uint32_t GetDrawDiffuseColor();
// 1 unless the tint is white.
int IsDrawTinted();
