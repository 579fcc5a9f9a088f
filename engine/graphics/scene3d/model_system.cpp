#include "engine/graphics/scene3d/model_system.h"

#include <cmath>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/scene3d/model_texture.h"
#include "engine/graphics/state/graphics_state.h"
#include "engine/media/image/image_loader.h"
#include "engine/media/pixel/pixel_image.h"

static_assert(sizeof(ModelBaseRecord) <= kModelBaseRecordSize, "model base record too large");
static_assert(sizeof(ModelRecord) <= kModelRecordSize, "model record too large");

namespace {

float g_sine[kModelSineSteps];

template <typename Visit>
void ForEachRecord(int type, Visit visit) {
  HandleTypeRecord* record = GetHandleTypeRecord(type);
  if (record == nullptr) return;
  for (ListNode* node = record->head.next; node != &record->tail; node = node->next) {
    visit(static_cast<HandleHeader*>(node->data));
  }
}

// Deletes the textures' images and frees the table.
void ReleaseTextures(ModelTexture** textures, int* count) {
  for (int i = 0; *textures != nullptr && i < *count; ++i) {
    if ((*textures)[i].image != -1) DeleteHandle((*textures)[i].image);
  }
  MemFree(*textures);
  *textures = nullptr;
  *count = 0;
}

// Makes the texture's picture again from its recorded files and loads it into its image.
int ReloadTexture(const ModelTexture& texture) {
  if (texture.image == -1) return -1;
  PixelImage color = {};
  PixelImage alpha = {};
  if (LoadModelTexture(&color, &alpha, texture.colorSource, static_cast<size_t>(texture.colorSize), texture.alphaSource,
                       static_cast<size_t>(texture.alphaSize), texture.bump, texture.bumpScale, texture.turn) != 0) {
    return -1;
  }
  const int result = FillImageFromPixelImage(texture.image, &color, &alpha);
  ReleasePixelImage(&color);
  ReleasePixelImage(&alpha);
  return result;
}

void ReloadTextures(const ModelTexture* textures, int count) {
  for (int i = 0; textures != nullptr && i < count; ++i) ReloadTexture(textures[i]);
}

// A carried picture file loaded into a default texture's image.
int ReloadCarriedTexture(int image, const uint8_t* file, size_t size) {
  if (image == -1) return -1;
  PixelImage picture = {};
  if (LoadPixelImage(nullptr, file, size, 1, &picture, 0) != 0) return -1;
  const int result = FillImageFromPixelImage(image, &picture, nullptr);
  ReleasePixelImage(&picture);
  return result;
}

void ReleaseBaseBuffers(ModelBaseRecord* base) { base->buffersMade = 0; }

}  // namespace

int InitModelSystem() {
  if (Graphics().models.initialised || IsSoftwareRendering()) return 0;
  HandleTypeInit(kHandleTypeModelBase, kModelBaseRecordSize, kMaxModelBases, NoOpHandleCallback, ReleaseModelBaseRecord,
                 "３Ｄモデル");
  HandleTypeInit(kHandleTypeModel, kModelRecordSize, kMaxModels, NoOpHandleCallback, ReleaseModelRecord, "３Ｄモデル");
  const double step = 2.0 * 3.14159265358979323846 / kModelSineSteps;
  for (int i = 0; i < kModelSineSteps; ++i) g_sine[i] = static_cast<float>(std::sin(step * i));
  Graphics().models.pitchLimit = kModelPitchLimit;
  for (int& counter : Graphics().models.counters) counter = 0;
  for (int& texture : Graphics().models.defaultTextures) texture = -1;
  Graphics().models.initialised = 1;
  return 0;
}

int EndModelSystem() {
  if (!Graphics().models.initialised) return 0;
  DeleteAllModels();
  DeleteAllModelBases();
  MemFree(Graphics().models.workBuffer);
  Graphics().models.workBuffer = nullptr;
  HandleTypeTerminate(kHandleTypeModel);
  HandleTypeTerminate(kHandleTypeModelBase);
  Graphics().models.initialised = 0;
  return 0;
}

int DeleteAllModels() { return HandleDeleteAll(kHandleTypeModel, nullptr); }
int DeleteAllModelBases() { return HandleDeleteAll(kHandleTypeModelBase, nullptr); }

float ModelSine(int i) { return Graphics().models.initialised ? g_sine[i & (kModelSineSteps - 1)] : 0.0f; }

int CreateAllModelBuffers() {
  if (GetHandleTypeRecord(kHandleTypeModelBase) == nullptr) return -1;
  if (!IsHardwarePath()) return 0;
  // A base's meshes share its buffers; with no mesh loaded there is nothing to fill, and
  // the base only counts as set up until its buffers are released again.
  ForEachRecord(kHandleTypeModelBase,
                [](HandleHeader* header) { reinterpret_cast<ModelBaseRecord*>(header)->buffersMade = 1; });
  return 0;
}

int ReleaseAllModelBuffers() {
  ForEachRecord(kHandleTypeModelBase,
                [](HandleHeader* header) { ReleaseBaseBuffers(reinterpret_cast<ModelBaseRecord*>(header)); });
  return 0;
}

int RestoreModelTextures() {
  if (GetHandleTypeRecord(kHandleTypeModelBase) == nullptr) return -1;
  ReloadCarriedTexture(Graphics().models.defaultTextures[0], kWhiteModelTextureTga, sizeof kWhiteModelTextureTga);
  ReloadCarriedTexture(Graphics().models.defaultTextures[1], kGreyStepsModelTextureTga,
                       sizeof kGreyStepsModelTextureTga);
  if (Graphics().models.defaultTextures[2] != -1) MakeGreyRampPixelImage(Graphics().models.defaultTextures[2]);
  ForEachRecord(kHandleTypeModelBase, [](HandleHeader* header) {
    const ModelBaseRecord* base = reinterpret_cast<ModelBaseRecord*>(header);
    ReloadTextures(base->textures, base->textureCount);
  });
  ForEachRecord(kHandleTypeModel, [](HandleHeader* header) {
    const ModelRecord* model = reinterpret_cast<ModelRecord*>(header);
    ReloadTextures(model->textures, model->textureCount);
  });
  return 0;
}

int ReleaseModelBaseRecord(HandleHeader* header) {
  ModelBaseRecord* base = reinterpret_cast<ModelBaseRecord*>(header);
  if (--base->referenceCount > 0) return 1;
  ReleaseBaseBuffers(base);
  ReleaseTextures(&base->textures, &base->textureCount);
  return 0;
}

int ReleaseModelRecord(HandleHeader* header) {
  ModelRecord* model = reinterpret_cast<ModelRecord*>(header);
  ReleaseTextures(&model->textures, &model->textureCount);
  HandleHeader* baseHeader = model->base != -1 ? HandleLookup(model->base) : nullptr;
  if (baseHeader != nullptr && HandleTypeOf(model->base) == kHandleTypeModelBase) {
    ModelBaseRecord* base = reinterpret_cast<ModelBaseRecord*>(baseHeader);
    if (base->modelCount > 0) --base->modelCount;
    // The model's reference to its base goes last: the base may go with it.
    HandleDelete(model->base);
  }
  model->base = -1;
  return 0;
}
