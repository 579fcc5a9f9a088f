// RunImageFilter on the shader path over the recording Direct3D: where each pass draws,
// which texels its quad reads, and what a call that fails leaves behind.
#include "engine/graphics/filters/image_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/filters/filter_self_test.h"
#include "engine/graphics/filters/filter_tables.h"
#include "engine/graphics/images/image_sub.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/graphics_state.h"
#include "tests/graphics/graphics_start_fixture.h"
#include "tests/graphics/image_test_support.h"

namespace {

using graphics_test::BlankImage;

// One quad of a pass: its corners and the two coordinate sets, (left, top, right, bottom).
struct PassQuad {
  float x[4];
  float t0[4];
  float t1[4];
};

class ImageFilterPasses : public graphics_test::GraphicsStartFixture {
 protected:
  void SetUp() override {
    GraphicsStartFixture::SetUp();
    StoreScreenMode(640, 480, 32, 60);
    recorder_.lockPitch = 8192;
    Start();
    ASSERT_EQ(1, AreShadersUsable());
    // The start-up self-test reads back what the recorder gives; the flag is set as it
    // is on a working device.
    RunScheduledFilterSelfTest();
    Graphics().filtersUsable = 1;
    recorder_.Clear();
  }
  void TearDown() override {
    if (HasFailure()) {
      for (const std::string& line : Lines()) std::printf("log: %s\n", line.c_str());
    }
    GraphicsStartFixture::TearDown();
  }
  static ImageCreateParams Params(int drawable) {
    ImageCreateParams params = DefaultImageCreateParams();
    params.drawable = drawable;
    params.drawableAlpha = drawable;
    params.alpha = 1;
    return params;
  }
  static int Image(int width, int height, int drawable = 1) {
    const int image = BlankImage(width, height, Params(drawable));
    EXPECT_GE(image, 0);
    return image;
  }
  // The quads the filter drew (the 40-byte vertices of the screen-space strips).
  std::vector<PassQuad> Quads() const {
    std::vector<PassQuad> quads;
    for (const std::vector<unsigned char>& bytes : recorder_.drawnBytes) {
      if (bytes.size() != 4 * sizeof(ScreenBlendVertex)) continue;
      ScreenBlendVertex v[4];
      std::memcpy(v, bytes.data(), sizeof v);
      quads.push_back(PassQuad{{v[0].x, v[0].y, v[3].x, v[3].y},
                               {v[0].u0, v[0].v0, v[3].u0, v[3].v0},
                               {v[0].u1, v[0].v1, v[3].u1, v[3].v1}});
    }
    return quads;
  }
};

void ExpectRect(const float* got, float left, float top, float right, float bottom, const std::string& what) {
  EXPECT_FLOAT_EQ(left, got[0]) << what;
  EXPECT_FLOAT_EQ(top, got[1]) << what;
  EXPECT_FLOAT_EQ(right, got[2]) << what;
  EXPECT_FLOAT_EQ(bottom, got[3]) << what;
}

TEST_F(ImageFilterPasses, AnUnblurredGaussCopiesTheRectangleToTheDestinationPlaceInBothPasses) {
  const int source = Image(32, 32);
  const int destination = Image(64, 64);
  recorder_.Clear();
  // (4, 2)-(20, 12) to (30, 20): pass 0 into a work image (64, the size that reaches
  // the place), pass 1 from there into the destination, both at the place.
  ASSERT_EQ(0, RunImageFilter(0, source, -1, destination, 0, kFilterGauss, 4, 2, 20, 12, 0, 0, 0, 30, 20, 8, 0));
  const std::vector<PassQuad> quads = Quads();
  ASSERT_EQ(2u, quads.size());
  for (const PassQuad& q : quads) ExpectRect(q.x, 29.5f, 19.5f, 45.5f, 29.5f, "corners");
  ExpectRect(quads[0].t0, 4 / 32.0f, 2 / 32.0f, 20 / 32.0f, 12 / 32.0f, "pass 0 reads the rectangle");
  ExpectRect(quads[1].t0, 30 / 64.0f, 20 / 64.0f, 46 / 64.0f, 30 / 64.0f, "pass 1 reads what pass 0 wrote");
}

TEST_F(ImageFilterPasses, ABlurOfAPartReadsACopyWhoseRestRepeatsTheRectanglesEdges) {
  const int source = Image(32, 32);
  const int destination = Image(64, 64);
  recorder_.Clear();
  // (4, 2)-(20, 12) to (30, 20), blurred.
  ASSERT_EQ(0, RunImageFilter(0, source, -1, destination, 0, kFilterGauss, 4, 2, 20, 12, 0, 0, 0, 30, 20, 8, 800));
  const std::vector<PassQuad> quads = Quads();
  ASSERT_EQ(11u, quads.size()) << "nine pieces of the copy, then the two passes";
  // The copy, a work image of 32: the rectangle at its place, and around it the first
  // and last row and column (read at their texel centres) out to the texture's edges.
  struct Band {
    float from, to, read0, read1;
  };
  const Band rows[3] = {{-0.5f, 1.5f, 2.5f, 2.5f}, {1.5f, 11.5f, 2, 12}, {11.5f, 31.5f, 11.5f, 11.5f}};
  const Band columns[3] = {{-0.5f, 3.5f, 4.5f, 4.5f}, {3.5f, 19.5f, 4, 20}, {19.5f, 31.5f, 19.5f, 19.5f}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const PassQuad& q = quads[r * 3 + c];
      const std::string what = "copy row band " + std::to_string(r) + ", column band " + std::to_string(c);
      ExpectRect(q.x, columns[c].from, rows[r].from, columns[c].to, rows[r].to, what);
      ExpectRect(q.t0, columns[c].read0 / 32, rows[r].read0 / 32, columns[c].read1 / 32, rows[r].read1 / 32, what);
    }
  }
  // Pass 0 writes every row of its work image of 64 at the rectangle's columns, reading
  // the copy from 20 rows above the rectangle; pass 1 reads what it wrote.
  ExpectRect(quads[9].x, 29.5f, -0.5f, 45.5f, 63.5f, "pass 0");
  ExpectRect(quads[9].t0, 4 / 32.0f, -18 / 32.0f, 20 / 32.0f, 46 / 32.0f, "pass 0 reads");
  ExpectRect(quads[10].x, 29.5f, 19.5f, 45.5f, 29.5f, "pass 1");
  ExpectRect(quads[10].t0, 30 / 64.0f, 20 / 64.0f, 46 / 64.0f, 30 / 64.0f, "pass 1 reads");
}

TEST_F(ImageFilterPasses, ABlendImageCutFromALargerPictureIsReadWhereItLiesInTheTexture) {
  const int parent = Image(64, 64);
  const int blend = CreateSubImage(16, 8, 24, 24, parent);
  ASSERT_GE(blend, 0);
  const int source = Image(16, 16);
  const int destination = Image(16, 16);
  recorder_.Clear();
  // Normal blend, the blend image read from (2, 3) of the part: (18, 11) of the texture.
  ASSERT_EQ(0, RunImageFilter(1, source, blend, destination, 128, 0, 0, 0, 16, 16, 2, 3, 1, 0, 0));
  const std::vector<PassQuad> quads = Quads();
  ASSERT_EQ(1u, quads.size());
  ExpectRect(quads[0].t0, 0.0f, 0.0f, 16 / 16.0f, 16 / 16.0f, "source");
  ExpectRect(quads[0].t1, 18 / 64.0f, 11 / 64.0f, 34 / 64.0f, 27 / 64.0f, "blend image");
}

TEST_F(ImageFilterPasses, ABlendImageOverSeveralTilesIsCopiedWholeIntoAWorkImageFirst) {
  ImageCreateParams params = Params(0);
  params.maxTextureSize = 64;
  const int blend = BlankImage(96, 64, params);
  ASSERT_GE(blend, 0);
  ASSERT_EQ(2, GetImageRecord(blend, 0)->origin->tileCount) << "64 and 32 wide";
  const int source = Image(96, 64);
  const int destination = Image(96, 64);
  recorder_.Clear();
  // Normal blend, the blend image stretched over the rectangle.
  ASSERT_EQ(0, RunImageFilter(1, source, blend, destination, 128, 0, 0, 0, 96, 64, 0, 0, 0, 0, 0));
  const std::vector<PassQuad> quads = Quads();
  ASSERT_EQ(3u, quads.size());
  // Each tile at its place in a work image of 128, then the pass.
  ExpectRect(quads[0].x, -0.5f, -0.5f, 63.5f, 63.5f, "the first tile");
  ExpectRect(quads[1].x, 63.5f, -0.5f, 95.5f, 63.5f, "the second tile");
  ExpectRect(quads[2].t1, 0.0f, 0.0f, 96 / 128.0f, 64 / 128.0f, "the pass reads the whole copy");
  // At a place, read from the copy there too: (10, 4) and the rectangle's size.
  recorder_.Clear();
  ASSERT_EQ(0, RunImageFilter(1, source, blend, destination, 128, 0, 0, 0, 80, 60, 10, 4, 1, 0, 0));
  const std::vector<PassQuad> placed = Quads();
  ASSERT_EQ(3u, placed.size());
  ExpectRect(placed[2].t1, 10 / 128.0f, 4 / 128.0f, 90 / 128.0f, 64 / 128.0f, "the blend place in the copy");
}

TEST_F(ImageFilterPasses, AChannelMixThatSwapsItsImagesReadsEachWhereTheUnswappedMixWould) {
  // A 32 x 32 source rectangle (8, 4)-(40, 36) and a 32 x 32 blend image, asked for
  // stretched (the blend place (5, 3) is not used) and then at its place.
  const int source = Image(64, 64);
  const int blend = Image(32, 32);
  const int destination = Image(64, 64);
  for (int placed = 0; placed <= 1; ++placed) {
    const std::string what = placed ? "at the blend place" : "stretched";
    recorder_.Clear();
    // All four channels from the source: no swap.
    ASSERT_EQ(0, RunImageFilter(1, source, blend, destination, 255, 1, 8, 4, 40, 36, 5, 3, placed, 8, 4, 0, 1, 2, 3));
    // All four from the blend image: the shader reads it as its first picture.
    ASSERT_EQ(0, RunImageFilter(1, source, blend, destination, 255, 1, 8, 4, 40, 36, 5, 3, placed, 8, 4, 4, 5, 6, 7));
    const std::vector<PassQuad> quads = Quads();
    ASSERT_EQ(2u, quads.size()) << what;
    ExpectRect(quads[0].t0, 8 / 64.0f, 4 / 64.0f, 40 / 64.0f, 36 / 64.0f, what + ": source");
    if (placed) {
      ExpectRect(quads[0].t1, 5 / 32.0f, 3 / 32.0f, 37 / 32.0f, 35 / 32.0f, what + ": blend image");
    } else {
      ExpectRect(quads[0].t1, 0.0f, 0.0f, 1.0f, 1.0f, what + ": blend image");
    }
    ExpectRect(quads[1].t0, quads[0].t1[0], quads[0].t1[1], quads[0].t1[2], quads[0].t1[3], what + ": swapped first");
    ExpectRect(quads[1].t1, quads[0].t0[0], quads[0].t0[1], quads[0].t0[2], quads[0].t0[3], what + ": swapped second");
    ExpectRect(quads[1].x, quads[0].x[0], quads[0].x[1], quads[0].x[2], quads[0].x[3], what + ": corners");
  }
}

TEST_F(ImageFilterPasses, AResultThatCannotBeCopiedIntoTheDestinationFailsTheCall) {
  // A destination that cannot be drawn into takes the work image's pixels read back and
  // written: a read or a write that fails is the call's failure, in place or not.
  const int source = Image(16, 16);
  const int destination = Image(16, 16, 0);
  for (const char* failing : {"getRenderTargetData", "textureLockRect"}) {
    recorder_.scripted[failing] = {-1};
    EXPECT_EQ(-1, ApplyImageFilter(destination, kFilterInvert)) << failing;
    recorder_.scripted[failing] = {-1};
    EXPECT_EQ(-1, RunImageFilter(0, source, -1, destination, 0, kFilterInvert, 0, 0, 16, 16, 0, 0, 0, 0, 0)) << failing;
    recorder_.scripted.clear();
  }
  // Nothing failing: both copy.
  EXPECT_EQ(0, ApplyImageFilter(destination, kFilterInvert));
  EXPECT_EQ(0, RunImageFilter(0, source, -1, destination, 0, kFilterInvert, 0, 0, 16, 16, 0, 0, 0, 0, 0));
}

TEST_F(ImageFilterPasses, ABlurWhoseSecondPassCannotBePreparedLeavesTheDestinationAlone) {
  // A destination that cannot be drawn into needs a work image for each pass; the second
  // cannot be made. The first pass's half-done picture must not reach the destination.
  const int source = Image(16, 16);
  const int destination = Image(16, 16, 0);
  recorder_.Clear();
  recorder_.scripted["createTexture"] = {0, -1, -1, -1};
  EXPECT_EQ(-1, RunImageFilter(0, source, -1, destination, 0, kFilterGauss, 0, 0, 16, 16, 0, 0, 0, 0, 0, 8, 400));
  EXPECT_EQ(1u, Quads().size()) << "the first pass ran";
  EXPECT_EQ(0, recorder_.CountPrefix("getRenderTargetData(")) << "nothing was read back to be copied";
  EXPECT_EQ(0, recorder_.CountPrefix("textureLockRect(")) << "nothing was written into the destination";
}

TEST_F(ImageFilterPasses, AGammaCurveThatDidNotReachItsImageIsWrittenByTheNextCall) {
  const int image = Image(16, 16);
  // Gamma 2.0 makes the level filter's gamma image and gives it its curve.
  ASSERT_EQ(0, ApplyImageFilter(image, kFilterLevel, 0, 255, 200, 0, 255));
  // Gamma 0.5: the curve cannot be written, and the call fails without drawing.
  recorder_.Clear();
  recorder_.scripted["textureLockRect"].push_back(-1);
  EXPECT_EQ(-1, ApplyImageFilter(image, kFilterLevel, 0, 255, 50, 0, 255));
  EXPECT_TRUE(Quads().empty()) << "nothing drawn with the old curve";
  // The same gamma again: the image still holds the curve of 2.0 and must get 0.5's.
  recorder_.Clear();
  std::fill(recorder_.lockMemory.begin(), recorder_.lockMemory.begin() + 1024, 0);
  ASSERT_EQ(0, ApplyImageFilter(image, kFilterLevel, 0, 255, 50, 0, 255));
  GammaTable expected;
  UpdateGammaTable(&expected, 0.5f);
  int wrong = 0;
  for (int i = 0; i < 256; ++i) wrong += recorder_.lockMemory[i * 4] != expected.entries[i] ? 1 : 0;
  EXPECT_EQ(0, wrong) << "entries of the gamma image unlike the curve of 0.5";
  EXPECT_EQ(1u, Quads().size());
}

TEST_F(ImageFilterPasses, TheGammaCurveIsOneTextureWhateverTextureLimitTheSettingsHold) {
  const int image = Image(16, 16);
  // Pictures made from here on are split into textures of 64 at most. The gamma image,
  // made by the first level filter, must not be: its pass reads all 256 entries from
  // the one texture it binds.
  CurrentImageCreateSettings().maxTextureSize = 64;
  recorder_.Clear();
  std::fill(recorder_.lockMemory.begin(), recorder_.lockMemory.begin() + 1024, 0);
  const int result = ApplyImageFilter(image, kFilterLevel, 0, 255, 50, 0, 255);
  ResetImageCreateSettings();
  ASSERT_EQ(0, result);
  int narrow = 0;
  for (const std::string& call : recorder_.calls) {
    if (call.compare(0, 14, "createTexture(") == 0 && call.compare(0, 18, "createTexture(256,") != 0) ++narrow;
  }
  EXPECT_EQ(0, narrow) << "textures narrower than the curve";
  EXPECT_LE(1, recorder_.CountPrefix("createTexture(256,1,"));
  ASSERT_EQ(1, recorder_.CountPrefix("textureLockRect(")) << "the curve written in one piece";
  // Gamma 0.5 raises each level to the power 2: entry i is 255 (i / 255)^2, i^2 / 255.
  int wrong = 0;
  for (int i = 0; i < 256; ++i) wrong += recorder_.lockMemory[i * 4] != i * i / 255 ? 1 : 0;
  EXPECT_EQ(0, wrong) << "entries of the gamma texture unlike the curve";
  EXPECT_EQ(1u, Quads().size());
}

TEST_F(ImageFilterPasses, ADeviceThatCannotHoldTheGammaCurveInOneTextureRefusesTheLevelFilter) {
  struct Device {
    const char* name;
    int limit;
    uint32_t textureCaps;
  };
  const DeviceCapabilitySet started = Graphics().capabilities;
  const std::string kRefusal = "レベル補正のガンマ画像を1枚のテクスチャに作れませんでした";
  const int image = Image(16, 16);
  int refusals = 0;
  for (const Device& d : {Device{"textures of 128 at most", 128, 0u},
                          Device{"square textures only", 4096, static_cast<uint32_t>(kPTextureCapsSquareOnly)}}) {
    Graphics().capabilities.maxTextureWidth = Graphics().capabilities.maxTextureHeight = d.limit;
    Graphics().capabilities.maxTextureSize = d.limit;
    Graphics().capabilities.caps.textureCaps |= d.textureCaps;
    recorder_.Clear();
    EXPECT_EQ(-1, ApplyImageFilter(image, kFilterLevel, 0, 255, 50, 0, 255)) << d.name;
    Graphics().capabilities = started;
    EXPECT_TRUE(Quads().empty()) << d.name << ": nothing drawn with a part of the curve";
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(++refusals, std::count(lines.begin(), lines.end(), kRefusal)) << d.name << ": a line for the refusal";
  }
  // The device as it started: the filter runs.
  recorder_.Clear();
  EXPECT_EQ(0, ApplyImageFilter(image, kFilterLevel, 0, 255, 50, 0, 255));
  EXPECT_EQ(1u, Quads().size());
}

TEST_F(ImageFilterPasses, AWorkImageIsOneTextureWhateverTextureLimitTheSettingsHold) {
  // A blur in place of 96 x 64 runs its first pass into a work image of 128.
  const int image = Image(96, 64);
  CurrentImageCreateSettings().maxTextureSize = 64;
  recorder_.Clear();
  const int result = ApplyImageFilter(image, kFilterGauss, 8, 400);
  ResetImageCreateSettings();
  ASSERT_EQ(0, result);
  EXPECT_EQ(recorder_.CountPrefix("createTexture("), recorder_.CountPrefix("createTexture(128,128,"))
      << "the work image split into textures smaller than itself";
  EXPECT_EQ(1, recorder_.CountPrefix("createTexture(128,128,"));
  const std::vector<PassQuad> quads = Quads();
  ASSERT_EQ(2u, quads.size());
  ExpectRect(quads[1].t0, 0.0f, 0.0f, 96 / 128.0f, 64 / 128.0f, "the second pass reads the first's whole result");
}

TEST_F(ImageFilterPasses, AWorkImageLargerThanTheDevicesTexturesFailsTheFilter) {
  const int image = Image(96, 64);
  const DeviceCapabilitySet started = Graphics().capabilities;
  Graphics().capabilities.maxTextureWidth = Graphics().capabilities.maxTextureHeight = 64;
  Graphics().capabilities.maxTextureSize = 64;
  recorder_.Clear();
  const int result = ApplyImageFilter(image, kFilterGauss, 8, 400);
  Graphics().capabilities = started;
  EXPECT_EQ(-1, result);
  EXPECT_TRUE(Quads().empty()) << "no pass drawn into a part of its work image";
  EXPECT_TRUE(Logged("作業用描画可能テクスチャの作成に失敗しました Size:128x128"));
}

}  // namespace
