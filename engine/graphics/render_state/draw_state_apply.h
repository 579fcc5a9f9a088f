// The device brought in line with the draw settings before each hardware draw.
#pragma once

// ApplyDrawState flag bits.
enum DrawStateFlag : int {
  kDrawTransparent = 0x1,          // honour the texture's transparency
  kDrawNoLinearAlpha = 0x2,        // bilinear sampling does not make the alpha count
  kDrawGouraud = 0x8,              // Gouraud shading
  kDrawVertexColor = 0x20,         // use the vertex colour
  kDrawBlendAlpha = 0x40,          // use the blend alpha
  kDrawFog = 0x80,                 // fog as the draw settings say
  kDrawNoBlendSetup = 0x100,       // leave the stage set-up alone
  kDrawLighting = 0x200,           // 3D lighting
  kDrawSpecular = 0x400,           // specular highlights
  kDrawDepth3D = 0x800,            // the 3D depth settings instead of the 2D ones
  kDrawSamplerAddress = 0x1000,    // the draw settings' sampler addressing
  kDrawKeepShaders = 0x2000,       // leave the shaders set
  kDrawCull = 0x4000,              // the draw settings' culling
  kDrawTextureAlpha = 0x8000,      // the texture has an alpha channel
  kDrawTextureColorKey = 0x10000,  // the texture's alpha is tested (colour key)
  kDrawExtraStage = 0x20000,
};
// Brings the device in line with the draw settings before a hardware draw of texture
// (null for none). 0, or -1 without a device.
int ApplyDrawState(void* texture, int flags);
