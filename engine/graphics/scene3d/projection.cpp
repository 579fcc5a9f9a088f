#include "engine/graphics/scene3d/projection.h"

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/camera.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

CameraState& ViewCamera() { return Graphics().draw.camera; }

// The render screen's size; a screen whose size is not known yet (0) is taken to be
// the logical screen, so that no ratio divides by zero.
void ScreenSize(int* width, int* height) {
  *width = ViewCamera().screenWidth;
  *height = ViewCamera().screenHeight;
  if (*width <= 0 || *height <= 0) GetLogicalScreenSize(width, height);
}

}  // namespace

void SetProjectionScreen(int width, int height) {
  ViewCamera().screenWidth = width;
  ViewCamera().screenHeight = height;
}

int SetProjectionCenter(float x, float y) {
  CameraState& camera = ViewCamera();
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
  ViewCamera().nearZ = nearZ;
  ViewCamera().farZ = farZ;
  return UpdateProjectionTransform();
}

int SetFieldOfView(float angle) {
  ViewCamera().projectionMode = kProjectionPerspective;
  ViewCamera().fieldOfView = angle;
  return UpdateProjectionTransform();
}

int SetUserProjectionMatrix(const Matrix4* m) {
  ViewCamera().projectionMode = kProjectionUser;
  ViewCamera().projectionStore = *m;
  return UpdateProjectionTransform();
}

int SetProjectionAspect(float factor) {
  ViewCamera().aspectFactor = factor;
  return UpdateProjectionTransform();
}

int UpdateProjectionTransform() {
  CameraState& camera = ViewCamera();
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
