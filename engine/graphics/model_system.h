// Model handles: the model base (type 13, the shared data of a loaded model) and the model
// (type 14, one placed instance of a base). The program loads no model, so both tables
// stay empty; what the rest of the library calls runs over them: the start and end, the
// deletion with the graphics, the textures after a lost device and the buffers around a
// rebuild. Beside them live the sine table and the three default model textures.
#pragma once

#include <cstdint>

struct HandleHeader;

const int kModelBaseRecordSize = 1104;
const int kModelRecordSize = 616;
const int kMaxModelCount = 32768;
const int kSineTableSize = 65536;

// At engine start-up after graphics: nothing when already started or on the software
// path; otherwise the two handle types registered, the sine table filled and the default
// textures set to none. 0.
int InitModelSystem();
// At engine end: every model, then every base deleted and the types ended. 0.
int EndModelSystem();
// At graphics shut-down, models first. 0 (also when the types are not registered).
int DeleteAllModels();
int DeleteAllModelBases();

// After a device rebuild: the default textures written again from what the program
// carries (a texture that was never made stays none), then every model's textures. 0, or
// -1 while the types are not registered.
int RestoreModelTextures();
// The models' vertex and index buffers around a rebuild. Create: 0, or -1 while the types
// are not registered. Release: 0.
int CreateAllModelBuffers();
int ReleaseAllModelBuffers();

// The delete callbacks. A base stays (1) while models still refer to it.
int ReleaseModelBaseRecord(HandleHeader* record);
int ReleaseModelRecord(HandleHeader* record);

// sin(2 pi i / 65536) for i in 0..65535; null before InitModelSystem.
const float* GetSineTable();
// The default textures' image handles (0 white, 1 four-step ramp, 2 smooth ramp), -1
// while not made.
int GetDefaultModelTexture(int index);
// Writes a 256 x 8 picture whose column i is grey i into the image (which must be 256 x
// 8). The handle, or -1 when it cannot be written.
int MakeGreyRampPixelImage(int image);

// The two textures the program carries, as run-length-coded TGA files: an 8 x 8 opaque
// white one of 84 bytes and a 256 x 8 four-step grey ramp (black, 85, 170, white in
// columns of 64) of 172 bytes.
const uint8_t* WhiteModelTextureTga(int* size);
const uint8_t* StepRampModelTextureTga(int* size);
