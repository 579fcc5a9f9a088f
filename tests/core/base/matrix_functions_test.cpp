#include "engine/core/base/matrix_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

void ExpectMatrixNear(const Matrix4& expected, const Matrix4& actual, float tolerance) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance) << "m" << i + 1 << j + 1;
}

Matrix4 Filled(float value) {
  Matrix4 m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m.m[i][j] = value;
  return m;
}

class MatrixFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetProjectionScreenSize(0, 0); }
  void TearDown() override { SetProjectionScreenSize(0, 0); }
};

TEST_F(MatrixFunctionsTest, MultiplyPutsTheTranslationInTheFourthRow) {
  Matrix4 scale, translate, product;
  LoadIdentityMatrix(&scale);
  scale.m[0][0] = 2;
  scale.m[1][1] = 3;
  LoadIdentityMatrix(&translate);
  translate.m[3][0] = 10;
  translate.m[3][1] = 20;
  MultiplyMatrix4(&product, &scale, &translate);  // scale, then move
  const Vector3 p = {1, 1, 1};
  Vector3 q;
  TransformPoint3(&q, &p, &product);
  EXPECT_FLOAT_EQ(12, q.x);
  EXPECT_FLOAT_EQ(23, q.y);
  EXPECT_FLOAT_EQ(1, q.z);
  // In place, the other way round: move, then scale.
  Matrix4 m = translate;
  MultiplyMatrix4(&m, &m, &scale);
  TransformPoint3(&q, &p, &m);
  EXPECT_FLOAT_EQ(22, q.x);
  EXPECT_FLOAT_EQ(63, q.y);
}

TEST_F(MatrixFunctionsTest, TransposeAndTransformPoint4) {
  Matrix4 m;
  for (int i = 0; i < 16; ++i) (&m.m[0][0])[i] = static_cast<float>(i + 1);
  Matrix4 t;
  TransposeMatrix4(&t, &m);
  EXPECT_FLOAT_EQ(5, t.m[0][1]);
  EXPECT_FLOAT_EQ(2, t.m[1][0]);
  TransposeMatrix4(&t, &t);
  ExpectMatrixNear(m, t, 0);

  const Vector3 p = {1, 0, 0};
  Vector3 q;
  float w = 0;
  TransformPoint4(&q, &w, &p, 2, &m);  // row 1 + 2 x row 4
  EXPECT_FLOAT_EQ(1 + 2 * 13, q.x);
  EXPECT_FLOAT_EQ(2 + 2 * 14, q.y);
  EXPECT_FLOAT_EQ(3 + 2 * 15, q.z);
  EXPECT_FLOAT_EQ(4 + 2 * 16, w);
}

TEST_F(MatrixFunctionsTest, InvertGivesTheInverse) {
  const Matrix4 m = {{{2, 0, 0, 0}, {0, 0, 4, 0}, {0, 1, 0, 0}, {5, 6, 7, 1}}};
  Matrix4 inverse, product, identity;
  ASSERT_EQ(0, InvertMatrix4(&inverse, &m));
  MultiplyMatrix4(&product, &m, &inverse);
  LoadIdentityMatrix(&identity);
  ExpectMatrixNear(identity, product, 1e-5f);
}

TEST_F(MatrixFunctionsTest, InvertRefusesASingularMatrixAndLeavesTheOutput) {
  Matrix4 zeroRow = {{{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {1, 0, 1, 0}}};
  Matrix4 out = Filled(42);
  EXPECT_EQ(-1, InvertMatrix4(&out, &zeroRow));
  ExpectMatrixNear(Filled(42), out, 0);
  // A tiny but non-zero determinant is refused too.
  Matrix4 tiny;
  LoadIdentityMatrix(&tiny);
  tiny.m[0][0] = 1e-8f;
  EXPECT_EQ(-1, InvertMatrix4(&out, &tiny));
}

TEST_F(MatrixFunctionsTest, PerspectiveProjection) {
  Matrix4 out;
  const float fov = 3.14159265f / 2;  // cot(45 degrees) = 1
  ASSERT_EQ(0, BuildPerspectiveProjection(&out, fov, 1, 11, 0.5f));
  Matrix4 expected = Filled(0);
  expected.m[0][0] = 0.5f;
  expected.m[1][1] = 1;
  expected.m[2][2] = 11.0f / 10;
  expected.m[2][3] = 1;
  expected.m[3][2] = -11.0f / 10;
  ExpectMatrixNear(expected, out, 1e-5f);
}

TEST_F(MatrixFunctionsTest, PerspectiveRefusals) {
  struct Case {
    float fov, nearZ, farZ;
  } cases[] = {{1.0f, 5, 5}, {0.0f, 1, 10}, {1.0f, 5, 5.00001f}};
  for (const Case& c : cases) {
    Matrix4 out = Filled(9);
    EXPECT_EQ(-1, BuildPerspectiveProjection(&out, c.fov, c.nearZ, c.farZ, 1));
    ExpectMatrixNear(Filled(9), out, 0);
  }
}

TEST_F(MatrixFunctionsTest, DefaultAspectIsThreeQuartersUntilAScreenSizeIsSet) {
  const float fov = 3.14159265f / 2;
  Matrix4 out;
  ASSERT_EQ(0, BuildPerspectiveProjection(&out, fov, 1, 10, -1));
  EXPECT_NEAR(0.75f, out.m[0][0], 1e-5f);
  SetProjectionScreenSize(800, 0);
  EXPECT_FLOAT_EQ(0.75f, GetDefaultAspectRatio());
  SetProjectionScreenSize(800, 480);
  ASSERT_EQ(0, BuildPerspectiveProjection(&out, fov, 1, 10, -1));
  EXPECT_NEAR(0.6f, out.m[0][0], 1e-5f);
}

TEST_F(MatrixFunctionsTest, OrthographicProjection) {
  Matrix4 out;
  ASSERT_EQ(0, BuildOrthographicProjection(&out, 4, 2, 10, -1));
  Matrix4 expected = Filled(0);
  expected.m[0][0] = 2 * 0.75f / 4;
  expected.m[1][1] = 0.5f;
  expected.m[2][2] = 1.0f / 8;
  expected.m[3][2] = 2.0f / -8;
  expected.m[3][3] = 1;
  ExpectMatrixNear(expected, out, 1e-6f);
  out = Filled(3);
  EXPECT_EQ(-1, BuildOrthographicProjection(&out, 4, 7, 7, 1));
  ExpectMatrixNear(Filled(3), out, 0);
}

TEST_F(MatrixFunctionsTest, LookAtMapsTheTargetOntoThePositiveZAxis) {
  const Vector3 eye = {1, 2, 3};
  const Vector3 target = {1, 2, 13};
  const Vector3 up = {0, 1, 0};
  Matrix4 view;
  BuildLookAtView(&view, &eye, &target, &up);
  Vector3 q;
  TransformPoint3(&q, &target, &view);
  EXPECT_NEAR(0, q.x, 1e-5f);
  EXPECT_NEAR(0, q.y, 1e-5f);
  EXPECT_NEAR(10, q.z, 1e-5f);
  TransformPoint3(&q, &eye, &view);
  EXPECT_NEAR(0, q.z, 1e-5f);
  const Vector3 above = {1, 3, 3};
  TransformPoint3(&q, &above, &view);
  EXPECT_NEAR(1, q.y, 1e-5f);
  const Vector3 right = {2, 2, 3};  // +x stays +x when looking down +z with y up
  TransformPoint3(&q, &right, &view);
  EXPECT_NEAR(1, q.x, 1e-5f);
}

TEST_F(MatrixFunctionsTest, ViewportTransform) {
  Matrix4 out = Filled(5);
  MakeViewportTransform(&out, 320, 240, 640, 480);
  Matrix4 expected = Filled(0);
  expected.m[0][0] = 320;
  expected.m[1][1] = -240;
  expected.m[2][2] = 1;
  expected.m[3][3] = 1;
  expected.m[3][0] = 320;
  expected.m[3][1] = 240;
  ExpectMatrixNear(expected, out, 0);
}

TEST_F(MatrixFunctionsTest, VectorsAndPlanes) {
  const Vector3 a = {1, 0, 0}, b = {0, 1, 0};
  Vector3 r;
  CrossProduct3(&r, &a, &b);
  EXPECT_FLOAT_EQ(1, r.z);
  EXPECT_FLOAT_EQ(0, DotProduct3(&a, &b));
  SubtractVector3(&r, &a, &b);
  EXPECT_FLOAT_EQ(1, r.x);
  EXPECT_FLOAT_EQ(-1, r.y);
  MakeUnitVector3(&r, 3, 0, 4);
  EXPECT_FLOAT_EQ(0.6f, r.x);
  EXPECT_FLOAT_EQ(0.8f, r.z);

  const Vector3 point = {0, 5, 0}, normal = {0, 2, 0};
  Plane plane;
  PlaneFromPointNormal(&plane, &point, &normal);
  EXPECT_FLOAT_EQ(0, plane.a);
  EXPECT_FLOAT_EQ(1, plane.b);
  EXPECT_FLOAT_EQ(0, plane.c);
  EXPECT_FLOAT_EQ(-5, plane.d);
}

}  // namespace
