// The two handle types of 3D models: a model base (the shared data of a loaded model)
// and a model (one placed instance of a base). The library carries no model loader, so
// the tables stay empty; what lives here is the frame the rest of the library calls
// around them: registration at start-up, deletion at shut-down, the default textures and
// the reload of model textures after a lost device, and the models' vertex buffers
// released with the device and made again after a rebuild.
#pragma once

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/state/graphics_state.h"

// A texture of a model or base: its image and the pictures it was made from, kept so
// that it can be made again after the device is lost.
struct ModelTexture {
  int image;
  const void* colorSource;  // a picture file in memory, or null
  int colorSize;
  const void* alphaSource;  // its alpha picture file in memory, or null
  int alphaSize;
  int bump;  // made into a normal map
  float bumpScale;
  int turn;  // turned by 180 degrees
};

// A model base: counted by its models, kept while any refers to it.
struct ModelBaseRecord {
  HandleHeader header;
  int referenceCount;  // the loader's own reference plus one per model
  int modelCount;      // models made from this base
  int buffersMade;     // its vertex and index buffers exist on the device
  int textureCount;
  ModelTexture* textures;  // the textures the base owns (allocated with MemAlloc)
};

// A placed model: holds a reference to its base.
struct ModelRecord {
  HandleHeader header;
  int base;  // the model base's handle
  int textureCount;
  ModelTexture* textures;  // the textures the model owns (allocated with MemAlloc)
};

// What the handle types reserve a record; the records above must fit.
const int kModelBaseRecordSize = 1104;
const int kModelRecordSize = 616;
const int kMaxModelBases = 32768;
const int kMaxModels = 32768;

// The sine table: entry i is sin(2 pi i / kModelSineSteps).
const int kModelSineSteps = 65536;
// The steepest pitch a model's camera may take: 89.5 degrees, in radians.
const float kModelPitchLimit = 1.5620697f;

// Engine start-up, after graphics: registers both types, fills the sine table. Nothing
// when already done or on the software path. 0.
int InitModelSystem();
// Engine end: deletes every model, then every base, frees the work buffer and ends both
// types. Nothing when not initialised. 0.
int EndModelSystem();
// Graphics shut-down, models first.
int DeleteAllModels();
int DeleteAllModelBases();
// The sine of 2 pi i / kModelSineSteps, i taken modulo the table. 0 before start-up.
float ModelSine(int i);

// After a device rebuild: the vertex buffers of every model base. -1 when the types are
// not registered.
int CreateAllModelBuffers();
// With the device: every model base's and model's buffers. 0.
int ReleaseAllModelBuffers();
// After a lost device: the default textures from their carried pictures, then every
// texture of every base and model from its recorded source. -1 when the types are not
// registered.
int RestoreModelTextures();

// Handle-type callbacks. A base stays (1) while models or its loader still refer to it.
int ReleaseModelBaseRecord(HandleHeader* header);
int ReleaseModelRecord(HandleHeader* header);
