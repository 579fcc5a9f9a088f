// Float vectors, planes and 4 x 4 matrices for the world, view, projection and viewport
// transforms. Matrices are row-vector form as Direct3D 9 takes them: a point is the row
// vector on the left (p x M) and the translation stands in the fourth row.
#pragma once

struct Vector3 {
  float x;
  float y;
  float z;
};

// a x + b y + c z + d = 0
struct Plane {
  float a;
  float b;
  float c;
  float d;
};

// Row by row: m[row][column]; m[0][0] is m11, m[3][0] is m41.
struct Matrix4 {
  float m[4][4];
};

// The screen size whose height / width is the default aspect ratio of the projections
// (0.75 while either is 0).
void SetProjectionScreenSize(int width, int height);
float GetDefaultAspectRatio();

int LoadIdentityMatrix(Matrix4* out);
// out = a x b; out may be a or b.
int MultiplyMatrix4(Matrix4* out, const Matrix4* a, const Matrix4* b);
int TransposeMatrix4(Matrix4* out, const Matrix4* m);
// Inverse by cofactors over the determinant; -1, out untouched, when the determinant
// lies strictly between -1e-7 and 1e-7.
int InvertMatrix4(Matrix4* out, const Matrix4* m);

// A negative aspect takes the default aspect. -1, out untouched, when far - near or the
// sine of half the field of view is within 0.0001 of 0.
int BuildPerspectiveProjection(Matrix4* out, float fieldOfView, float nearZ, float farZ, float aspect);
// size is the visible height. -1, out untouched, when near - far is within 0.0001 of 0.
int BuildOrthographicProjection(Matrix4* out, float size, float nearZ, float farZ, float aspect);
int BuildLookAtView(Matrix4* out, const Vector3* eye, const Vector3* target, const Vector3* up);
int MakeViewportTransform(Matrix4* out, float centreX, float centreY, float width, float height);

int PlaneFromPointNormal(Plane* out, const Vector3* point, const Vector3* normal);
// v / |v|, with no test for a length of 0.
int NormalizeVector3(Vector3* out, const Vector3* v);
int MakeUnitVector3(Vector3* out, float x, float y, float z);
int SubtractVector3(Vector3* out, const Vector3* a, const Vector3* b);
int CrossProduct3(Vector3* out, const Vector3* a, const Vector3* b);
float DotProduct3(const Vector3* a, const Vector3* b);
// (p, 1) x m, first three components, no division by w.
int TransformPoint3(Vector3* out, const Vector3* p, const Matrix4* m);
// (p, w) x m, all four components.
int TransformPoint4(Vector3* out, float* outW, const Vector3* p, float w, const Matrix4* m);
