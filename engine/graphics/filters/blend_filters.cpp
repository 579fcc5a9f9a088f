#include "engine/graphics/filters/blend_filters.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/filters/blend_software_kernels.h"
#include "engine/graphics/filters/filter_context.h"
#include "engine/graphics/filters/filter_pass.h"
#include "engine/graphics/filters/filter_shader_names.h"
#include "engine/graphics/filters/filter_work_images.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

int g_basicCells[kBlendFilterTypeCount];
int g_tableCells[256];
// The named channel-mix shaders and the general one, by name.
struct NamedCell {
  char name[64];
  int cell;
};
NamedCell g_namedCells[20];

// 16 named shaders and the general one: the table always has room.
int* NamedCellFor(const char* name) {
  for (NamedCell& c : g_namedCells) {
    if (c.name[0] == 0) std::snprintf(c.name, sizeof c.name, "%s", name);
    if (std::strcmp(c.name, name) == 0) return &c.cell;
  }
  return &g_namedCells[19].cell;
}

char Letter(int channel) { return "RGBA"[channel & 3]; }

// Types 14 and 15 leave a pixel alone where the combined alpha is 0: the destination's
// own pixels are read for them, as the shader path leaves them.
template <typename F>
int Software(ImageFilterContext* context, F compute) {
  const int keep = BlendFilterKeepsDestinationPixels(context->type) ? 1 : 0;
  if (PrepareFilterImages(context, keep, -1, -1) != 0) return -1;
  compute(context->sourcePixels, context->blendPixels, &context->destinationPixels);
  return ReleaseFilterWorkImages(context);
}

}  // namespace

const char* BlendFilterShaderName(int type) {
  if (type < 0 || type >= kBlendFilterTypeCount || type == kBlendFilterRgbaMix) return nullptr;
  return kBlendFilterShaderNames[type];
}

int BlendFilterBasic(ImageFilterContext* context) {
  const int type = context->type;
  const char* name = BlendFilterShaderName(type);
  if (name == nullptr) return -1;
  if (!AreShadersUsable()) {
    return Software(context, [&](const PixelImage& s, const PixelImage& b, PixelImage* d) {
      SoftwareBlendBasic(s, b, d, type, context->blendRatio);
    });
  }
  const float r = context->blendRatio;
  const float c[8] = {r, r, r, r, 1.0f, 1.0f, 1.0f, 1.0f};
  const int shader = LoadFilterShader(name, &g_basicCells[type]);
  if (shader < 0) return -1;
  return RunFilterShaderPass(context, shader, c, 2, context->blendImage, 0, 1);
}

int ChooseRgbaMixShader(const int* selectors, char* name, int* swap, int* chosen) {
  int s[4] = {selectors[0], selectors[1], selectors[2], selectors[3]};
  *swap = 0;
  name[0] = 0;
  const bool allSource = s[0] < 4 && s[1] < 4 && s[2] < 4 && s[3] < 4;
  const bool allBlend = s[0] >= 4 && s[1] >= 4 && s[2] >= 4 && s[3] >= 4;
  if (allSource || allBlend) {
    if (allBlend) {
      *swap = 1;
      for (int& v : s) v -= 4;
    }
    for (int i = 0; i < 4; ++i) chosen[i] = s[i];
    return s[3] + 4 * s[2] + 16 * s[1] + 64 * s[0];
  }
  // Here the alpha comes from the other image than the colour whenever the colour
  // selectors agree on one: after a swap the alpha names a blend channel.
  const bool grey = s[0] == s[1] && s[1] == s[2] && (s[0] & 3) != 3;
  const bool plain = (s[0] == 0 && s[1] == 1 && s[2] == 2) || (s[0] == 4 && s[1] == 5 && s[2] == 6);
  if ((grey || plain) && s[0] >= 4) {
    *swap = 1;
    for (int i = 0; i < 3; ++i) s[i] -= 4;
    s[3] += 4;
  }
  if (grey || plain) {
    std::snprintf(name, 64, "RGBAMix_S%cS%cS%cB%c.pso", Letter(s[0]), Letter(s[1]), Letter(s[2]), Letter(s[3] - 4));
  } else {
    std::snprintf(name, 64, "RGBAMix_Base.pso");
  }
  for (int i = 0; i < 4; ++i) chosen[i] = s[i];
  return -1;
}

int BlendFilterRgbaMix(ImageFilterContext* context, int red, int green, int blue, int alpha) {
  const int selectors[4] = {red, green, blue, alpha};
  for (int v : selectors) {
    if (v < 0 || v > 7) return -1;
  }
  if (!AreShadersUsable()) {
    return Software(
        context, [&](const PixelImage& s, const PixelImage& b, PixelImage* d) { SoftwareRgbaMix(s, b, d, selectors); });
  }
  char name[64];
  int swap = 0;
  int chosen[4];
  const int number = ChooseRgbaMixShader(selectors, name, &swap, chosen);
  const int shader = number >= 0 ? LoadFilterTableShader(number, &g_tableCells[number])
                                 : LoadFilterShader(name, NamedCellFor(name), "RGBAMixS ");
  if (shader < 0) return -1;
  const float r = context->blendRatio;
  const float c[8] = {r, r, r, r, chosen[0] + 0.5f, chosen[1] + 0.5f, chosen[2] + 0.5f, chosen[3] + 0.5f};
  // Swapped, the shader reads the blend image as its first picture, each image read where
  // it is read without the swap (the blend image stretched when the caller asked so).
  return RunFilterShaderPass(context, shader, c, 2, context->blendImage, 1, 1, swap);
}
