#include "engine/graphics/filters/filter_pass.h"

#include <utility>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/filters/filter_context.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_storage.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/render_state/blend_stage_table.h"
#include "engine/graphics/render_state/device_state_setters.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/draw_state_apply.h"
#include "engine/graphics/render_state/shader_constants.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/light_table.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_handles.h"
#include "engine/graphics/shaders/shader_selection.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

constexpr uint32_t kFilterVertexFormat = kFvfXyzRhw | kFvfDiffuse | kFvfSpecular | kFvfTex2;    // 0x2C4
constexpr uint32_t kFilterWorldVertexFormat = kFvfXyz | kFvfDiffuse | kFvfSpecular | kFvfTex2;  // 0x2D2
constexpr int kFilterAlphaAlways = 8;
constexpr int kFilterBlendCopy = 14;

int g_lastDrawWord = -1;

}  // namespace

void SaveFilterDrawState(FilterDrawState* saved) {
  DeviceStateCache& device = Graphics().deviceState;
  DrawSettings& draw = Graphics().draw;
  FlushVertexBatch(0);
  for (int i = 0; i < 16; ++i) {
    saved->renderTargets[i] = device.renderTargets[i];
    if (i > 0 && device.renderTargets[i] != nullptr) BindRenderTarget(nullptr, i);
  }
  saved->depthTest3D = draw.depth3D.enable;
  saved->blendMode = GetBlendMode(&saved->blendParameter);
  saved->samplingMode = draw.samplingMode;
  saved->alphaTestMode = draw.alphaTestMode;
  saved->alphaTestReference = draw.alphaTestReference;
  saved->fogSwitch = draw.fogSwitch;
  saved->lightingOff = draw.lightingOff;
  EnableDepthTest3D(0);
  SelectBlendMode(kFilterBlendCopy, 0);
  SetSamplingMode(1);
  SetAlphaTestMode(kFilterAlphaAlways, 0);
  draw.fogSwitch = 0;
  SetDeviceFogEnable(0);
  EnableLighting(0);
  saved->depthStencil = nullptr;
  DeviceGetDepthStencilSurface(&saved->depthStencil);
  DeviceSetDepthStencilSurface(nullptr);
}

void RestoreFilterDrawState(FilterDrawState* saved) {
  DrawSettings& draw = Graphics().draw;
  FlushVertexBatch(0);
  DeviceSetDepthStencilSurface(saved->depthStencil);
  if (saved->depthStencil != nullptr) ReleaseComObject(saved->depthStencil);
  saved->depthStencil = nullptr;
  for (int i = 0; i < 16; ++i) {
    if (i == 0 || saved->renderTargets[i] != nullptr) BindRenderTarget(saved->renderTargets[i], i);
  }
  const int* area = draw.drawArea;
  SetDeviceViewportRect(area[0], area[1], area[2] - area[0], area[3] - area[1]);
  EnableLighting(saved->lightingOff ? 0 : 1);
  draw.fogSwitch = saved->fogSwitch;
  SetAlphaTestMode(saved->alphaTestMode, saved->alphaTestReference);
  SetSamplingMode(saved->samplingMode);
  SelectBlendMode(saved->blendMode, saved->blendParameter);
  EnableDepthTest3D(saved->depthTest3D);
  // The next ordinary draw chooses its own stage set-up and shaders again.
  Graphics().deviceState.blendStagesDirty = 1;
  g_lastDrawWord = -1;
}

void SetFilterDrawState(int extraFlags, int layout, int screenSpace, int layers) {
  DeviceStateCache& device = Graphics().deviceState;
  // The pass's shaders stay, and its stages are set up below. The samplers clamp, whatever
  // the draw settings ask: a pass that reads beyond its picture's texture must find the
  // edge repeated, as the software path does, never the far side.
  int word = extraFlags | kDrawKeepShaders | kDrawSpecular | kDrawNoBlendSetup;
  if (!screenSpace) word |= kDrawCull;
  if (device.stateChanged || word != g_lastDrawWord) {
    ApplyDrawState(nullptr, word);
    g_lastDrawWord = word;
  }
  SelectShaderConstantLayers(GetShaderConstantCache(), layers ? 3 : 9);
  SetDeviceAlphaTest(Graphics().draw.alphaTestReference, Graphics().draw.alphaTestMode);
  // The shader textures on the first eight stages, nothing blended: the pass writes what
  // its shader computes.
  const ShaderSelection& selection = GetShaderSelection();
  StageSetup setup = {};
  setup.alphaTestEnable = 0;
  setup.alphaFunction = kFilterAlphaAlways;
  setup.alphaBlendEnable = 0;
  setup.textureFactor = 0xFFFFFFFFu;
  setup.srcBlend = setup.destBlend = setup.blendOp = -1;
  setup.stageCount = kSetupStages;
  for (int i = 0; i < kSetupStages; ++i) {
    setup.stages[i].texture = selection.textures[i] > 0 ? selection.textures[i] : 0;
    setup.stages[i].coordIndex = i;
  }
  ApplyStageSetupNow(&setup, 1, 1);
  if (layout >= 0 && layout < 2 && Graphics().direct3d.declarations[layout] != nullptr) {
    ForgetBatchVertexFormat();
    DeviceSetVertexDeclaration(Graphics().direct3d.declarations[layout]);
    BindVertexShaderHandle(selection.vertexShader);
  } else {
    SetDeviceVertexShader(nullptr);
    SetBatchVertexFormat(screenSpace ? kFilterVertexFormat : kFilterWorldVertexFormat);
  }
  BindPixelShaderHandle(selection.pixelShader);
}

namespace {

// Where a rectangle of an image lies in the texture of its first tile: (u0, v0, u1, v1).
void TextureRect(const ImageRecord* image, float x, float y, float width, float height, float* uv) {
  int tw = 1;
  int th = 1;
  GetImageBackingSize(image->header.handle, &tw, &th);
  uv[0] = (image->originX + x) / tw;
  uv[1] = (image->originY + y) / th;
  uv[2] = (image->originX + x + width) / tw;
  uv[3] = (image->originY + y + height) / th;
}

// The blend image's coordinates for a rectangle of width x height: read from (blend x,
// blend y) with the blend position used, else the whole image stretched over it.
bool BlendTextureRect(const ImageFilterContext* context, int width, int height, float* uv) {
  const ImageRecord* blend = GetImageRecord(context->blendImage, 0);
  if (blend == nullptr) return false;
  if (context->blendPositionUsed) {
    TextureRect(blend, static_cast<float>(context->blendX), static_cast<float>(context->blendY),
                static_cast<float>(width), static_cast<float>(height), uv);
  } else if (context->blendCopyWidth > 0) {
    // The copy fills only the corner of its work image.
    TextureRect(blend, 0.0f, 0.0f, static_cast<float>(context->blendCopyWidth),
                static_cast<float>(context->blendCopyHeight), uv);
  } else if (blend->tileEntryCount > 0) {
    const TileDrawEntry& first = ImageTileEntries(blend)[0];
    uv[0] = first.corners[kCornerTopLeft].u;
    uv[1] = first.corners[kCornerTopLeft].v;
    uv[2] = first.corners[kCornerBottomRight].u;
    uv[3] = first.corners[kCornerBottomRight].v;
  } else {
    uv[0] = uv[1] = uv[2] = uv[3] = 0.0f;
  }
  return true;
}

// The quad of a pass: destination rectangle (x0, y0)-(x1, y1) in pixels of the target's
// texture, source coordinates uv (u0, v0, u1, v1). A blend filter reads the blend image
// on texture 1 over the same quad; with swap the two images trade textures and
// coordinates.
int DrawFilterQuad(const ImageFilterContext* context, float x0, float y0, float x1, float y1, const float* uv,
                   int swap) {
  const ImageRecord* source = GetImageRecord(context->source, 0);
  const ImageRecord* target = GetImageRecord(context->destination, 0);
  if (source == nullptr || target == nullptr || !HasD3DDevice()) return -1;
  FlushVertexBatch(0);
  if (BindRenderTarget(ImageRenderSurface(target), 0) != 0) return -1;
  float first[4] = {uv[0], uv[1], uv[2], uv[3]};
  float second[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int texture0 = context->source;
  if (context->blend) {
    if (!BlendTextureRect(context, context->sourceRight - context->sourceLeft,
                          context->sourceBottom - context->sourceTop, second)) {
      return -1;
    }
    int texture1 = context->blendImage;
    if (swap) {
      for (int i = 0; i < 4; ++i) std::swap(first[i], second[i]);
      std::swap(texture0, texture1);
    }
    SetShaderTexture(1, texture1);
  }
  ScreenBlendVertex quad[4] = {};
  for (int i = 0; i < 4; ++i) {
    ScreenBlendVertex& v = quad[i];
    v.x = (i & 1) ? x1 : x0;
    v.y = (i & 2) ? y1 : y0;
    v.rhw = 1.0f;
    v.diffuse = v.specular = 0xFFFFFFFFu;
    v.u0 = (i & 1) ? first[2] : first[0];
    v.v0 = (i & 2) ? first[3] : first[1];
    v.u1 = (i & 1) ? second[2] : second[0];
    v.v1 = (i & 2) ? second[3] : second[1];
  }
  SetShaderTexture(0, texture0);
  BeginDeviceScene();
  SetFilterDrawState(0, -1, 1, 1);
  const int result = DeviceDrawPrimitiveUP(kPtTriangleStrip, 2, quad, sizeof(ScreenBlendVertex)) < 0 ? -1 : 0;
  if (HasSeparateDrawSurface(context->destination)) {
    EndDeviceScene();
    ResolveMultisampleTarget(context->destination);
  }
  return result;
}

}  // namespace

int LoadFilterCopyShader() {
  static int cell = -1;
  return LoadFilterShader("Copy.pso", &cell);
}

int DrawTextureCopyQuad(void* texture, void* target, const float* corners, const float* coordinates) {
  const int shader = LoadFilterCopyShader();
  if (shader < 0 || texture == nullptr || target == nullptr || !HasD3DDevice()) return -1;
  FlushVertexBatch(0);
  if (BindRenderTarget(target, 0) != 0) return -1;
  ScreenBlendVertex quad[4] = {};
  for (int i = 0; i < 4; ++i) {
    ScreenBlendVertex& v = quad[i];
    v.x = (i & 1) ? corners[2] : corners[0];
    v.y = (i & 2) ? corners[3] : corners[1];
    v.rhw = 1.0f;
    v.diffuse = v.specular = 0xFFFFFFFFu;
    v.u0 = (i & 1) ? coordinates[2] : coordinates[0];
    v.v0 = (i & 2) ? coordinates[3] : coordinates[1];
  }
  BeginDeviceScene();
  SavedShaderSelection saved;
  SaveShaderSelection(&saved, 2);
  SelectPixelShader(shader);
  SetShaderTexture(0, -1);
  SetShaderTexture(1, -1);
  SetFilterDrawState(0, -1, 1, 1);
  // The texture of one tile, which no image handle names alone.
  StageSetup setup = {};
  setup.alphaFunction = kFilterAlphaAlways;
  setup.textureFactor = 0xFFFFFFFFu;
  setup.srcBlend = setup.destBlend = setup.blendOp = -1;
  setup.stageCount = 1;
  setup.stages[0].texture = reinterpret_cast<intptr_t>(texture);
  ApplyStageSetupNow(&setup, 1, 0);
  BindPixelShaderHandle(shader);
  const int result = DeviceDrawPrimitiveUP(kPtTriangleStrip, 2, quad, sizeof(ScreenBlendVertex)) < 0 ? -1 : 0;
  ApplyShaderSelection(&saved);
  return result;
}

int DrawFilterPass(const ImageFilterContext* context, int scale, int swap) {
  const ImageRecord* source = GetImageRecord(context->source, 0);
  const ImageRecord* target = GetImageRecord(context->destination, 0);
  if (source == nullptr || target == nullptr) return -1;
  // Whole blocks only: a down-scale reads the (width / scale) x scale columns it covers.
  const int width = (context->sourceRight - context->sourceLeft) / scale;
  const int height = (context->sourceBottom - context->sourceTop) / scale;
  // A destination cut from a larger drawable picture is drawn at its place in it.
  const float x0 = static_cast<float>(context->destinationX + target->originX) - 0.5f;
  const float y0 = static_cast<float>(context->destinationY + target->originY) - 0.5f;
  float uv[4];
  TextureRect(source, static_cast<float>(context->sourceLeft), static_cast<float>(context->sourceTop),
              static_cast<float>(width * scale), static_cast<float>(height * scale), uv);
  return DrawFilterQuad(context, x0, y0, x0 + width, y0 + height, uv, swap);
}

int LoadFilterShader(const char* name, int* cell, const char* logPrefix) {
  if (*cell > 0 && LookupShaderRecord(*cell) != nullptr) return *cell;
  const int shader = LoadArchivedPixelShader(name);
  if (shader < 0) {
    LogPrintf("%sフィルター用シェーダーの作成に失敗しました %s", logPrefix, name);
    *cell = -1;
    return -1;
  }
  *cell = shader;
  HandleSetLostFlag(shader, cell);
  return shader;
}

int LoadFilterTableShader(int number, int* cell) {
  if (*cell > 0 && LookupShaderRecord(*cell) != nullptr) return *cell;
  size_t size = 0;
  const uint8_t* program = GetBlendTableProgram(number / 4, number % 4, &size);
  const int shader = program != nullptr ? CreateShaderHandle(0, program, static_cast<int>(size), 0, 0) : -1;
  if (shader < 0) {
    LogPrintf("RGBAMixS フィルター用シェーダーの作成に失敗しました");
    *cell = -1;
    return -1;
  }
  *cell = shader;
  HandleSetLostFlag(shader, cell);
  return shader;
}

int RunFilterShaderPass(const ImageFilterContext* context, int shader, const float* constants, int count, int texture1,
                        int nearest, int scale, int swap) {
  SavedShaderSelection saved;
  SaveShaderSelection(&saved, 2);
  ShaderConstantCache* cache = GetShaderConstantCache();
  SelectShaderConstantLayers(cache, 3);
  if (count > 0) WriteShaderConstants(cache, kPixelFloatConstants, 1, 0, constants, count, 1);
  SetSamplingMode(nearest ? 0 : 1);
  SelectPixelShader(shader);
  SetShaderTexture(1, texture1 > 0 ? texture1 : -1);
  const int result = DrawFilterPass(context, scale, swap);
  FlushVertexBatch(0);
  if (count > 0) ClearShaderConstants(cache, kPixelFloatConstants, 1, 0, count);
  ApplyShaderSelection(&saved);
  return result;
}
