// Images on the hardware path over the recording Direct3D: the textures each image gets,
// the tile pieces of its record, how pixels reach the tiles (directly, through staging
// textures or through a system-memory surface) and how they are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/device/staging_pool.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/images/image_device_resources.h"
#include "engine/graphics/images/image_sub.h"
#include "engine/graphics/images/texture_tile_formats.h"
#include "engine/graphics/render_state/blend_stage_setup.h"
#include "tests/graphics/hardware_image_fixture.h"

namespace {

using graphics_test::Direct3DRecorder;
using graphics_test::ImageFromPicture;
using graphics_test::MakePicture;

uint32_t Texel(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x5A; }

class ImageTilesTest : public graphics_test::HardwareImageFixture {
 protected:
  int MakeImage(int width, int height, const ImageCreateParams& params) {
    PixelImage picture = MakePicture(width, height, Texel, false);
    const int image = ImageFromPicture(picture, params);
    ReleasePixelImage(&picture);
    return image;
  }
  static ImageCreateParams WithMaximum(int maximum) {
    ImageCreateParams params = DefaultImageCreateParams();
    params.maxTextureSize = maximum;
    return params;
  }
};

TEST_F(ImageTilesTest, APictureGetsPowerOfTwoTilesNoLargerThanTheMaximum) {
  ASSERT_GE(MakeImage(640, 480, DefaultImageCreateParams()), 0);
  // Index 5 (alpha test, 32 bits) is A8R8G8B8; an Ex device has no managed pool.
  // Then one staging texture of its shape, dynamic in system memory.
  EXPECT_EQ((std::vector<std::string>{"createTexture(1024,512,1,0,21,0,&)", "createTexture(1024,512,1,512,21,2,&)"}),
            CallsStarting("createTexture("));
  recorder_.Clear();
  const int split = MakeImage(640, 480, WithMaximum(512));
  ASSERT_GE(split, 0);
  EXPECT_EQ((std::vector<std::string>{"createTexture(512,512,1,0,21,0,&)", "createTexture(128,512,1,0,21,0,&)",
                                      "createTexture(512,512,1,512,21,2,&)", "createTexture(128,512,1,512,21,2,&)"}),
            CallsStarting("createTexture("));
  const ImageRecord* record = GetImageRecord(split, 0);
  ASSERT_EQ(2, record->tileEntryCount);
  const TileDrawEntry& second = ImageTileEntries(record)[1];
  EXPECT_EQ(512, second.destX);
  EXPECT_EQ(0, second.sourceX);
  EXPECT_EQ(128, second.width);
  EXPECT_EQ(480, second.height);
  EXPECT_FLOAT_EQ(1.0f, second.corners[kCornerBottomRight].u);
  EXPECT_FLOAT_EQ(480.0f / 512.0f, second.corners[kCornerBottomRight].v);
  int w = 0;
  int h = 0;
  EXPECT_EQ(0, GetImageBackingSize(split, &w, &h));
  EXPECT_EQ(512, w);
  EXPECT_EQ(512, h);
}

TEST_F(ImageTilesTest, PicturesWithAlphaAndOpaqueOnesGetTheirFormats) {
  // The screen of this device is 32 bits: an opaque picture gets the 32-bit colour-key
  // format, one with alpha the 32-bit alpha format, whatever the screen.
  ImageCreateParams params = DefaultImageCreateParams();
  TextureFormatRequest request;
  FillTextureFormatRequest(-1, &request, params, 64, 64, 1, 0, 0);
  EXPECT_EQ(3, GetTextureFormatIndex(request));
  FillTextureFormatRequest(-1, &request, params, 64, 64, 0, 0, 0);
  EXPECT_EQ(5, GetTextureFormatIndex(request));
  EXPECT_EQ(1, request.hardware);
  EXPECT_EQ(1, request.managedPool);
  // A blend image is a 32-bit picture with alpha; a render target drops the wish.
  params.blendImage = 1;
  FillTextureFormatRequest(-1, &request, params, 64, 64, 0, 0, 0);
  EXPECT_EQ(3, GetTextureFormatIndex(request));
  params.drawable = 1;
  FillTextureFormatRequest(-1, &request, params, 64, 64, 0, 0, 0);
  EXPECT_EQ(12, GetTextureFormatIndex(request));
  EXPECT_EQ(0, request.blendImage);
  // A render target has one level, no managed pool and takes the drawable wishes.
  params = DefaultImageCreateParams();
  params.drawable = 1;
  params.mipLevels = -1;
  FillTextureFormatRequest(-1, &request, params, 64, 64, 1, 0, 0);
  EXPECT_EQ(12, GetTextureFormatIndex(request));
  EXPECT_EQ(1, request.mipLevels);
  EXPECT_EQ(0, request.managedPool);
  params.drawableAlpha = 1;
  FillTextureFormatRequest(-1, &request, params, 64, 64, 0, 0, 0);
  EXPECT_EQ(13, GetTextureFormatIndex(request));
  // The whole mip chain when the settings ask for it.
  params = DefaultImageCreateParams();
  params.mipLevels = -1;
  FillTextureFormatRequest(-1, &request, params, 64, 32, 0, 0, 0);
  EXPECT_EQ(7, request.mipLevels);
}

TEST_F(ImageTilesTest, AnImageOverManyTilesKeepsEveryPieceInItsRecord) {
  // 200 x 100 in tiles of at most 64: columns 64, 64, 64, 8 and rows 64, 32, 4.
  const int image = MakeImage(200, 100, WithMaximum(64));
  ASSERT_GE(image, 0);
  const ImageRecord* record = GetImageRecord(image, 0);
  ASSERT_EQ(12, record->tileEntryCount);
  ASSERT_EQ(12, record->origin->tileCount);
  const int xs[4] = {0, 64, 128, 192};
  const int ys[3] = {0, 64, 96};
  const int widths[4] = {64, 64, 64, 8};
  const int heights[3] = {64, 32, 4};
  for (int i = 0; i < 12; ++i) {
    const TileDrawEntry& e = ImageTileEntries(record)[i];
    EXPECT_EQ(xs[i % 4], e.destX) << i;
    EXPECT_EQ(ys[i / 4], e.destY) << i;
    EXPECT_EQ(widths[i % 4], e.width) << i;
    EXPECT_EQ(heights[i / 4], e.height) << i;
    EXPECT_EQ(&record->origin->tiles[i], e.tile) << i;
    for (int k = 0; k < 4; ++k) {
      const TileCorner& c = e.corners[k];
      // On or above the anti-diagonal: y <= 100 - x / 2.
      EXPECT_EQ(c.y * 200 + c.x * 100 <= 20000 ? 1 : 0, e.upperTriangle[k]) << i << " corner " << k;
    }
  }
  // A sub image in the middle covers only the pieces it overlaps, in tile order.
  const int sub = CreateSubImage(60, 60, 10, 10, image);
  const ImageRecord* subRecord = GetImageRecord(sub, 0);
  ASSERT_EQ(4, subRecord->tileEntryCount);
  const TileDrawEntry* pieces = ImageTileEntries(subRecord);
  EXPECT_EQ(0, pieces[0].destX);
  EXPECT_EQ(60, pieces[0].sourceX);
  EXPECT_EQ(4, pieces[0].width);
  EXPECT_EQ(4, pieces[1].destX);
  EXPECT_EQ(0, pieces[1].sourceX);
  EXPECT_EQ(6, pieces[1].width);
  EXPECT_EQ(4, pieces[3].destY);
  EXPECT_EQ(6, pieces[3].height);
  EXPECT_FLOAT_EQ(60.0f / 64.0f, pieces[0].corners[kCornerTopLeft].u);
}

TEST_F(ImageTilesTest, AStageSetUpNamingImagesBindsTheirFirstTiles) {
  const int image = MakeImage(200, 100, WithMaximum(64));
  const int sub = CreateSubImage(70, 70, 10, 10, image);
  ASSERT_GE(sub, 0);
  const ImageRecord* record = GetImageRecord(image, 0);
  StageSetup setup = {};
  setup.stageCount = 3;
  setup.stages[0].texture = image;
  setup.stages[1].texture = sub;  // its first piece lies in the origin's sixth tile
  setup.stages[2].texture = sub + 1000;
  for (StageRecord& stage : setup.stages) stage.colorOp = stage.alphaOp = kTopDisable;
  recorder_.Clear();
  ASSERT_EQ(0, ApplyStageSetupNow(&setup, 1, 1));
  EXPECT_EQ(1, recorder_.Count("setTexture(0," + recorder_.NameOf(record->origin->tiles[0].texture) + ")"));
  EXPECT_EQ(1, recorder_.Count("setTexture(1," + recorder_.NameOf(record->origin->tiles[5].texture) + ")"));
  EXPECT_EQ(0, recorder_.CountPrefix("setTexture(2,") - recorder_.Count("setTexture(2,null)"))
      << "a handle that is no image binds no texture";
}

TEST_F(ImageTilesTest, OnAnExDevicePixelsGoThroughPooledStagingTextures) {
  const int image = MakeImage(100, 60, DefaultImageCreateParams());
  ASSERT_GE(image, 0);
  // The tile in the default pool; one staging texture of its shape, dynamic in system
  // memory; the piece (and the repeated edge column and row) copied by the device.
  EXPECT_EQ((std::vector<std::string>{"createTexture(128,64,1,0,21,0,&)", "createTexture(128,64,1,512,21,2,&)"}),
            CallsStarting("createTexture("));
  const std::vector<std::string> updates = CallsStarting("updateSurface(");
  ASSERT_EQ(1u, updates.size());
  EXPECT_NE(std::string::npos, updates[0].find("{0,0,101,61}")) << updates[0];
  EXPECT_EQ(1, CountMemoryTextures());
  // The next upload of that shape takes the same staging texture.
  recorder_.Clear();
  ASSERT_GE(MakeImage(100, 60, DefaultImageCreateParams()), 0);
  EXPECT_EQ(1u, CallsStarting("createTexture(").size());
  EXPECT_EQ(1, CountMemoryTextures());
}

TEST_F(ImageTilesTest, AStagingTextureThatCannotBeMadeFailsTheTransfer) {
  const int image = graphics_test::BlankImage(100, 60, DefaultImageCreateParams());
  ASSERT_GE(image, 0);
  recorder_.scripted["createTexture"] = {-1};
  PixelImage picture = graphics_test::SolidPicture(100, 60, 0xFF112233u);
  EXPECT_EQ(
      -1, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 1, 0, 0));
  EXPECT_TRUE(Logged("メモリテクスチャの作成に失敗しました"));
  ReleasePixelImage(&picture);
}

TEST_F(ImageTilesTest, APictureOverTwoTilesIsWrittenWholeOrNotAtAll) {
  // 96 x 60 in tiles of at most 64: two tiles (64 and 32 wide), each through a staging texture.
  const int image = graphics_test::BlankImage(96, 60, WithMaximum(64));
  ASSERT_GE(image, 0);
  ASSERT_EQ(2, GetImageRecord(image, 0)->origin->tileCount);
  PixelImage picture = MakePicture(96, 60, Texel, false);
  // The second tile's staging texture cannot be locked: the first tile must not have
  // been given its piece.
  recorder_.Clear();
  recorder_.scripted["textureLockRect"] = {0, -1};
  EXPECT_EQ(
      -1, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(2, recorder_.Count("textureLockRect()")) << "both pieces were prepared before any tile was written";
  EXPECT_TRUE(CallsStarting("updateSurface(").empty()) << "no tile was written";
  EXPECT_TRUE(Logged("テクスチャのロックに失敗しました"));
  // Nothing failing: both tiles, and every staging texture free again for the next write.
  recorder_.Clear();
  EXPECT_EQ(
      0, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(2u, CallsStarting("updateSurface(").size());
  recorder_.Clear();
  EXPECT_EQ(
      0, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0));
  EXPECT_TRUE(CallsStarting("createTexture(").empty()) << "the staging textures were given back";
  ReleasePixelImage(&picture);
}

TEST_F(ImageTilesTest, TheMainThreadNeverWaitsForBusyStagingTextures) {
  std::vector<int> held;
  for (int i = 0; i <= kStagingBusyPerShape; ++i) held.push_back(CreateMemoryTexture(64, 64, 1, 5, 0));
  for (int slot : held) EXPECT_GE(slot, 0);
  EXPECT_EQ(kStagingBusyPerShape + 1, CountMemoryTextures());
  // A free one of the shape is taken again.
  ReleaseMemoryTexture(held[3], 0);
  EXPECT_EQ(held[3], CreateMemoryTexture(64, 64, 1, 5, 0));
}

TEST_F(ImageTilesTest, ReleasedAndRecreatedDeviceObjectsKeepEveryHandle) {
  const int image = MakeImage(100, 60, DefaultImageCreateParams());
  const int sub = CreateSubImage(10, 10, 20, 20, image);
  ASSERT_GE(sub, 0);
  void* texture = GetImageRecord(image, 0)->origin->tiles[0].texture;
  recorder_.Clear();
  ReleaseImageDeviceResources();
  EXPECT_EQ(nullptr, GetImageRecord(image, 0)->origin->tiles[0].texture);
  EXPECT_EQ(0, recorder_.objects[texture].references);
  ASSERT_EQ(0, RecreateImageDeviceResources());
  EXPECT_EQ(1u, CallsStarting("createTexture(128,64,1,0,").size()) << "one origin, made once";
  EXPECT_NE(nullptr, GetImageRecord(sub, 0)->origin->tiles[0].texture);
  EXPECT_EQ(1, IsValidImage(sub));
}

TEST_F(ImageTilesTest, ATextureThatCannotBeMadeDeletesTheHalfMadeImage) {
  const int image = AllocateImageHandle();
  recorder_.scripted["createTexture"] = {-1};
  EXPECT_EQ(-1, CreateImageStorage(DefaultImageCreateParams(), image, 64, 64, 0, 0, 0, 0, -1, 0));
  EXPECT_TRUE(Logged("テクスチャの作成に失敗しました"));
  EXPECT_EQ(0, IsValidImage(image));
  EXPECT_EQ(-1, CreateImageStorage(DefaultImageCreateParams(), AllocateImageHandle(), 0, 64, 0, 0, 0, 0, -1, 0));
}

TEST_F(ImageTilesTest, RenderTargetsAreClearedAndGetTheirOwnDepthSurface) {
  ImageCreateParams params = DefaultImageCreateParams();
  params.drawable = 1;
  const int image = graphics_test::BlankImage(100, 50, params);
  ASSERT_GE(image, 0);
  // The recording device takes any size: a render target is the exact size.
  EXPECT_EQ((std::vector<std::string>{"createTexture(100,50,1,1,22,0,&)"}), CallsStarting("createTexture("));
  EXPECT_EQ((std::vector<std::string>{"createDepthStencilSurface(100,50,80,0,0,0,&)"}),
            CallsStarting("createDepthStencilSurface("));
  EXPECT_EQ(1u, CallsStarting("colorFill(").size());
  // A drawable image is written through one system-memory surface.
  recorder_.Clear();
  PixelImage picture = graphics_test::SolidPicture(100, 50, 0xFF445566u);
  EXPECT_EQ(
      0, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0));
  EXPECT_EQ((std::vector<std::string>{"createOffscreenPlainSurface(100,50,22,2,&)"}),
            CallsStarting("createOffscreenPlainSurface("));
  EXPECT_EQ(1u, CallsStarting("updateSurface(").size());
  // Filled with a colour.
  recorder_.Clear();
  EXPECT_EQ(0, FillImage(image, 1, 2, 300, 4, 0));
  const std::vector<std::string> fills = CallsStarting("colorFill(");
  ASSERT_EQ(1u, fills.size());
  // 0xAARRGGBB with the blue clamped to 255.
  EXPECT_NE(std::string::npos, fills[0].find(",{0,0,100,50},67175167)")) << fills[0];
  ReleasePixelImage(&picture);
}

// A device without Ex: the managed pool is there and tiles are written directly.
class ManagedPoolTest : public ImageTilesTest {
 protected:
  void PrepareDevice(Direct3DRecorder& recorder) override { recorder.scripted["Direct3DCreate9Ex"] = {-1}; }
};

TEST_F(ManagedPoolTest, TheLastColumnAndRowAreRepeatedIntoTheRestOfTheTexture) {
  // 200 x 100 in a 256 x 128 texture.
  PixelImage picture = MakePicture(200, 100, Texel, false);
  const int image = ImageFromPicture(picture);
  ASSERT_GE(image, 0);
  EXPECT_EQ(std::vector<std::string>{"createTexture(256,128,1,0,21,1,&)"}, CallsStarting("createTexture("));
  EXPECT_TRUE(CallsStarting("updateSurface(").empty());
  // The lock covered the picture and one more column and row (the recorder's lock memory
  // starts at the locked rectangle).
  EXPECT_EQ(Texel(0, 0), Locked(0, 0));
  EXPECT_EQ(Texel(199, 37), Locked(199, 37));
  EXPECT_EQ(Texel(199, 37), Locked(200, 37));
  EXPECT_EQ(Texel(123, 99), Locked(123, 100));
  EXPECT_EQ(Texel(199, 99), Locked(200, 100));
  ReleasePixelImage(&picture);
}

TEST_F(ManagedPoolTest, ManagedTilesAreAllLockedBeforeAnyIsWritten) {
  const int image = graphics_test::BlankImage(96, 60, WithMaximum(64));
  ASSERT_GE(image, 0);
  ASSERT_EQ(2, GetImageRecord(image, 0)->origin->tileCount);
  PixelImage picture = MakePicture(96, 60, Texel, false);
  // Every lock gives the recorder's one memory: what was written there shows.
  std::fill(recorder_.lockMemory.begin(), recorder_.lockMemory.end(), 0xEE);
  recorder_.scripted["textureLockRect"] = {0, -1};
  EXPECT_EQ(
      -1, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(0xEEEEEEEEu, Locked(0, 0)) << "the first tile was written before the second failed";
  EXPECT_EQ(0xEEEEEEEEu, Locked(20, 30));
  EXPECT_TRUE(Logged("テクスチャのロックに失敗しました"));
  // Nothing failing: both written, the second tile (from column 64) last.
  EXPECT_EQ(
      0, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(Texel(64, 0), Locked(0, 0));
  EXPECT_EQ(Texel(95, 59), Locked(31, 59));
  ReleasePixelImage(&picture);
}

TEST_F(ManagedPoolTest, BlackBecomesTransparentWhereTheFormatHoldsAlpha) {
  PixelImage picture = MakePicture(
      8, 8, [](int x, int) { return x < 4 ? 0xFF000000u : 0xFF204060u; }, false);
  ASSERT_GE(ImageFromPicture(picture), 0);
  EXPECT_EQ(0x00000000u, Locked(0, 0));
  EXPECT_EQ(0xFF204060u, Locked(5, 0));
  // Without the colour key black stays opaque.
  const int image = graphics_test::BlankImage(8, 8, DefaultImageCreateParams());
  TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(0xFF000000u, Locked(0, 0));
  // A separate alpha picture gives the alpha (its red channel).
  PixelImage alpha = graphics_test::SolidPicture(8, 8, 0xFF7F0000u);
  TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, &alpha, 0, 1, 0, 0);
  EXPECT_EQ(0x7F204060u, Locked(5, 0));
  EXPECT_EQ(0x7F000000u, Locked(0, 0));
  ReleasePixelImage(&alpha);
  ReleasePixelImage(&picture);
}

TEST_F(ManagedPoolTest, AManagedTileIsReadByLockingItAndADefaultPoolOneThroughACopy) {
  PixelImage picture = MakePicture(1024, 16, Texel, false);
  const int image = ImageFromPicture(picture);
  ASSERT_GE(image, 0);
  recorder_.Clear();
  recorder_.surface = SurfaceDescription{kFmtA8R8G8B8, 1024, 16};
  // Wider than the 640-pixel screen: a tile is read in its own pixels.
  const graphics_test::Pixels read = graphics_test::ReadImage(image);
  ASSERT_EQ(1024, read.width);
  EXPECT_EQ(std::vector<std::string>{"surfaceLockRect({0,0,1024,16})"}, CallsStarting("surfaceLockRect("));
  EXPECT_TRUE(CallsStarting("stretchRect(").empty());
  EXPECT_EQ(Texel(700, 3), read.at(700, 3));

  ImageCreateParams params = DefaultImageCreateParams();
  params.drawable = 1;
  const int target = graphics_test::BlankImage(64, 32, params);
  recorder_.Clear();
  const int rect[4] = {8, 4, 24, 12};
  EXPECT_EQ(16, graphics_test::ReadImage(target, rect).width);
  EXPECT_EQ((std::vector<std::string>{"createRenderTarget(16,8,21,0,0,0,&)"}), CallsStarting("createRenderTarget("));
  EXPECT_EQ(1u, CallsStarting("stretchRect(").size());
  EXPECT_EQ(1, recorder_.Count("getRenderTargetData()"));
  // The copies are released with the unlock.
  for (const std::string& name : recorder_.Live()) {
    EXPECT_EQ(std::string::npos, name.find("createRenderTarget")) << name;
    EXPECT_EQ(std::string::npos, name.find("createOffscreenPlainSurface")) << name;
  }
  ReleasePixelImage(&picture);
}

// A DXT5 picture of 4 x 4 blocks, each opaque red.
PixelImage RedDxt5(int width, int height) {
  PixelImage picture = {};
  picture.format.kind = kColorFormatDxt5;
  picture.width = width;
  picture.height = height;
  const int blocks = (width / 4) * (height / 4);
  picture.pixels = static_cast<uint8_t*>(MemAllocZero(static_cast<size_t>(blocks) * 16, __FILE__, __LINE__));
  for (int i = 0; i < blocks; ++i) {
    uint8_t* block = picture.pixels + i * 16;
    block[0] = 255;  // both alpha end points opaque
    block[1] = 255;
    const uint16_t red = 0xF800;
    std::memcpy(block + 8, &red, 2);
    std::memcpy(block + 10, &red, 2);
  }
  return picture;
}

TEST_F(ManagedPoolTest, DxtBlocksGoIntoADxtTextureAsTheyAre) {
  const int image = AllocateImageHandle();
  ASSERT_EQ(0, CreateImageStorage(DefaultImageCreateParams(), image, 8, 8, 0, 1, 0, 5, -1, 0));
  EXPECT_EQ((std::vector<std::string>{"createTexture(8,8,1,0,894720068,1,&)"}), CallsStarting("createTexture("));
  PixelImage dxt = RedDxt5(8, 8);
  std::memset(recorder_.lockMemory.data(), 0, 4096);
  ASSERT_EQ(0,
            TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &dxt, nullptr, 0, 1, 0, 0));
  // Two block rows of two blocks, 32 bytes a row.
  EXPECT_EQ(0, std::memcmp(recorder_.lockMemory.data(), dxt.pixels, 32));
  EXPECT_EQ(0, std::memcmp(recorder_.lockMemory.data() + kLockPitch, dxt.pixels + 32, 32));
  // Plain pixels cannot go into a DXT texture.
  PixelImage plain = graphics_test::SolidPicture(8, 8, 0xFF00FF00u);
  EXPECT_EQ(-1,
            TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &plain, nullptr, 0, 1, 0, 0));
  EXPECT_TRUE(Logged("DXTフォーマットのテクスチャに標準形式のイメージを転送することはできません"));
  ReleasePixelImage(&plain);
  ReleasePixelImage(&dxt);
}

class NoDxtTest : public ManagedPoolTest {
 protected:
  void PrepareDevice(Direct3DRecorder& recorder) override {
    ManagedPoolTest::PrepareDevice(recorder);
    recorder.missingTextureFormats.insert(kFmtDxt5);
  }
};

TEST_F(NoDxtTest, DxtPicturesAreDecodedForADeviceWithoutTheFormat) {
  EXPECT_EQ(kFmtA8R8G8B8, Graphics().textureFormats[kTextureFormatDxt5]);
  const int image = AllocateImageHandle();
  ASSERT_EQ(0, CreateImageStorage(DefaultImageCreateParams(), image, 8, 8, 0, 1, 0, 5, -1, 0));
  PixelImage dxt = RedDxt5(8, 8);
  ASSERT_EQ(0,
            TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &dxt, nullptr, 0, 1, 0, 0));
  EXPECT_EQ(0xFFFF0000u, Locked(0, 0));
  EXPECT_EQ(0xFFFF0000u, Locked(7, 7));
  // The caller's picture is left as it was.
  EXPECT_EQ(kColorFormatDxt5, dxt.format.kind);
  ReleasePixelImage(&dxt);
}

class SquareOnlyTest : public ImageTilesTest {
 protected:
  void PrepareDevice(Direct3DRecorder& recorder) override {
    recorder.deviceCaps.textureCaps |= 0x20 | kPTextureCapsPow2;
  }
};

TEST_F(SquareOnlyTest, ASquareOnlyDeviceGetsSquareTilesSideBySide) {
  const int image = MakeImage(640, 480, DefaultImageCreateParams());
  ASSERT_GE(image, 0);
  const ImageRecord* record = GetImageRecord(image, 0);
  ASSERT_EQ(2, record->origin->tileCount);
  EXPECT_EQ(0, record->origin->tiles[0].x);
  EXPECT_EQ(512, record->origin->tiles[1].x);
  EXPECT_EQ(512, record->origin->tiles[1].textureWidth);
  EXPECT_EQ(128, record->origin->tiles[1].usedWidth);
  EXPECT_EQ(480, record->origin->tiles[1].usedHeight);
}

}  // namespace
