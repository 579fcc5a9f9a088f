#include "engine/graphics/images/image_create_params.h"

namespace {

ImageCreateParams g_settings = DefaultImageCreateParams();

}  // namespace

ImageCreateParams DefaultImageCreateParams() {
  ImageCreateParams params = {};
  params.alphaTest = 1;
  params.managedPool = 1;
  params.depth = 1;
  return params;
}

ImageCreateParams& CurrentImageCreateSettings() { return g_settings; }

int CaptureImageCreateSettings(ImageCreateParams* out) {
  if (out == nullptr) return -1;
  *out = g_settings;
  return 0;
}

void ResetImageCreateSettings() { g_settings = DefaultImageCreateParams(); }
