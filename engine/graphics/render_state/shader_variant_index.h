// The index pair by which model drawing picks its vertex and pixel shader variants, kept
// in step with lighting, the first three lights and fog.
#pragma once

struct ShaderVariantIndex {
  int vertex;
  int pixel;
};

// What lighting (0/1), the types of lights 0..2 (0 when disabled, else the light type)
// and the fog mode (0 when fog is off) give.
ShaderVariantIndex ComputeShaderVariantIndex(int lighting, const int lightTypes[3], int fogMode);
// Recomputes the pair from the device-state cache; nothing while shaders are unusable.
void RefreshShaderIndex();
ShaderVariantIndex GetShaderVariantIndex();
