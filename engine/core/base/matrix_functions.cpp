#include "engine/core/base/matrix_functions.h"

#include <cmath>
#include <cstring>

namespace {

int g_projectionWidth = 0;
int g_projectionHeight = 0;

const Matrix4 kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

inline float Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void SetProjectionScreenSize(int width, int height) {
  g_projectionWidth = width;
  g_projectionHeight = height;
}

float GetDefaultAspectRatio() {
  if (g_projectionWidth == 0 || g_projectionHeight == 0) return 0.75f;
  return static_cast<float>(g_projectionHeight) / static_cast<float>(g_projectionWidth);
}

int LoadIdentityMatrix(Matrix4* out) {
  *out = kIdentity;
  return 0;
}

int MultiplyMatrix4(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
    }
  }
  *out = r;
  return 0;
}

int TransposeMatrix4(Matrix4* out, const Matrix4* m) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return 0;
}

int InvertMatrix4(Matrix4* out, const Matrix4* m) {
  const float* a = &m->m[0][0];
  float inv[16];
  // Cofactors of the transposed matrix (the adjugate), expanded by 2 x 2 minors.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];

  const float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (determinant > -1e-7f && determinant < 1e-7f) return -1;
  const float scale = 1.0f / determinant;
  for (int i = 0; i < 16; ++i) (&out->m[0][0])[i] = inv[i] * scale;
  return 0;
}

int BuildPerspectiveProjection(Matrix4* out, float fieldOfView, float nearZ, float farZ, float aspect) {
  if (aspect < 0) aspect = GetDefaultAspectRatio();
  const float half = fieldOfView * 0.5f;
  const float s = std::sin(half);
  const float c = std::cos(half);
  const float depth = farZ - nearZ;
  if (std::fabs(depth) < 0.0001f || std::fabs(s) < 0.0001f) return -1;
  Matrix4 r;
  std::memset(&r, 0, sizeof r);
  r.m[0][0] = (c / s) * aspect;  // aspect (height / width) narrows the x scale
  r.m[1][1] = c / s;
  r.m[2][2] = farZ / depth;
  r.m[2][3] = 1;
  r.m[3][2] = -nearZ * farZ / depth;
  *out = r;
  return 0;
}

int BuildOrthographicProjection(Matrix4* out, float size, float nearZ, float farZ, float aspect) {
  if (aspect < 0) aspect = GetDefaultAspectRatio();
  const float depth = nearZ - farZ;
  if (std::fabs(depth) < 0.0001f) return -1;
  Matrix4 r;
  std::memset(&r, 0, sizeof r);
  r.m[0][0] = 2 * aspect / size;
  r.m[1][1] = 2 / size;
  r.m[2][2] = 1 / (farZ - nearZ);
  r.m[3][2] = nearZ / depth;
  r.m[3][3] = 1;
  *out = r;
  return 0;
}

int BuildLookAtView(Matrix4* out, const Vector3* eye, const Vector3* target, const Vector3* up) {
  Vector3 z, x, y, t;
  SubtractVector3(&t, target, eye);
  NormalizeVector3(&z, &t);
  CrossProduct3(&t, up, &z);
  NormalizeVector3(&x, &t);
  CrossProduct3(&t, &z, &x);
  NormalizeVector3(&y, &t);
  Matrix4 r = {{{x.x, y.x, z.x, 0},
                {x.y, y.y, z.y, 0},
                {x.z, y.z, z.z, 0},
                {-DotProduct3(&x, eye), -DotProduct3(&y, eye), -DotProduct3(&z, eye), 1}}};
  *out = r;
  return 0;
}

int MakeViewportTransform(Matrix4* out, float centreX, float centreY, float width, float height) {
  std::memset(out, 0, sizeof *out);
  out->m[0][0] = width / 2;
  out->m[1][1] = -height / 2;
  out->m[2][2] = 1;
  out->m[3][3] = 1;
  out->m[3][0] = centreX;
  out->m[3][1] = centreY;
  return 0;
}

int PlaneFromPointNormal(Plane* out, const Vector3* point, const Vector3* normal) {
  Vector3 n;
  NormalizeVector3(&n, normal);
  out->a = n.x;
  out->b = n.y;
  out->c = n.z;
  out->d = -DotProduct3(&n, point);
  return 0;
}

int NormalizeVector3(Vector3* out, const Vector3* v) {
  const float length = Length(*v);
  const Vector3 r = {v->x / length, v->y / length, v->z / length};
  *out = r;
  return 0;
}

int MakeUnitVector3(Vector3* out, float x, float y, float z) {
  const Vector3 v = {x, y, z};
  return NormalizeVector3(out, &v);
}

int SubtractVector3(Vector3* out, const Vector3* a, const Vector3* b) {
  const Vector3 r = {a->x - b->x, a->y - b->y, a->z - b->z};
  *out = r;
  return 0;
}

int CrossProduct3(Vector3* out, const Vector3* a, const Vector3* b) {
  const Vector3 r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
  *out = r;
  return 0;
}

float DotProduct3(const Vector3* a, const Vector3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

int TransformPoint3(Vector3* out, const Vector3* p, const Matrix4* m) {
  const Vector3 r = {p->x * m->m[0][0] + p->y * m->m[1][0] + p->z * m->m[2][0] + m->m[3][0],
                     p->x * m->m[0][1] + p->y * m->m[1][1] + p->z * m->m[2][1] + m->m[3][1],
                     p->x * m->m[0][2] + p->y * m->m[1][2] + p->z * m->m[2][2] + m->m[3][2]};
  *out = r;
  return 0;
}

int TransformPoint4(Vector3* out, float* outW, const Vector3* p, float w, const Matrix4* m) {
  const Vector3 r = {p->x * m->m[0][0] + p->y * m->m[1][0] + p->z * m->m[2][0] + w * m->m[3][0],
                     p->x * m->m[0][1] + p->y * m->m[1][1] + p->z * m->m[2][1] + w * m->m[3][1],
                     p->x * m->m[0][2] + p->y * m->m[1][2] + p->z * m->m[2][2] + w * m->m[3][2]};
  *outW = p->x * m->m[0][3] + p->y * m->m[1][3] + p->z * m->m[2][3] + w * m->m[3][3];
  *out = r;
  return 0;
}
