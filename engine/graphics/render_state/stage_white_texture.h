// The 8 x 8 white texture that the fixed-function program of an untextured colour-times-4
// draw multiplies the vertex colour with. Made on the first need on the device, released
// with the device's other objects.
#pragma once

// The texture, or null without a device or when it cannot be made (logged).
void* GetStageWhiteTexture();
void ReleaseStageWhiteTexture();
