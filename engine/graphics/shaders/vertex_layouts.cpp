#include "engine/graphics/shaders/vertex_layouts.h"

#include "engine/core/base/log.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/shaders/shader_selection.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

const DeviceVertexElement kDeclarationEnd = {0xFF, 0, kDeclUnused, 0, 0, 0};

const DeviceVertexElement k3DVertex[] = {
    {0, 0, kDeclFloat3, 0, kDeclUsagePosition, 0},
    {0, 12, kDeclFloat3, 0, kDeclUsageNormal, 0},
    {0, 24, kDeclColor, 0, kDeclUsageColor, 0},
    {0, 28, kDeclColor, 0, kDeclUsageColor, 1},
    {0, 32, kDeclFloat2, 0, kDeclUsageTexCoord, 0},
    {0, 40, kDeclFloat2, 0, kDeclUsageTexCoord, 1},
    kDeclarationEnd,
};

const DeviceVertexElement k3DShaderVertex[] = {
    {0, 0, kDeclFloat3, 0, kDeclUsagePosition, 0},  {0, 12, kDeclFloat4, 0, kDeclUsagePosition, 1},
    {0, 28, kDeclFloat3, 0, kDeclUsageNormal, 0},   {0, 40, kDeclFloat3, 0, kDeclUsageTangent, 0},
    {0, 52, kDeclFloat3, 0, kDeclUsageBinormal, 0}, {0, 64, kDeclColor, 0, kDeclUsageColor, 0},
    {0, 68, kDeclColor, 0, kDeclUsageColor, 1},     {0, 72, kDeclFloat2, 0, kDeclUsageTexCoord, 0},
    {0, 80, kDeclFloat2, 0, kDeclUsageTexCoord, 1}, kDeclarationEnd,
};

}  // namespace

int BuildVertexLayouts() {
  ReleaseVertexLayouts();
  if (!HasD3DDevice()) return -1;
  if (DeviceCreateVertexDeclaration(k3DVertex, &Graphics().direct3d.declarations[0]) < 0 ||
      DeviceCreateVertexDeclaration(k3DShaderVertex, &Graphics().direct3d.declarations[1]) < 0) {
    LogWrite("頂点宣言の作成に失敗しました\n");
    ReleaseVertexLayouts();
    return -1;
  }
  return 0;
}

void ReleaseVertexLayouts() {
  if (!HasD3DDevice()) return;
  FlushVertexBatch(0);
  DeviceSetVertexShader(nullptr);
  DeviceSetPixelShader(nullptr);
  Graphics().deviceState.vertexShader = nullptr;
  Graphics().deviceState.pixelShader = nullptr;
  Graphics().deviceState.builtinPixelShaderSet = 0;
  ClearShaderSelection();
  ReleaseAndClear(&Graphics().direct3d.declarations[0]);
  ReleaseAndClear(&Graphics().direct3d.declarations[1]);
  ForgetBatchVertexFormat();
}
