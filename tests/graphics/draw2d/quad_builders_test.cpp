// The vertices the hardware builders queue, as the recording device receives them: pixel
// centres, clipping with the texture coordinates moved along, mirroring, four-point draws
// as two triangles or a 7 x 7 grid, coloured rectangles, the subtract emulation, and when
// the batch is drawn.
#include "engine/graphics/draw2d/quad_builders.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "tests/graphics/hardware_image_fixture.h"

namespace {

using graphics_test::ImageFromPicture;

class QuadBuildersTest : public graphics_test::HardwareImageFixture {
 protected:
  // An opaque image (a 64 x 64 texture for sizes up to 64).
  int MakeImage(int width, int height, int maximum = 0) {
    PixelImage picture = graphics_test::SolidPicture(width, height, 0xFF336699u);
    ImageCreateParams params = DefaultImageCreateParams();
    params.maxTextureSize = maximum;
    const int image = ImageFromPicture(picture, params);
    ReleasePixelImage(&picture);
    recorder_.Clear();
    return image;
  }
  // The textured vertices of the only draw since the last Clear.
  std::vector<ScreenTexturedVertex> Flushed() {
    FlushVertexBatch(0);
    EXPECT_EQ(1u, recorder_.drawnBytes.size());
    return Drawn<ScreenTexturedVertex>(recorder_.drawnBytes.size() - 1);
  }
};

void ExpectVertex(const ScreenTexturedVertex& v, float x, float y, float u, float w) {
  EXPECT_FLOAT_EQ(x, v.x);
  EXPECT_FLOAT_EQ(y, v.y);
  EXPECT_FLOAT_EQ(u, v.u);
  EXPECT_FLOAT_EQ(w, v.v);
}

TEST_F(QuadBuildersTest, AWholeImageIsTwoTrianglesOnThePixelCentres) {
  const int image = MakeImage(40, 20);  // a 64 x 32 texture
  ASSERT_EQ(0, DrawImage(10, 5, image, 1));
  const std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  EXPECT_EQ(std::vector<std::string>{"drawPrimitiveUP(4,2,28)"}, CallsStarting("drawPrimitiveUP("));
  // Top-left, top-right, bottom-left, then bottom-right, bottom-left, top-right.
  ExpectVertex(v[0], 9.5f, 4.5f, 0.0f, 0.0f);
  ExpectVertex(v[1], 49.5f, 4.5f, 40.0f / 64, 0.0f);
  ExpectVertex(v[2], 9.5f, 24.5f, 0.0f, 20.0f / 32);
  ExpectVertex(v[3], 49.5f, 24.5f, 40.0f / 64, 20.0f / 32);
  ExpectVertex(v[4], 9.5f, 24.5f, 0.0f, 20.0f / 32);
  ExpectVertex(v[5], 49.5f, 4.5f, 40.0f / 64, 0.0f);
  for (const ScreenTexturedVertex& vertex : v) EXPECT_FLOAT_EQ(0.2f, vertex.z);
  // Flat shading reads the first vertex of each triangle.
  EXPECT_EQ(0xFFFFFFFFu, v[0].diffuse);
  EXPECT_EQ(0xFFFFFFFFu, v[3].diffuse);
}

TEST_F(QuadBuildersTest, AnImageCutByTheDrawAreaMovesItsTextureCoordinatesAlong) {
  const int image = MakeImage(40, 20);
  ASSERT_EQ(0, DrawImage(-10, 0, image, 0));
  const std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  // The left edge at the draw area's 0 shows texel column 10 on: 10.5 texels with the
  // half-pixel offset. Every corner is clamped, so the top edge moves from -0.5 to 0 as
  // well, by half a texel.
  ExpectVertex(v[0], 0.0f, 0.0f, 10.5f / 64, 0.5f / 32);
  ExpectVertex(v[1], 29.5f, 0.0f, 40.0f / 64, 0.5f / 32);
  ExpectVertex(v[2], 0.0f, 19.5f, 10.5f / 64, 20.0f / 32);
  // Wholly outside: nothing queued.
  recorder_.Clear();
  ASSERT_EQ(0, DrawImage(-40, 0, image, 0));
  ASSERT_EQ(0, DrawImage(640, 0, image, 0));
  FlushVertexBatch(0);
  EXPECT_TRUE(recorder_.drawnBytes.empty());
}

TEST_F(QuadBuildersTest, ReversedCornersPutTheFirstTexelColumnAtTheRightEdge) {
  const int image = MakeImage(40, 20);
  ASSERT_EQ(0, DrawImageStretched(100, 0, 0, 50, image, 0));
  const std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  ExpectVertex(v[0], 99.5f, -0.5f, 0.0f, 0.0f);
  ExpectVertex(v[1], -0.5f, -0.5f, 40.0f / 64, 0.0f);
  ExpectVertex(v[2], 99.5f, 49.5f, 0.0f, 20.0f / 32);
}

TEST_F(QuadBuildersTest, AStretchedImageCutByTheDrawAreaMovesByScaledTexels) {
  const int image = MakeImage(20, 10);  // 32 x 16 texture
  ASSERT_EQ(0, SetClipRect(10, 0, 640, 480));
  ASSERT_EQ(0, DrawImageStretched(0, 0, 40, 20, image, 0));
  const std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  // The left corners move from -0.5 to 9.5: ten pixels at twice the size, five texels.
  ExpectVertex(v[0], 9.5f, -0.5f, 5.0f / 32, 0.0f);
  ExpectVertex(v[3], 39.5f, 19.5f, 20.0f / 32, 10.0f / 16);
  EXPECT_EQ(-1, HardwareDrawImageStretched(GetImageRecord(image, 0), nullptr, 5, 0, 5, 10, 0, 1));
}

TEST_F(QuadBuildersTest, AShrunkImageSampledByPointTakesTheTexelsBeforeTheEdgesItsPixelCentresFallOn) {
  const int image = MakeImage(40, 20);  // a 64 x 32 texture
  // Half size: every pixel centre falls on the edge between two texels; a sixteenth of a
  // texel back puts each on the first of the two, whatever the device's rounding.
  ASSERT_EQ(0, DrawImageStretched(0, 0, 20, 10, image, 0));
  std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  ExpectVertex(v[0], -0.5f, -0.5f, -1.0f / 16 / 64, -1.0f / 16 / 32);
  ExpectVertex(v[3], 19.5f, 9.5f, (40.0f - 1.0f / 16) / 64, (20.0f - 1.0f / 16) / 32);
  // Shrunk across only: the rows stay.
  recorder_.Clear();
  ASSERT_EQ(0, DrawImageStretched(0, 0, 20, 20, image, 0));
  v = Flushed();
  ASSERT_EQ(6u, v.size());
  ExpectVertex(v[0], -0.5f, -0.5f, -1.0f / 16 / 64, 0.0f);
  // Filtered, nothing is moved.
  ASSERT_EQ(0, SetSamplingMode(1));
  recorder_.Clear();
  ASSERT_EQ(0, DrawImageStretched(0, 0, 20, 10, image, 0));
  v = Flushed();
  ASSERT_EQ(6u, v.size());
  ExpectVertex(v[0], -0.5f, -0.5f, 0.0f, 0.0f);
  ASSERT_EQ(0, SetSamplingMode(0));
}

TEST_F(QuadBuildersTest, ATurnedRectangleIsTwoTrianglesAndATrapezoidAGrid) {
  const int image = MakeImage(40, 20);
  // A rectangle turned by 30 degrees: a parallelogram.
  const float c = std::cos(0.5235988f);
  const float s = std::sin(0.5235988f);
  const float x2 = 100 + 40 * c, y2 = 100 + 40 * s;
  const float x4 = 100 - 20 * s, y4 = 100 + 20 * c;
  ASSERT_EQ(0, DrawImageQuadF(100, 100, x2, y2, x2 - 20 * s, y2 + 20 * c, x4, y4, image, 0));
  const std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  ExpectVertex(v[0], 100, 100, 0, 0);
  ExpectVertex(v[1], x2, y2, 40.0f / 64, 0);
  ExpectVertex(v[2], x4, y4, 0, 20.0f / 32);

  // A trapezoid: 8 x 8 vertices drawn as indexed strips.
  recorder_.Clear();
  ASSERT_EQ(0, DrawImageQuadF(100, 100, 140, 100, 150, 130, 90, 130, image, 0));
  EXPECT_EQ(std::vector<std::string>{"drawIndexedPrimitiveUP(5,0,64,122,101,28)"},
            CallsStarting("drawIndexedPrimitiveUP("));
  const std::vector<ScreenTexturedVertex> grid = Drawn<ScreenTexturedVertex>(0);
  ASSERT_EQ(64u, grid.size());
  // Row 7 runs from the bottom-left to the bottom-right point; columns divide it in sevenths.
  EXPECT_FLOAT_EQ(90.0f, grid[56].x);
  EXPECT_FLOAT_EQ(130.0f, grid[56].y);
  EXPECT_FLOAT_EQ(150.0f, grid[63].x);
  EXPECT_FLOAT_EQ(90.0f + 60.0f * 3 / 7, grid[59].x);
  // Row 2 starts two sevenths down the left edge.
  EXPECT_FLOAT_EQ(100.0f + (90.0f - 100.0f) * 2 / 7, grid[16].x);
  EXPECT_FLOAT_EQ(100.0f + 30.0f * 2 / 7, grid[16].y);
  // The texture range is pulled in by a thousandth of a texel per pixel where it is not
  // the texture's own border.
  EXPECT_FLOAT_EQ(0.0f, grid[0].u);
  EXPECT_FLOAT_EQ(40.0f / 64 - (40.0f / 64) / 40 * 0.001f, grid[7].u);
  EXPECT_FLOAT_EQ(20.0f / 32 - (20.0f / 32) / 20 * 0.001f, grid[63].v);
}

TEST_F(QuadBuildersTest, AMirroredParallelogramTurnsItsTrianglesRound) {
  const int image = MakeImage(40, 20);
  // Top-left on the right: mirrored left-right.
  ASSERT_EQ(0, DrawImageQuadF(140, 100, 100, 100, 100, 120, 140, 120, image, 0));
  const std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  // (P1, P3, P2) and (P4, P2, P3).
  ExpectVertex(v[0], 140, 100, 0, 0);
  ExpectVertex(v[1], 140, 120, 0, 20.0f / 32);
  ExpectVertex(v[2], 100, 100, 40.0f / 64, 0);
  ExpectVertex(v[3], 100, 120, 40.0f / 64, 20.0f / 32);
}

TEST_F(QuadBuildersTest, FourPointsOverSeveralTilesPlaceEachPieceByInterpolation) {
  const int image = MakeImage(40, 20, 32);  // tiles 32 and 8 wide
  ASSERT_EQ(2, GetImageRecord(image, 0)->tileEntryCount);
  ASSERT_EQ(0, DrawImageQuadF(0, 0, 80, 0, 80, 40, 0, 40, image, 0));
  FlushVertexBatch(0);
  ASSERT_EQ(2u, recorder_.drawnBytes.size()) << "one draw per tile texture";
  const std::vector<ScreenTexturedVertex> second = Drawn<ScreenTexturedVertex>(1);
  ASSERT_EQ(6u, second.size());
  ExpectVertex(second[0], 64, 0, 0, 0);
  ExpectVertex(second[3], 80, 40, 8.0f / 8, 20.0f / 32);
}

TEST_F(QuadBuildersTest, WholeNumberFourPointsSplitTheImageAlongItsAntiDiagonal) {
  const ImageRecord* record = GetImageRecord(MakeImage(40, 20), 0);
  // A skewed quad: the upper triangle follows P1, P2, P3; the lower P4, P3, P2.
  ASSERT_EQ(0, HardwareDrawImageQuad(record, 10, 10, 50, 12, 8, 30, 60, 40, nullptr, 0, 0));
  const std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  ExpectVertex(v[0], 9.5f, 9.5f, 0, 0);
  ExpectVertex(v[1], 49.5f, 11.5f, 40.0f / 64, 0);
  ExpectVertex(v[2], 7.5f, 29.5f, 0, 20.0f / 32);
  ExpectVertex(v[3], 59.5f, 39.5f, 40.0f / 64, 20.0f / 32);
  // An axis-parallel rectangle is a stretched draw.
  recorder_.Clear();
  ASSERT_EQ(0, HardwareDrawImageQuad(record, 10, 10, 50, 10, 10, 30, 50, 30, nullptr, 0, 0));
  ExpectVertex(Flushed()[3], 49.5f, 29.5f, 40.0f / 64, 20.0f / 32);
}

TEST_F(QuadBuildersTest, ARectangleTakesTheScreenColourTimesTheDrawColour) {
  SetDrawTint(255, 128, 0);
  SelectBlendMode(1, 100);
  ASSERT_EQ(0, SetClipRect(0, 0, 30, 30));
  ASSERT_EQ(0, HardwareFillRect(40, 5, 10, 25, static_cast<uint32_t>(MakeScreenColor(200, 200, 200))));
  FlushVertexBatch(0);
  EXPECT_EQ(std::vector<std::string>{"drawPrimitiveUP(4,2,20)"}, CallsStarting("drawPrimitiveUP("));
  const std::vector<ScreenVertex> v = Drawn<ScreenVertex>(0);
  ASSERT_EQ(6u, v.size());
  EXPECT_FLOAT_EQ(10.0f, v[0].x);  // ordered and clamped to the draw area, whole pixels
  EXPECT_FLOAT_EQ(5.0f, v[0].y);
  EXPECT_FLOAT_EQ(30.0f, v[3].x);
  EXPECT_FLOAT_EQ(25.0f, v[3].y);
  const uint32_t expected = 100u << 24 | 200u << 16 | (200u * 128 / 255) << 8;
  for (const ScreenVertex& vertex : v) EXPECT_EQ(graphics_test::Hex(expected), graphics_test::Hex(vertex.diffuse));
  recorder_.Clear();
  EXPECT_EQ(0, HardwareFillRect(40, 5, 50, 25, 0));
  FlushVertexBatch(0);
  EXPECT_TRUE(recorder_.drawnBytes.empty());
}

TEST_F(QuadBuildersTest, SubtractOnADeviceThatCannotSubtractInvertsAddsAndInvertsAgain) {
  Graphics().capabilities.nativeSubtract = 0;
  const int image = MakeImage(40, 20);
  SetDrawTint(10, 20, 30);
  ASSERT_EQ(0, SelectBlendMode(3, 200));
  ASSERT_EQ(0, DrawImage(5, 6, image, 0));
  FlushVertexBatch(0);
  ASSERT_EQ(3u, recorder_.drawnBytes.size());
  const std::vector<ScreenVertex> invert = Drawn<ScreenVertex>(0);
  ASSERT_EQ(6u, invert.size());
  EXPECT_EQ(0xFFFFFFFFu, invert[0].diffuse) << "white at full strength";
  EXPECT_FLOAT_EQ(5.0f, invert[0].x);
  EXPECT_FLOAT_EQ(45.0f, invert[3].x);
  EXPECT_FLOAT_EQ(26.0f, invert[3].y);
  const std::vector<ScreenTexturedVertex> added = Drawn<ScreenTexturedVertex>(1);
  ASSERT_EQ(6u, added.size());
  EXPECT_EQ(200u << 24 | 0x0A141Eu, added[0].diffuse) << "the draw's own strength and tint";
  EXPECT_EQ(1u, Drawn<ScreenVertex>(2).size() / 6);
  int parameter = 0;
  EXPECT_EQ(3, GetBlendMode(&parameter));
  EXPECT_EQ(200, parameter);
  EXPECT_EQ(0x0A141Eu, GetDrawTintColor());
  // With native subtraction the draw goes straight to the device.
  Graphics().capabilities.nativeSubtract = 1;
  recorder_.Clear();
  ASSERT_EQ(0, DrawImage(5, 6, image, 0));
  FlushVertexBatch(0);
  EXPECT_EQ(1u, recorder_.drawnBytes.size());
}

TEST_F(QuadBuildersTest, TheBatchIsDrawnWhenTheTextureChanges) {
  const int a = MakeImage(16, 16);
  const int b = MakeImage(16, 16);
  for (int i = 0; i < 3; ++i) DrawImage(i * 20, 0, a, 0);
  DrawImage(0, 20, b, 0);
  DrawImage(20, 20, a, 0);
  FlushVertexBatch(0);
  EXPECT_EQ((std::vector<std::string>{"drawPrimitiveUP(4,6,28)", "drawPrimitiveUP(4,2,28)", "drawPrimitiveUP(4,2,28)"}),
            CallsStarting("drawPrimitiveUP("));
}

TEST_F(QuadBuildersTest, APartIsCutToItsRectangleAndTheAreaComesBack) {
  const int image = MakeImage(32, 8);
  ASSERT_EQ(0, DrawImagePart(10, 10, 8, 0, 8, 8, image, 1, 0));
  const std::vector<ScreenTexturedVertex> v = Flushed();
  ASSERT_EQ(6u, v.size());
  // The sheet is drawn at (2, 10) and cut to (10, 10)-(18, 18): texel column 8 lands on
  // pixel 10.
  ExpectVertex(v[0], 10.0f, 10.0f, 8.5f / 32, 0.5f / 8);
  ExpectVertex(v[3], 18.0f, 17.5f, 16.5f / 32, 8.0f / 8);
  int area[4];
  GetDrawArea(area);
  EXPECT_EQ(640, area[2]);
  EXPECT_FLOAT_EQ(640.0f, Graphics().draw.drawAreaF[2]);
}

TEST_F(QuadBuildersTest, UserPolygonsCarryTheTintAndTheBlendStrength) {
  SetDrawTint(128, 255, 0);
  SelectBlendMode(1, 128);
  ScreenTexturedVertex v[4] = {};
  for (ScreenTexturedVertex& vertex : v) vertex.diffuse = 0xFFFFFFFFu;
  v[1].diffuse = 0x80404040u;
  ASSERT_EQ(0, DrawVertexPolygons(v, 4, 5, kScreenNone, 0));
  EXPECT_EQ(std::vector<std::string>{"drawPrimitiveUP(5,2,28)"}, CallsStarting("drawPrimitiveUP("));
  const std::vector<ScreenTexturedVertex> drawn = Drawn<ScreenTexturedVertex>(0);
  ASSERT_EQ(4u, drawn.size());
  EXPECT_EQ(graphics_test::Hex(0x8080FF00u), graphics_test::Hex(drawn[0].diffuse));
  EXPECT_EQ(graphics_test::Hex(0x40204000u), graphics_test::Hex(drawn[1].diffuse));
  EXPECT_EQ(0xFFFFFFFFu, v[0].diffuse) << "the caller's vertices stay as they were";
}

TEST_F(QuadBuildersTest, ClearingTheScreenClearsColourAndDepthOverTheWholeScreen) {
  ASSERT_EQ(0, SetClipRect(10, 10, 20, 20));
  recorder_.Clear();
  ASSERT_EQ(0, ClearRenderScreen(nullptr));
  EXPECT_EQ(std::vector<std::string>{"clear(0,null,3,0,1,0)"}, CallsStarting("clear("));
  EXPECT_EQ((std::vector<std::string>{"setViewport({0,0,640,480})", "setViewport({10,10,10,10})"}),
            CallsStarting("setViewport("));
  recorder_.Clear();
  const int rect[4] = {1, 2, 3, 4};
  ClearRenderScreen(rect);
  EXPECT_EQ(std::vector<std::string>{"clear(1,{1,2,3,4},3,0,1,0)"}, CallsStarting("clear("));
}

}  // namespace
