#include "engine/graphics/model_system.h"

#include <cmath>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/image_load.h"
#include "engine/graphics/image_record.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

// What the records begin with; a model loader would fill the rest of their size.
struct ModelBaseRecord {
  HandleHeader header;
  int referenceCount;  // models placed from this base
};
struct ModelRecord {
  HandleHeader header;
  int base;  // handle of its model base
};
static_assert(sizeof(ModelBaseRecord) <= kModelBaseRecordSize && sizeof(ModelRecord) <= kModelRecordSize,
              "the records' sizes");

const char kModelTypeName[] = "３Ｄモデル";
const int kDefaultTextureCount = 3;

struct ModelSystem {
  int initialised;
  float* sine;  // kSineTableSize entries
  int defaultTextures[kDefaultTextureCount];
};
ModelSystem g_models = {};

bool TypesRegistered() { return GetHandleTypeRecord(kHandleTypeModelBase) != nullptr; }

// The texture written again from a file image the program carries, into its handle.
void ReloadCarried(int image, const uint8_t* data, int size) {
  if (image != -1) LoadImageFromMemory(data, size, nullptr, 0, 0, image);
}

}  // namespace

int InitModelSystem() {
  if (g_models.initialised || !IsHardwarePath()) return 0;
  if (HandleTypeInit(kHandleTypeModelBase, kModelBaseRecordSize, kMaxModelCount, NoOpHandleCallback,
                     ReleaseModelBaseRecord, kModelTypeName) != 0) {
    return 0;
  }
  if (HandleTypeInit(kHandleTypeModel, kModelRecordSize, kMaxModelCount, NoOpHandleCallback, ReleaseModelRecord,
                     kModelTypeName) != 0) {
    HandleTypeTerminate(kHandleTypeModelBase);
    return 0;
  }
  g_models.sine = static_cast<float*>(MemAlloc(sizeof(float) * kSineTableSize, __FILE__, __LINE__));
  if (g_models.sine != nullptr) {
    const double step = 2.0 * 3.14159265358979323846 / kSineTableSize;
    for (int i = 0; i < kSineTableSize; ++i) g_models.sine[i] = static_cast<float>(std::sin(step * i));
  }
  for (int& texture : g_models.defaultTextures) texture = -1;
  g_models.initialised = 1;
  return 0;
}

int EndModelSystem() {
  if (!g_models.initialised) return 0;
  DeleteAllModels();
  DeleteAllModelBases();
  MemFree(g_models.sine);
  HandleTypeTerminate(kHandleTypeModel);
  HandleTypeTerminate(kHandleTypeModelBase);
  g_models = ModelSystem{};
  return 0;
}

int DeleteAllModels() { return TypesRegistered() ? HandleDeleteAll(kHandleTypeModel, nullptr) : 0; }
int DeleteAllModelBases() { return TypesRegistered() ? HandleDeleteAll(kHandleTypeModelBase, nullptr) : 0; }

int RestoreModelTextures() {
  if (!TypesRegistered()) return -1;
  int size = 0;
  const uint8_t* white = WhiteModelTextureTga(&size);
  ReloadCarried(g_models.defaultTextures[0], white, size);
  const uint8_t* ramp = StepRampModelTextureTga(&size);
  ReloadCarried(g_models.defaultTextures[1], ramp, size);
  if (g_models.defaultTextures[2] != -1) MakeGreyRampPixelImage(g_models.defaultTextures[2]);
  // No model base or model exists whose textures would be loaded again.
  return 0;
}

int CreateAllModelBuffers() { return TypesRegistered() ? 0 : -1; }
int ReleaseAllModelBuffers() { return 0; }

int ReleaseModelBaseRecord(HandleHeader* header) {
  ModelBaseRecord* record = reinterpret_cast<ModelBaseRecord*>(header);
  if (--record->referenceCount > 0) return 1;
  return 0;
}

int ReleaseModelRecord(HandleHeader* header) {
  ModelRecord* record = reinterpret_cast<ModelRecord*>(header);
  // The model's reference to its base goes last.
  if (record->base > 0) HandleDelete(record->base);
  record->base = 0;
  return 0;
}

const float* GetSineTable() { return g_models.sine; }

int GetDefaultModelTexture(int index) {
  return index >= 0 && index < kDefaultTextureCount ? g_models.defaultTextures[index] : -1;
}

int MakeGreyRampPixelImage(int image) {
  PixelImage ramp = {};
  if (CreateXrgb8PixelImage(256, 8, &ramp) != 0) return -1;
  for (int y = 0; y < 8; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(ramp.pixels + y * ramp.pitch);
    for (int x = 0; x < 256; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>(x) * 0x010101u;
  }
  int width = 0;
  int height = 0;
  const bool fits = GetImageSize(image, &width, &height) == 0 && width == 256 && height == 8 && IsValidImage(image);
  const int written =
      fits ? TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &ramp, nullptr, 0, 0, 0, 0)
           : -1;
  ReleasePixelImage(&ramp);
  return written == 0 ? image : -1;
}
