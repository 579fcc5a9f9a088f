#include "engine/graphics/scene3d/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/scene3d/projection.h"
#include "tests/graphics/graphics_start_fixture.h"

namespace {

using graphics_test::GraphicsStartFixture;

const float kPi = 3.14159265f;

// The screen point a world point lands on under the combined transform.
Vector3 ToScreen(const Vector3& world) {
  Vector3 p;
  float w = 0;
  TransformPoint4(&p, &w, &world, 1.0f, &Graphics().draw.camera.full);
  return Vector3{p.x / w, p.y / w, p.z / w};
}

float Distance(const Plane& plane, const Vector3& p) { return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d; }

class CameraTest : public GraphicsStartFixture {
 protected:
  void SetUp() override {
    GraphicsStartFixture::SetUp();
    SetProjectionScreen(0, 0);
    StoreScreenMode(640, 480, 16, 60);
  }
  const CameraState& Camera() { return Graphics().draw.camera; }
};

struct ScreenCase {
  int width;
  int height;
  float distance;
  float pixelTolerance;  // an odd height's half is rounded down, so it is not exact
};

class CameraResetTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraResetTest, TheCameraSeesTheScreenEdgeToEdgeFromItsDistance) {
  const ScreenCase& c = GetParam();
  ResetCameraForScreen(c.width, c.height);
  const float d = c.distance;
  EXPECT_NEAR(-d, Camera().eye.z, 0.01f);
  EXPECT_NEAR(-d + 1, Camera().target.z, 0.01f);
  EXPECT_FLOAT_EQ(c.width * 0.5f, Camera().eye.x);
  EXPECT_FLOAT_EQ(c.height * 0.5f, Camera().eye.y);
  EXPECT_NEAR(d * 0.1f, Camera().nearZ, 0.001f);
  EXPECT_NEAR(d + 20000, Camera().farZ, 0.01f);
  EXPECT_FLOAT_EQ(kDefaultFieldOfView, Camera().fieldOfView);
  EXPECT_EQ(kProjectionPerspective, Camera().projectionMode);
  EXPECT_FLOAT_EQ(c.width * 0.5f, Camera().centreX);

  // Points of the plane z = 0 keep their pixel positions (y grows upwards in 3D).
  for (const Vector3& world : {Vector3{0, 0, 0}, Vector3{100, 50, 0}, Vector3{c.width * 0.5f, c.height * 0.5f, 0}}) {
    const Vector3 screen = ToScreen(world);
    EXPECT_NEAR(world.x, screen.x, c.pixelTolerance);
    EXPECT_NEAR(c.height - world.y, screen.y, c.pixelTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraResetTest,
                         ::testing::Values(ScreenCase{640, 480, 415.692f, 0.05f}, ScreenCase{640, 481, 415.692f, 1.0f},
                                           ScreenCase{800, 600, 519.615f, 0.05f}));

TEST_F(CameraTest, AScreenOfNoSizeIsTakenAsTheLogicalScreen) {
  ResetCameraForScreen(0, 0);
  EXPECT_FLOAT_EQ(320.0f, Camera().eye.x);
  EXPECT_NEAR(-415.692f, Camera().eye.z, 0.01f);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_TRUE(std::isfinite(Graphics().draw.projection.m[row][column]));
      EXPECT_TRUE(std::isfinite(Camera().full.m[row][column]));
    }
  }
  // Nor does a projection built before any screen is known divide by zero.
  SetProjectionScreen(0, 0);
  UpdateProjectionTransform();
  EXPECT_TRUE(std::isfinite(Graphics().draw.projection.m[0][0]));
  EXPECT_NEAR(Graphics().draw.projection.m[1][1] * 0.75f, Graphics().draw.projection.m[0][0], 1e-4);
}

TEST_F(CameraTest, AScreenPointGoesBackToTheWorldPointItCameFrom) {
  ResetCameraForScreen(640, 480);
  const Vector3 world = {123, 321, 250};
  const Vector3 screen = ToScreen(world);
  Vector3 back;
  EXPECT_EQ(&back, ScreenPointToWorld(&back, screen.x, screen.y, screen.z));
  EXPECT_NEAR(world.x, back.x, 0.05f);
  EXPECT_NEAR(world.y, back.y, 0.05f);
  EXPECT_NEAR(world.z, back.z, 0.05f);
}

TEST_F(CameraTest, TheViewVolumeHoldsWhatTheDrawAreaShows) {
  Graphics().draw.drawArea[0] = 0;
  Graphics().draw.drawArea[1] = 0;
  Graphics().draw.drawArea[2] = 640;
  Graphics().draw.drawArea[3] = 480;
  ResetCameraForScreen(640, 480);
  const Plane* planes = Camera().planes;
  const Vector3 inside = {320, 240, 0};
  for (int i = 0; i < kViewVolumePlanes; ++i) EXPECT_GT(Distance(planes[i], inside), 0.0f) << i;
  EXPECT_LT(Distance(planes[kPlaneNear], Vector3{320, 240, -500}), 0.0f);  // behind the eye
  EXPECT_LT(Distance(planes[kPlaneLeft], Vector3{-50, 240, 0}), 0.0f);
  EXPECT_LT(Distance(planes[kPlaneRight], Vector3{700, 240, 0}), 0.0f);
  EXPECT_LT(Distance(planes[kPlaneTop], Vector3{320, 500, 0}), 0.0f);
  EXPECT_LT(Distance(planes[kPlaneBottom], Vector3{320, -20, 0}), 0.0f);
  EXPECT_LT(Distance(planes[kPlaneFar], Vector3{320, 240, 30000}), 0.0f);
}

struct AngleCase {
  Vector3 direction;
  Vector3 up;
  float vertical;
  float horizontal;
  float twist;
};

class CameraAngleTest : public CameraTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(CameraAngleTest, TheAnglesFollowTheViewingDirection) {
  const AngleCase& c = GetParam();
  ASSERT_EQ(0, SetCameraLookAt(Vector3{10, 20, 30}, Vector3{10 + c.direction.x, 20 + c.direction.y, 30 + c.direction.z},
                               c.up));
  EXPECT_NEAR(c.vertical, Camera().vertical, 1e-4);
  EXPECT_NEAR(c.horizontal, Camera().horizontal, 1e-4);
  EXPECT_NEAR(c.twist, Camera().twist, 1e-4);
  EXPECT_NEAR(1.0f, std::sqrt(DotProduct3(&Camera().up, &Camera().up)), 1e-5);
  EXPECT_NEAR(0.0f, DotProduct3(&Camera().up, &c.direction), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Directions, CameraAngleTest,
                         ::testing::Values(AngleCase{{0, 0, 1}, {0, 1, 0}, 0, 0, 0},
                                           AngleCase{{1, 0, 0}, {0, 1, 0}, 0, kPi / 2, 0},
                                           AngleCase{{0, 0, -1}, {0, 1, 0}, 0, kPi, 0},
                                           AngleCase{{0, -1, 1}, {0, 1, 0}, kPi / 4, 0, 0},  // looking down
                                           AngleCase{{0, -1, 0}, {0, 0, 1}, kPi / 2, 0, 0},  // straight down
                                           AngleCase{{0, 0, 1}, {1, 1, 0}, 0, 0, -kPi / 4}));

TEST_F(CameraTest, AnUpAlongTheViewingDirectionIsRefused) {
  ResetCameraForScreen(640, 480);
  const Vector3 eye = Camera().eye;
  EXPECT_EQ(-1, SetCameraLookAt(Vector3{0, 0, 0}, Vector3{0, 5, 0}, Vector3{0, 1, 0}));
  EXPECT_EQ(-1, SetCameraLookAt(Vector3{1, 1, 1}, Vector3{1, 1, 1}, Vector3{0, 1, 0}));
  EXPECT_FLOAT_EQ(eye.z, Camera().eye.z);
}

TEST_F(CameraTest, TheFieldOfViewAfterACallersMatrixBuildsThePerspectiveAgain) {
  ResetCameraForScreen(640, 480);
  const Matrix4 perspective = Graphics().draw.projection;
  Matrix4 mine;
  LoadIdentityMatrix(&mine);
  mine.m[0][0] = 7;
  SetUserProjectionMatrix(&mine);
  EXPECT_EQ(kProjectionUser, Camera().projectionMode);
  EXPECT_FLOAT_EQ(7.0f, Graphics().draw.projection.m[0][0]);
  SetFieldOfView(kDefaultFieldOfView);
  EXPECT_EQ(kProjectionPerspective, Camera().projectionMode);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_FLOAT_EQ(perspective.m[row][column], Graphics().draw.projection.m[row][column]);
    }
  }
}

TEST_F(CameraTest, TheAspectFactorScalesTheScreensRatio) {
  ResetCameraForScreen(640, 480);
  const float plain = Graphics().draw.projection.m[0][0];
  SetProjectionAspect(2.0f);
  EXPECT_NEAR(plain * 2, Graphics().draw.projection.m[0][0], 1e-5);
}

TEST_F(CameraTest, OnTheDeviceTheProjectionKeepsPixelsWhateverTheDrawArea) {
  Start();
  recorder_.Clear();
  ResetCameraForScreen(640, 480);
  const std::vector<float>& sent = recorder_.transforms[kTsProjection];
  ASSERT_EQ(16u, sent.size());
  // Centred projection over the whole screen: viewport and draw area cancel.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(Graphics().draw.projection.m[i / 4][i % 4], sent[i], 1e-4) << i;
  EXPECT_EQ(1u, recorder_.transforms.count(kTsWorld));
  EXPECT_EQ(1u, recorder_.transforms.count(kTsView));
  // A moved centre moves the vanishing point: the device projection differs.
  SetProjectionCenter(100, 100);
  EXPECT_GT(std::fabs(recorder_.transforms[kTsProjection][8] - Graphics().draw.projection.m[2][0]), 0.1f);
}

TEST_F(CameraTest, PointsAndDirectionsThroughAMatrix) {
  Matrix4 m;
  LoadIdentityMatrix(&m);
  m.m[0][1] = 2;   // x feeds y
  m.m[3][0] = 10;  // translation
  const Vector3 v = {1, 1, 1};
  Vector3 point;
  Vector3 direction;
  MultiplyPointByMatrix(&point, &v, &m);
  MultiplyDirectionByMatrix(&direction, &v, &m);
  EXPECT_FLOAT_EQ(11, point.x);
  EXPECT_FLOAT_EQ(3, point.y);
  EXPECT_FLOAT_EQ(1, direction.x);
  EXPECT_FLOAT_EQ(3, direction.y);
}

}  // namespace
