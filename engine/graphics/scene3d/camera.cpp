#include "engine/graphics/scene3d/camera.h"

#include <cmath>

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/projection.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

const float kPi = 3.14159265358979f;
// Axis components closer to 0 than this count as 0 when the camera looks straight up
// or down.
const float kAxisEpsilon = 1e-8f;
// The tangent of 30 degrees: half the default field of view.
const double kTangent30 = 0.5773502588272095;

CameraState& Camera() { return Graphics().draw.camera; }

Vector3 Column(const Matrix4& m, int column) { return Vector3{m.m[0][column], m.m[1][column], m.m[2][column]}; }

float LengthOf(const Vector3& v) { return std::sqrt(DotProduct3(&v, &v)); }

// One setter's common part: the batch drawn with the old matrix, the new one stored, the
// derived transforms built again.
void StoreMatrix(Matrix4* slot, const Matrix4* m) {
  FlushVertexBatch(0);
  *slot = *m;
  Camera().derivedValid = 0;
  UpdateCombinedTransform();
}

// The camera's angles from the axes of its view matrix: R, U and F are its right, up and
// forward axes (the first three columns).
void DeriveCameraAngles(const Matrix4& view) {
  CameraState& camera = Camera();
  const Vector3 r = Column(view, 0);
  const Vector3 u = Column(view, 1);
  const Vector3 f = Column(view, 2);
  if (f.x > -kAxisEpsilon && f.x < kAxisEpsilon && f.z > -kAxisEpsilon && f.z < kAxisEpsilon) {
    camera.horizontal = 0.0f;
    if (f.y < 0) {
      camera.vertical = kPi / 2;
      camera.twist = std::atan2(-u.x, u.z);
    } else {
      camera.vertical = -kPi / 2;
      camera.twist = std::atan2(-u.x, -u.z);
    }
    return;
  }
  camera.horizontal = u.y < 0 ? std::atan2(-f.x, -f.z) : std::atan2(f.x, f.z);
  const float c = std::cos(-camera.horizontal);
  const float s = std::sin(-camera.horizontal);
  const float forward = f.z * c - f.x * s;
  const float rz = r.z * c - r.x * s;
  const float rx = r.z * s + r.x * c;
  if (u.y >= 0) {
    camera.vertical = std::atan2(-f.y, forward);
  } else if (f.y > 0) {
    camera.vertical = -std::atan2(-forward, f.y) - kPi / 2;
  } else {
    camera.vertical = std::atan2(-forward, -f.y) + kPi / 2;
  }
  camera.twist = std::atan2(r.y * std::cos(-camera.vertical) - rz * std::sin(-camera.vertical), rx);
}

// The six faces of the volume seen through the draw area, each facing inwards.
void BuildViewVolume() {
  CameraState& camera = Camera();
  const int* area = Graphics().draw.drawArea;
  const float xs[2] = {static_cast<float>(area[0]), static_cast<float>(area[2])};
  const float ys[2] = {static_cast<float>(area[1]), static_cast<float>(area[3])};
  // corner[depth][row][column]: depth 0 near, 1 far; row 0 top; column 0 left.
  Vector3 corner[2][2][2];
  Vector3 centre = {0, 0, 0};
  for (int depth = 0; depth < 2; ++depth) {
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        Vector3& p = corner[depth][row][column];
        ScreenPointToWorld(&p, xs[column], ys[row], static_cast<float>(depth));
        centre.x += p.x / 8;
        centre.y += p.y / 8;
        centre.z += p.z / 8;
      }
    }
  }
  // Three corners of each face, in the order of ViewVolumePlane.
  const Vector3* faces[kViewVolumePlanes][3] = {
      {&corner[0][0][0], &corner[0][0][1], &corner[0][1][0]},  // near
      {&corner[1][0][0], &corner[1][0][1], &corner[1][1][0]},  // far
      {&corner[0][0][0], &corner[0][1][0], &corner[1][0][0]},  // left
      {&corner[0][0][1], &corner[0][1][1], &corner[1][0][1]},  // right
      {&corner[0][0][0], &corner[0][0][1], &corner[1][0][0]},  // top
      {&corner[0][1][0], &corner[0][1][1], &corner[1][1][0]},  // bottom
  };
  for (int i = 0; i < kViewVolumePlanes; ++i) {
    Vector3 edge1;
    Vector3 edge2;
    Vector3 normal;
    SubtractVector3(&edge1, faces[i][1], faces[i][0]);
    SubtractVector3(&edge2, faces[i][2], faces[i][0]);
    CrossProduct3(&normal, &edge1, &edge2);
    // An empty draw area or a degenerate transform leaves no face to speak of.
    const float length = LengthOf(normal);
    if (!(length > 1e-12f) || !std::isfinite(length)) {
      camera.planes[i] = Plane{0, 0, 0, 0};
      continue;
    }
    Vector3 inward;
    SubtractVector3(&inward, &centre, faces[i][0]);
    if (DotProduct3(&normal, &inward) < 0) normal = Vector3{-normal.x, -normal.y, -normal.z};
    PlaneFromPointNormal(&camera.planes[i], faces[i][0], &normal);
  }
}

}  // namespace

int MultiplyPointByMatrix(Vector3* out, const Vector3* v, const Matrix4* m) { return TransformPoint3(out, v, m); }

int MultiplyDirectionByMatrix(Vector3* out, const Vector3* v, const Matrix4* m) {
  const Matrix4& a = *m;
  const Vector3 r = {v->x * a.m[0][0] + v->y * a.m[1][0] + v->z * a.m[2][0],
                     v->x * a.m[0][1] + v->y * a.m[1][1] + v->z * a.m[2][1],
                     v->x * a.m[0][2] + v->y * a.m[1][2] + v->z * a.m[2][2]};
  *out = r;
  return 0;
}

int SetWorldMatrix(const Matrix4* m) {
  StoreMatrix(&Graphics().draw.world, m);
  if (IsHardwarePath()) UploadWorldTransform(&Graphics().draw.world);
  return 0;
}

int SetViewMatrix(const Matrix4* m) {
  StoreMatrix(&Graphics().draw.view, m);
  if (IsHardwarePath()) UploadViewTransform(&Graphics().draw.view);
  return 0;
}

int SetProjectionMatrix(const Matrix4* m) {
  StoreMatrix(&Graphics().draw.projection, m);
  SendDeviceProjection();
  return 0;
}

int SetViewportMatrix(const Matrix4* m) {
  StoreMatrix(&Graphics().draw.viewport, m);
  SendDeviceProjection();
  return 0;
}

int UpdateCombinedTransform() {
  CameraState& camera = Camera();
  if (camera.derivedValid) return 0;
  const DrawSettings& s = Graphics().draw;
  MultiplyMatrix4(&camera.viewToScreen, &s.view, &s.projection);
  MultiplyMatrix4(&camera.viewToScreen, &camera.viewToScreen, &s.viewport);
  MultiplyMatrix4(&camera.full, &s.world, &camera.viewToScreen);

  Matrix4& rotation = camera.inverseViewRotation;
  rotation = Matrix4{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) rotation.m[row][column] = s.view.m[column][row];
  }
  camera.inverseValid = 0;
  camera.derivedValid = 1;
  BuildViewVolume();
  return 0;
}

Vector3* ScreenPointToWorld(Vector3* out, float x, float y, float z) {
  CameraState& camera = Camera();
  if (!camera.inverseValid) {
    // A transform without an inverse maps everything onto a plane: there is no way
    // back, and the identity stands in rather than an earlier matrix.
    if (InvertMatrix4(&camera.inverseFull, &camera.full) != 0) LoadIdentityMatrix(&camera.inverseFull);
    camera.inverseValid = 1;
  }
  const Vector3 point = {x, y, z};
  Vector3 p;
  float w = 1.0f;
  TransformPoint4(&p, &w, &point, 1.0f, &camera.inverseFull);
  const float scale = w != 0.0f ? 1.0f / w : 1.0f;
  *out = Vector3{p.x * scale, p.y * scale, p.z * scale};
  return out;
}

int SetCameraLookAt(Vector3 eye, Vector3 target, Vector3 up) {
  Vector3 direction;
  Vector3 side;
  Vector3 trueUp;
  SubtractVector3(&direction, &target, &eye);
  CrossProduct3(&side, &direction, &up);
  CrossProduct3(&trueUp, &side, &direction);
  if (!(LengthOf(trueUp) > 0.0f)) {
    LogWrite("カメラの視線と上方向が定まりません\n");
    return -1;
  }
  CameraState& camera = Camera();
  camera.eye = eye;
  camera.target = target;
  NormalizeVector3(&camera.up, &trueUp);
  Matrix4 view;
  BuildLookAtView(&view, &camera.eye, &camera.target, &camera.up);
  SetViewMatrix(&view);
  camera.cameraView = view;
  DeriveCameraAngles(view);
  return 0;
}

int ResetCameraForScreen(int width, int height) {
  if (width <= 0 || height <= 0) GetLogicalScreenSize(&width, &height);
  SetProjectionScreen(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);

  SetProjectionAspect(1.0f);
  Matrix4 identity;
  LoadIdentityMatrix(&identity);
  SetWorldMatrix(&identity);

  MakeViewportTransform(&Graphics().draw.drawAreaMatrix, w * 0.5f, h * 0.5f, w, h);
  InvertMatrix4(&Graphics().draw.drawAreaInverse, &Graphics().draw.drawAreaMatrix);

  SetProjectionCenter(w * 0.5f, h * 0.5f);

  const float d = static_cast<float>((height / 2) / kTangent30);
  SetCameraLookAt(Vector3{w * 0.5f, h * 0.5f, -d}, Vector3{w * 0.5f, h * 0.5f, -d + 1.0f}, Vector3{0.0f, 1.0f, 0.0f});
  SetFieldOfView(kDefaultFieldOfView);
  SetProjectionNearFar(d * 0.1f, d + 20000.0f);
  return 0;
}
