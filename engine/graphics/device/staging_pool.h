// The pool of system-memory staging textures through which pixels reach textures in the
// default pool: at most 2048, kept by shape (size, levels, format) and reused, so that
// repeated uploads (glyph caches, movie frames) allocate nothing. The pool is touched on
// the main thread only; loader threads have their calls forwarded there.
#pragma once

const int kStagingSlots = 2048;
// Matching slots that may be busy at once before a loader thread has to wait.
const int kStagingBusyPerShape = 16;

// What CreateMemoryTexture gives besides a slot.
enum StagingResult : int {
  kStagingFailed = -1,   // the texture could not be made (logged); waiting will not help
  kStagingAllBusy = -2,  // every slot that could serve is in use; one will come free
};

// A staging texture of the shape (format: a TextureFormatIndex), marked busy: its slot,
// or kStagingAllBusy / kStagingFailed. A loader thread waits at most for
// kStagingBusyPerShape slots of one shape; the main thread, which the loaders wait on,
// never waits and takes another slot instead. A loader that already holds slots for the
// same transfer passes mayWait 0 and is served as the main thread is: waiting for slots
// it holds itself would never end.
int CreateMemoryTexture(int width, int height, int levels, int format, int loaderFlag, int mayWait = 1);
// The texture of a busy slot, or null.
void* MemoryTextureOf(int slot);
// The slot is free for the next use of its shape.
void ReleaseMemoryTexture(int slot, int loaderFlag);
// Releases every texture and empties the pool.
void ReleaseAllMemoryTextures();

// Around a device re-creation: the textures are released, the slots kept, and made again
// (a failure is logged and empties its slot).
void ReleaseMemoryTextureObjects();
void RecreateMemoryTextureObjects();

// Slots in use (test and benchmark figures).
int CountMemoryTextures();
