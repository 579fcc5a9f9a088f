// The shader model the adapter offers.
#pragma once

// 300 when the default adapter has vertex and pixel shader 3.0, 200 when either has at
// least 2.0, else 0; 0 once a device exists whose shaders are unusable.
int GetShaderModel();
