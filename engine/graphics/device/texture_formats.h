// The texture formats every image uses, chosen once per device from what the adapter
// supports, by role (TextureFormatIndex).
#pragma once

#include "engine/graphics/state/graphics_state.h"

#include <cstdint>

// Asks the adapter (Direct3DCheckDeviceFormat with the back-buffer format as the adapter
// format, Direct3DCheckDepthStencilMatch for the Z buffer) for each role in the order Z
// buffer, 0 to 24, 25, 26, and logs every choice. colorBits is the screen's depth.
// 0, or -1 when a role that every image needs has no usable format (logged; the table
// is then incomplete and the device is not to be used).
int ChooseTextureFormats(uint32_t backBufferFormat, int colorBits);

// "D3DFMT_R5G6B5" and the like for the formats the roles know; "" for others.
const char* Direct3DFormatName(uint32_t format);
