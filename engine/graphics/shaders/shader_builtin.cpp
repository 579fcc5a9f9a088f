#include "engine/graphics/shaders/shader_builtin.h"

#include "engine/core/base/log.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_objects.h"
#include "engine/graphics/shaders/shader_selection.h"

namespace {

struct BuiltinShaders {
  void* baseVertex;
  void* basePixel;
  void* pixel[kBuiltinPixelShaderCount];
};
BuiltinShaders g_builtin;

int g_forbidden = 0;
const ShaderBlob* g_blobSource = nullptr;

int OpenArchives() {
  if (AreShaderArchivesOpen()) return 1;
  return g_blobSource != nullptr ? OpenShaderArchivesFrom(g_blobSource) : OpenShaderArchives();
}

int MakeArchivedPixelShader(int index) {
  char name[kShaderNameSize];
  MakeBuiltinPixelShaderName(name, index);
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  if (FindBuiltinShaderFile(name, &bytes, &size) != 0) return -1;
  return CreateDeviceShader(bytes, size, 0, &g_builtin.pixel[index], nullptr);
}

int MakeTableShader(const uint8_t* bytes, size_t size, int isVertex, void** object) {
  if (bytes == nullptr) return -1;
  return CreateDeviceShader(bytes, size, isVertex, object, nullptr);
}

void ReleaseObjects() {
  ReleaseAndClear(&g_builtin.baseVertex);
  ReleaseAndClear(&g_builtin.basePixel);
  for (void*& shader : g_builtin.pixel) ReleaseAndClear(&shader);
}

// Every built-in shader: 0, or -1 after logging what could not be made.
int MakeAll() {
  size_t size = 0;
  const uint8_t* bytes = GetModelVertexProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
  int failed = 0;
  if (MakeTableShader(bytes, size, 1, &g_builtin.baseVertex) != 0) {
    LogWrite("頂点シェーダーオブジェクトの作成に失敗しました\n");
    failed = 1;
  }
  bytes = GetModelPixelProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
  if (MakeTableShader(bytes, size, 0, &g_builtin.basePixel) != 0) {
    LogWrite("ピクセルシェーダーオブジェクトの作成に失敗しました\n");
    failed = 1;
  }
  for (int i = 0; i < kNoTextureShaderCount + kBlendShaderCount; ++i) {
    if (MakeArchivedPixelShader(i) != 0) {
      LogWrite("基本シェーダーオブジェクトの作成に失敗しました\n");
      failed = 1;
      break;
    }
  }
  if (MakeArchivedPixelShader(kBuiltinPixelShaderCount - 1) != 0) {
    LogWrite("マスク処理用シェーダーオブジェクトの作成に失敗しました\n");
    failed = 1;
  }
  return failed ? -1 : 0;
}

void WriteFixedConstants() {
  static const float kVertexFixed[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  static const float kPixelFixed[4] = {0.0f, 0.5f, 1.0f, 2.0f};
  WriteEngineShaderConstants(kConstantVertexFloat, 0, kVertexFixed, 1);
  WriteEngineShaderConstants(kConstantPixelFloat, 0, kPixelFixed, 1);
}

}  // namespace

int CreateBuiltinShaders() {
  SetBuiltinPixelShaderTable(g_builtin.pixel, kBuiltinPixelShaderCount);
  ReleaseBuiltinShaders();
  SetShadersUsable(0);
  const bool capable =
      Graphics().direct3dSettings.vertexShader20 && Graphics().direct3dSettings.pixelShader20 && !g_forbidden;
  if (!HasD3DDevice() || !capable) {
    LogWrite("プログラマブルシェーダーを使用しません\n");
  } else if (OpenArchives() != 1) {
    LogWrite("シェーダーコードを展開するメモリ領域の確保に失敗しました\n");
  } else if (MakeAll() != 0) {
    // Half a set is no use: the fixed stages draw everything.
    ReleaseObjects();
    LogWrite("プログラマブルシェーダーを使用しません\n");
  } else {
    SetShadersUsable(1);
    LogWrite("プログラマブルシェーダーを使用します\n");
  }
  WriteFixedConstants();
  return 0;
}

void ReleaseBuiltinShaders() {
  if (!HasD3DDevice()) return;
  SetDeviceVertexShader(nullptr);
  SetDevicePixelShader(nullptr);
  Graphics().deviceState.builtinPixelShaderSet = 0;
  ClearShaderSelection();
  ReleaseObjects();
  ReleaseStageDeviceObjects();
}

void* GetBuiltinPixelShader(int index) {
  if (index < 0 || index >= kBuiltinPixelShaderCount) return nullptr;
  return g_builtin.pixel[index];
}

void* GetBaseVertexShader() { return g_builtin.baseVertex; }
void* GetBasePixelShader() { return g_builtin.basePixel; }

void ForbidProgrammableShaders(int forbid) { g_forbidden = forbid != 0 ? 1 : 0; }

void SetBuiltinShaderBlobSource(const ShaderBlob* blobs) { g_blobSource = blobs; }
