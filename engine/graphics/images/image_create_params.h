// The settings an image is created with, captured into a record so that a creation can
// run later (on a loading thread) with the settings of the moment it was asked for.
#pragma once

#include <cstdint>

struct ImageCreateParams {
  uint32_t transparentColor;  // 0xRRGGBB colour key
  int colorBits;              // 0: chosen by the image's alpha and the screen
  int bitsPerChannel;         // 0: from the colour bits
  int alphaTest;              // 1-bit transparency wanted
  int alpha;                  // alpha channel for blank images
  int blendImage;             // a one-channel blend-source picture
  int managedPool;            // textures in the device's managed pool
  int drawable;               // a render target
  int drawableAlpha;
  int drawableFloat;
  int depth;        // render targets get a depth surface of their own
  int channelKind;  // 0 colour, 1 one channel, 2 two channels
  int multisampleType;
  int multisampleQuality;
  int mipLevels;       // -1 the whole chain, 0 one level, else that many
  int maxTextureSize;  // 0: the device's
};

// The values start-up leaves and the system never changes: black colour key, colour
// bits chosen, alpha test wanted, managed pool, depth for render targets, one level.
ImageCreateParams DefaultImageCreateParams();

// The settings in force, and a copy of them.
ImageCreateParams& CurrentImageCreateSettings();
int CaptureImageCreateSettings(ImageCreateParams* out);
// Back to the defaults.
void ResetImageCreateSettings();
