// The brightness volume texture: a 128 x 128 x 128 lookup from an RGB colour (each
// channel halved) to the same hue at full brightness, for the shader draw passes.
#pragma once

// The colour scaled so that its largest channel is 255 and the others keep their
// proportions (every division truncating); black gives white. Inputs above 255 are read
// as 255, below 0 as 0.
void ScaleRgbToFullBrightness(int r, int g, int b, int* outR, int* outG, int* outB);

// Fills one X8R8G8B8 slice z of the lookup (128 rows of 128 texels, rowPitch bytes
// apart): texel (x, y) is the full-brightness colour of (2x, 2y, 2z), alpha 255, and
// white where x, y and z are all below 8.
void FillBrightnessSlice(unsigned char* slice, int rowPitch, int z);

// Makes the texture in the default pool from a system-memory copy; the device's own
// texture is kept in Graphics().direct3d. 0, or -1 (logged) when a texture cannot be made or
// locked; nothing is kept then. -1 without a device.
int CreateBrightnessVolumeTexture();
