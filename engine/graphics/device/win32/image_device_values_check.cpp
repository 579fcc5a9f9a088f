// The image storage's Direct3D values against the SDK's, at compile time.
#include <d3d9.h>

#include <cstdint>

#include "engine/graphics/device/image_device_values.h"

namespace {
constexpr bool Same(uint32_t ours, uint32_t sdk) { return ours == sdk; }
}  // namespace

static_assert(Same(kPoolManaged, D3DPOOL_MANAGED) && Same(kUsageDynamic, D3DUSAGE_DYNAMIC) &&
                  Same(kPTextureCapsSquareOnly, D3DPTEXTURECAPS_SQUAREONLY) && Same(kTextureFilterNone, D3DTEXF_NONE),
              "image storage values");
