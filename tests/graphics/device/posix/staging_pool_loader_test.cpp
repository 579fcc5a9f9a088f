// Staging textures asked for by a loading thread. Such requests are served on the main
// thread; on Linux, where no loading thread runs, they are served at once on the caller's,
// which lets a test play the loading thread.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/graphics/device/staging_pool.h"
#include "tests/graphics/hardware_image_fixture.h"

namespace {

class StagingLoaderTest : public graphics_test::HardwareImageFixture {};

TEST_F(StagingLoaderTest, AStagingTextureThatCannotBeMadeFailsALoadersTransferAtOnce) {
  const int image = graphics_test::BlankImage(100, 60, DefaultImageCreateParams());
  ASSERT_GE(image, 0);
  PixelImage picture = graphics_test::SolidPicture(100, 60, 0xFF112233u);
  // No waiting for a texture that will never come.
  recorder_.scripted["createTexture"] = {-1};
  const int sleepsBefore = recorder_.sleeps;
  EXPECT_EQ(
      -1, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 1, 0, 1));
  EXPECT_EQ(sleepsBefore, recorder_.sleeps);
  EXPECT_TRUE(Logged("メモリテクスチャの作成に失敗しました"));
  ReleasePixelImage(&picture);
}

TEST_F(StagingLoaderTest, OnlyALoadingThreadWaitsForBusyStagingTextures) {
  // Sixteen busy staging textures of one shape.
  std::vector<int> held;
  for (int i = 0; i < kStagingBusyPerShape; ++i) held.push_back(CreateMemoryTexture(64, 64, 1, 5, 0));
  for (int slot : held) ASSERT_GE(slot, 0);
  // A loading thread is told to wait; the main thread, which loaders wait on, takes
  // another.
  EXPECT_EQ(kStagingAllBusy, CreateMemoryTexture(64, 64, 1, 5, 1));
  const int extra = CreateMemoryTexture(64, 64, 1, 5, 0);
  EXPECT_GE(extra, 0);
  ReleaseMemoryTexture(extra, 0);
  // A loading thread's transfer waits while the slots stay busy, and gives up when the
  // program quits.
  const int image = graphics_test::BlankImage(64, 64, DefaultImageCreateParams());
  ASSERT_GE(image, 0);
  PixelImage picture = graphics_test::SolidPicture(64, 64, 0xFF112233u);
  CreateMemoryTexture(64, 64, 1, 5, 0);  // the extra one busy again
  SetQuittingFlag();
  EXPECT_EQ(
      -1, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 1, 0, 1));
  ClearQuittingFlag();
  // Freed, the same transfer goes through on the first try.
  ReleaseMemoryTexture(held[0], 0);
  const int sleeps = recorder_.sleeps;
  EXPECT_EQ(
      0, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, &picture, nullptr, 0, 1, 0, 1));
  EXPECT_EQ(sleeps, recorder_.sleeps);
  ReleasePixelImage(&picture);
}

}  // namespace
