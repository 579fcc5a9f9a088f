#include "engine/graphics/scene3d/projection.h"

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/camera.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

CameraState& Camera() { return Graphics().draw.camera; }

// The render screen's size; a screen whose size is not known yet (0) is taken to be
// the logical screen, so that no ratio divides by zero.
void ScreenSize(int* width, int* height) {
  *width = Camera().screenWidth;
  *height = Camera().screenHeight;
  if (*width <= 0 || *height <= 0) GetLogicalScreenSize(width, height);
}

}  // namespace

void SetProjectionScreen(int width, int height) {
  Camera().screenWidth = width;
  Camera().screenHeight = height;
}

int SetProjectionCenter(float x, float y) {
  CameraState& camera = Camera();
  camera.centreX = x;
  camera.centreY = y;
  int width = 0;
  int height = 0;
  ScreenSize(&width, &height);
  Matrix4 viewport;
  MakeViewportTransform(&viewport, x, y, static_cast<float>(width) * camera.viewportScale,
                        static_cast<float>(height) * camera.viewportScale);
  return SetViewportMatrix(&viewport);
}

int SetProjectionNearFar(float nearZ, float farZ) {
  Camera().nearZ = nearZ;
  Camera().farZ = farZ;
  return UpdateProjectionTransform();
}

int SetFieldOfView(float angle) {
  Camera().projectionMode = kProjectionPerspective;
  Camera().fieldOfView = angle;
  return UpdateProjectionTransform();
}

int SetUserProjectionMatrix(const Matrix4* m) {
  Camera().projectionMode = kProjectionUser;
  Camera().projectionStore = *m;
  return UpdateProjectionTransform();
}

int SetProjectionAspect(float factor) {
  Camera().aspectFactor = factor;
  return UpdateProjectionTransform();
}

int UpdateProjectionTransform() {
  CameraState& camera = Camera();
  int width = 0;
  int height = 0;
  ScreenSize(&width, &height);
  const float aspect = camera.projectionMode == kProjectionUser
                           ? 1.0f
                           : static_cast<float>(height) / static_cast<float>(width) * camera.aspectFactor;
  // A builder refusing its parameters leaves the projection as it was.
  if (camera.projectionMode == kProjectionPerspective) {
    BuildPerspectiveProjection(&camera.projectionStore, camera.fieldOfView, camera.nearZ, camera.farZ, aspect);
  } else if (camera.projectionMode == kProjectionOrthographic) {
    BuildOrthographicProjection(&camera.projectionStore, camera.orthographicSize, camera.nearZ, camera.farZ, aspect);
  }
  const Matrix4 projection = camera.projectionStore;
  return SetProjectionMatrix(&projection);
}

int SendDeviceProjection() {
  if (IsHardwarePath()) UploadDeviceProjection();
  return 0;
}
