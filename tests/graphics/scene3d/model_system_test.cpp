#include "engine/graphics/scene3d/model_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/scene3d/model_texture.h"
#include "engine/media/image/image_loader.h"
#include "tests/graphics/graphics_start_fixture.h"
#include "tests/graphics/image_test_support.h"
#include "tests/media/image_fixtures.h"

namespace {

using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::PixelsOf;

Pixels Decoded(const uint8_t* file, size_t size) {
  PixelImage picture = {};
  EXPECT_EQ(0, LoadPixelImage(nullptr, file, size, 1, &picture, 0));
  Pixels pixels = PixelsOf(picture);
  ReleasePixelImage(&picture);
  return pixels;
}

TEST(ModelTextureTest, TheCarriedPicturesAreWhiteAndFourGreySteps) {
  const Pixels white = Decoded(kWhiteModelTextureTga, sizeof kWhiteModelTextureTga);
  ASSERT_EQ(8, white.width);
  ASSERT_EQ(8, white.height);
  for (uint32_t pixel : white.argb) EXPECT_EQ(0xFFFFFFFFu, pixel);

  const Pixels steps = Decoded(kGreyStepsModelTextureTga, sizeof kGreyStepsModelTextureTga);
  ASSERT_EQ(256, steps.width);
  ASSERT_EQ(8, steps.height);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 256; ++x) {
      const uint32_t grey = (x / 64) * 85u;
      ASSERT_EQ((grey << 16) | (grey << 8) | grey, steps.rgb(x, y)) << x << ", " << y;
    }
  }
}

TEST(ModelTextureTest, ANormalMapComesFromTheRedChannelAndWrapsAtTheEdges) {
  // Flat ground points straight up.
  PixelImage flat = MakePicture(3, 2, [](int, int) { return 0xFF808080u; });
  MakeNormalMapPixelImage(&flat, 2.0f);
  for (uint32_t pixel : PixelsOf(flat).argb) EXPECT_EQ(0x007F7FFFu, pixel);
  ReleasePixelImage(&flat);

  // A step from 0 to 255 and back (the right neighbour of the last column is column 0):
  // the normals lean left, then right, by 45 degrees at scale 1.
  PixelImage step = MakePicture(2, 1, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFFFF0000u; });
  MakeNormalMapPixelImage(&step, 1.0f);
  const Pixels normals = PixelsOf(step);
  EXPECT_EQ(0x00257FD9u, normals.at(0, 0));  // (37, 127, 217)
  EXPECT_EQ(0x00D97FD9u, normals.at(1, 0));  // (217, 127, 217)
  ReleasePixelImage(&step);
}

// A picture file in memory: a 24-bit bottom-up BMP whose pixel (x, y) is color(x, y).
template <typename F>
std::vector<uint8_t> File(int width, int height, F color) {
  const int row = (width * 3 + 3) & ~3;
  std::vector<uint8_t> rows(static_cast<size_t>(row) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = color(x, y);
      uint8_t* p = &rows[static_cast<size_t>(height - 1 - y) * row + x * 3];
      p[0] = static_cast<uint8_t>(c);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return fixtures::MakeBmp(width, height, 24, 0, {}, rows);
}

class ModelTextureLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Graphics().capabilities; }
  void TearDown() override {
    ReleasePixelImage(&color_);
    ReleasePixelImage(&alpha_);
    Graphics().capabilities = saved_;
  }
  int Load(const std::vector<uint8_t>* color, const std::vector<uint8_t>* alpha, int turn = 0) {
    return LoadModelTexture(&color_, &alpha_, color ? color->data() : nullptr, color ? color->size() : 0,
                            alpha ? alpha->data() : nullptr, alpha ? alpha->size() : 0, 0, 1.0f, turn);
  }
  PixelImage color_ = {};
  PixelImage alpha_ = {};
  DeviceCapabilitySet saved_;
};

TEST_F(ModelTextureLoadTest, SidesBecomePowersOfTwoAndTheSmallerPictureTakesTheOthersSize) {
  Graphics().capabilities.maxTextureWidth = 64;
  Graphics().capabilities.maxTextureHeight = 16;
  const struct {
    int colorW, colorH, alphaW, alphaH;  // 0: no such file
    int wantW, wantH;
  } cases[] = {
      {3, 5, 0, 0, 4, 8},    // colour alone, stretched up
      {0, 0, 3, 5, 4, 8},    // alpha alone: opaque white colour of its size
      {3, 3, 2, 2, 4, 4},    // the alpha is smaller: stretched to the colour
      {2, 2, 8, 8, 8, 8},    // the colour is smaller: stretched to the alpha
      {50, 12, 0, 0, 32, 8}  // at most half the device's largest side
  };
  for (const auto& c : cases) {
    const auto grey = [](int x, int y) {
      return 0xFF000000u | static_cast<uint32_t>((x * 40 + y * 7) & 0xFF) * 0x10101u;
    };
    const std::vector<uint8_t> color = c.colorW ? File(c.colorW, c.colorH, grey) : std::vector<uint8_t>{};
    const std::vector<uint8_t> alpha = c.alphaW ? File(c.alphaW, c.alphaH, grey) : std::vector<uint8_t>{};
    ASSERT_EQ(0, Load(c.colorW ? &color : nullptr, c.alphaW ? &alpha : nullptr)) << c.colorW << "x" << c.colorH;
    EXPECT_EQ(c.wantW, color_.width) << c.colorW << "x" << c.colorH;
    EXPECT_EQ(c.wantH, color_.height) << c.colorW << "x" << c.colorH;
    if (c.alphaW) {
      EXPECT_EQ(c.wantW, alpha_.width);
      EXPECT_EQ(c.wantH, alpha_.height);
    } else {
      EXPECT_EQ(nullptr, alpha_.pixels);
    }
    if (!c.colorW) {
      // White, less the bilinear stretch's step down of a full channel to 254.
      for (uint32_t pixel : PixelsOf(color_).argb) EXPECT_EQ(0xFEFEFEu, pixel & 0xFEFEFE);
    }
    ReleasePixelImage(&color_);
    ReleasePixelImage(&alpha_);
  }
}

TEST_F(ModelTextureLoadTest, TurningPutsTheLastPixelFirst) {
  const std::vector<uint8_t> file = File(2, 2, [](int x, int y) { return 0xFF000000u | (x * 0x80u) | (y * 0x8000u); });
  ASSERT_EQ(0, Load(&file, nullptr, 1));
  const Pixels turned = PixelsOf(color_);
  EXPECT_EQ(0x008080u, turned.rgb(0, 0));
  EXPECT_EQ(0x000000u, turned.rgb(1, 1));
}

TEST_F(ModelTextureLoadTest, BadFilesFailWithNothingLeft) {
  const std::vector<uint8_t> good = File(2, 2, [](int, int) { return 0xFFFFFFFFu; });
  const std::vector<uint8_t> broken = {'B', 'M', 1, 2, 3};
  const int live = MemGetLiveBlockCount();
  EXPECT_EQ(-1, Load(&broken, nullptr));
  EXPECT_EQ(-1, Load(&good, &broken));
  EXPECT_EQ(-1, Load(nullptr, nullptr));
  EXPECT_EQ(nullptr, color_.pixels);
  EXPECT_EQ(nullptr, alpha_.pixels);
  EXPECT_EQ(live, MemGetLiveBlockCount());
}

// The whole graphics start on the hardware path over the recording Direct3D.
class ModelSystemTest : public graphics_test::GraphicsStartFixture {
 protected:
  void SetUp() override {
    GraphicsStartFixture::SetUp();
    recorder_.deviceCaps.maxTextureWidth = 2048;
    recorder_.deviceCaps.maxTextureHeight = 2048;
    recorder_.lockPitch = 8192;
    Start();
    ASSERT_EQ(1, IsHardwarePath());
  }
  void TearDown() override {
    EndModelSystem();
    GraphicsStartFixture::TearDown();
  }
  std::vector<std::string> CallsStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : recorder_.calls) {
      if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
  }
  // A base with the loader's reference, and a texture of its own.
  int AddBase(int image) {
    const int handle = HandleAdd(kHandleTypeModelBase, -1);
    auto* base = reinterpret_cast<ModelBaseRecord*>(HandleLookup(handle));
    base->referenceCount = 1;
    AddTexture(&base->textures, &base->textureCount, image);
    return handle;
  }
  int AddModel(int base, int image) {
    const int handle = HandleAdd(kHandleTypeModel, -1);
    auto* model = reinterpret_cast<ModelRecord*>(HandleLookup(handle));
    model->base = base;
    auto* baseRecord = reinterpret_cast<ModelBaseRecord*>(HandleLookup(base));
    ++baseRecord->referenceCount;
    ++baseRecord->modelCount;
    AddTexture(&model->textures, &model->textureCount, image);
    return handle;
  }
  static void AddTexture(ModelTexture** textures, int* count, int image) {
    *textures = static_cast<ModelTexture*>(MemAllocZero(sizeof(ModelTexture), __FILE__, __LINE__));
    (*textures)[0].image = image;
    *count = 1;
  }
  static int Image() {
    PixelImage picture = graphics_test::SolidPicture(2, 2, 0xFF102030u);
    const int image = graphics_test::ImageFromPicture(picture);
    ReleasePixelImage(&picture);
    return image;
  }
};

TEST_F(ModelSystemTest, StartUpRegistersTheTypesAndFillsTheSineTable) {
  EXPECT_EQ(-1, CreateAllModelBuffers()) << "not registered yet";
  EXPECT_EQ(-1, RestoreModelTextures());
  ASSERT_EQ(0, InitModelSystem());
  EXPECT_NE(nullptr, GetHandleTypeRecord(kHandleTypeModelBase));
  EXPECT_NE(nullptr, GetHandleTypeRecord(kHandleTypeModel));
  const struct {
    int step;
    float sine;
  } cases[] = {{0, 0.0f}, {16384, 1.0f}, {32768, 0.0f}, {49152, -1.0f}, {8192, 0.70710678f}, {65536 + 16384, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(c.sine, ModelSine(c.step), 1e-6f) << c.step;
  EXPECT_FLOAT_EQ(89.5f * 3.14159265f / 180.0f, Graphics().models.pitchLimit);
  for (int texture : Graphics().models.defaultTextures) EXPECT_EQ(-1, texture);
  // Over the empty tables every step runs and changes nothing.
  recorder_.Clear();
  EXPECT_EQ(0, RestoreModelTextures());
  EXPECT_EQ(0, CreateAllModelBuffers());
  EXPECT_EQ(0, ReleaseAllModelBuffers());
  EXPECT_TRUE(CallsStarting("CreateTexture").empty());
  ASSERT_EQ(0, EndModelSystem());
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeModel));
}

TEST_F(ModelSystemTest, ABaseStaysWhileItsModelsLiveAndTheirTexturesGoWithThem) {
  ASSERT_EQ(0, InitModelSystem());
  const int baseImage = Image();
  const int modelImage = Image();
  const int base = AddBase(baseImage);
  const int model = AddModel(base, modelImage);

  // The loader lets go of the base first: its model still holds it.
  EXPECT_EQ(0, HandleDelete(base));
  ASSERT_NE(nullptr, HandleLookup(base));
  EXPECT_NE(nullptr, GetImageRecord(baseImage, 0));

  EXPECT_EQ(0, DeleteAllModels());
  EXPECT_EQ(nullptr, HandleLookup(model));
  EXPECT_EQ(nullptr, GetImageRecord(modelImage, 0)) << "the model's texture goes with it";
  EXPECT_EQ(nullptr, HandleLookup(base)) << "its last reference went with the model";
  EXPECT_EQ(nullptr, GetImageRecord(baseImage, 0));
}

TEST_F(ModelSystemTest, BuffersAreMadeAfterARebuildAndReleasedWithTheDevice) {
  ASSERT_EQ(0, InitModelSystem());
  const int base = AddBase(-1);
  auto* record = reinterpret_cast<ModelBaseRecord*>(HandleLookup(base));
  EXPECT_EQ(0, CreateAllModelBuffers());
  EXPECT_EQ(1, record->buffersMade);
  EXPECT_EQ(0, ReleaseAllModelBuffers());
  EXPECT_EQ(0, record->buffersMade);
}

TEST_F(ModelSystemTest, TheRestoreFillsTheDefaultTexturesAndEveryModelTextureAgain) {
  ASSERT_EQ(0, InitModelSystem());
  for (int& texture : Graphics().models.defaultTextures) texture = Image();
  // A model texture recorded from its file: a 3 x 3 picture, made 4 x 4 again.
  const std::vector<uint8_t> file = File(3, 3, [](int, int) { return 0xFF405060u; });
  const int modelImage = Image();
  const int base = AddBase(-1);
  const int model = AddModel(base, modelImage);
  auto* record = reinterpret_cast<ModelRecord*>(HandleLookup(model));
  record->textures[0].colorSource = file.data();
  record->textures[0].colorSize = static_cast<int>(file.size());

  ASSERT_EQ(0, RestoreModelTextures());
  const struct {
    int image, width, height;
  } want[] = {{Graphics().models.defaultTextures[0], 8, 8},
              {Graphics().models.defaultTextures[1], 256, 8},
              {Graphics().models.defaultTextures[2], 256, 8},
              {modelImage, 4, 4}};
  for (const auto& w : want) {
    int width = 0;
    int height = 0;
    ASSERT_EQ(0, GetImageSize(w.image, &width, &height)) << &w - want;
    EXPECT_EQ(w.width, width);
    EXPECT_EQ(w.height, height);
  }
  EXPECT_EQ(-1, MakeGreyRampPixelImage(-1)) << "a reload into no image fails";
}

}  // namespace
