// The image storage's Direct3D values against the SDK's, at compile time.
#include <d3d9.h>

#include <cstdint>

#include "engine/graphics/device/image_device_values.h"

namespace {
constexpr bool SameValue(uint32_t ours, uint32_t sdk) { return ours == sdk; }
}  // namespace

static_assert(SameValue(kPoolManaged, D3DPOOL_MANAGED) && SameValue(kUsageDynamic, D3DUSAGE_DYNAMIC) &&
                  SameValue(kPTextureCapsSquareOnly, D3DPTEXTURECAPS_SQUAREONLY) &&
                  SameValue(kTextureFilterNone, D3DTEXF_NONE),
              "image storage values");
