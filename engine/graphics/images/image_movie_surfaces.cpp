#include "engine/graphics/images/image_movie_surfaces.h"

#include <initializer_list>

#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/main_thread_forwarders.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/state/direct3d_records.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/movie/movie_surface_calls.h"

namespace {

// The first layout the device takes, in the order the decoder copies fastest.
void* CreateSurface(int width, int height, int loaderFlag, uint32_t* fourcc) {
  for (const uint32_t format : {kFourccYv12, kFourccYuy2, kFourccUyvy}) {
    void* surface = nullptr;
    const int32_t result =
        loaderFlag != 0
            ? DeviceCreateOffscreenPlainSurfaceOnMainThread(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                            format, kPoolDefault, &surface, LoaderContextOf(1))
            : DeviceCreateOffscreenPlainSurface(static_cast<uint32_t>(width), static_cast<uint32_t>(height), format,
                                                kPoolDefault, &surface);
    if (result >= 0 && surface != nullptr) {
      *fourcc = format;
      return surface;
    }
  }
  *fourcc = 0;
  return nullptr;
}

void ReleaseSurface(void* surface, int loaderFlag) {
  if (loaderFlag != 0) {
    ReleaseComObjectOnMainThread(surface, LoaderContextOf(1));
  } else {
    ReleaseComObject(surface);
  }
}

int LockSurface(void* surface, int loaderFlag, uint8_t** bits, int* pitch) {
  DeviceLockedRect locked = {};
  const int32_t result = loaderFlag != 0 ? SurfaceLockRectOnMainThread(surface, &locked, nullptr, 0, LoaderContextOf(1))
                                         : SurfaceLockRect(surface, &locked, nullptr, 0);
  if (result < 0 || locked.bits == nullptr) return -1;
  *bits = static_cast<uint8_t*>(locked.bits);
  *pitch = locked.pitch;
  return 0;
}

void UnlockSurface(void* surface, int loaderFlag) {
  if (loaderFlag != 0) {
    SurfaceUnlockRectOnMainThread(surface, LoaderContextOf(1));
  } else {
    SurfaceUnlockRect(surface);
  }
}

}  // namespace

int BindMovieSurfaces() {
  const MovieSurfaceCalls calls = {CreateSurface, ReleaseSurface, LockSurface, UnlockSurface};
  SetMovieSurfaceCalls(&calls);
  return 0;
}

int UnbindMovieSurfaces() {
  SetMovieSurfaceCalls(nullptr);
  return 0;
}
