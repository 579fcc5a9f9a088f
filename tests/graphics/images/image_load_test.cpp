#include "engine/graphics/images/image_load.h"
#include "engine/graphics/render_screen_selection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/full_path.h"
#include "engine/graphics/device/draw_2d_wait.h"
#include "engine/graphics/device/graphics_load_job.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_source.h"
#include "engine/graphics/images/image_storage.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/images/soft_image.h"
#include "engine/media/image/image_loader.h"
#include "tests/graphics/graphics_start_fixture.h"

namespace {

using graphics_test::GraphicsStartFixture;

const int kWidth = 5;
const int kHeight = 3;

// A 24-bit bottom-up BMP of kWidth x kHeight with a black pixel at (1, 1).
std::vector<uint8_t> MakeBmp() {
  const int row = (kWidth * 3 + 3) & ~3;
  const uint32_t size = 54 + row * kHeight;
  std::vector<uint8_t> bytes(size, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, kWidth);
  put32(22, kHeight);
  bytes[26] = 1;
  bytes[28] = 24;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &bytes[54 + (kHeight - 1 - y) * row + x * 3];
      if (x == 1 && y == 1) continue;
      p[0] = static_cast<uint8_t>(40 * x + 10);   // blue
      p[1] = static_cast<uint8_t>(60 * y + 20);   // green
      p[2] = static_cast<uint8_t>(200 - 30 * x);  // red
    }
  }
  return bytes;
}

class ImageLoadTest : public GraphicsStartFixture {
 protected:
  void SetUp() override {
    GraphicsStartFixture::SetUp();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("zv_image_load_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    folder_ = folder.string();
    bmp_ = folder_ + "/picture.bmp";
    const std::vector<uint8_t> bytes = MakeBmp();
    FILE* file = std::fopen(bmp_.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    StoreScreenMode(64, 48, 32, 0);
    EnableHardwareRendering(0);
    Start();
  }
  void TearDown() override {
    GraphicsStartFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string folder_;
  std::string bmp_;
};

TEST_F(ImageLoadTest, AFileLoadsWithBlackTransparentAndEqualsTheDecodedPicture) {
  const int image = LoadImageFile(bmp_.c_str(), 0);
  ASSERT_GE(image, 0);
  int width = 0;
  int height = 0;
  ASSERT_EQ(0, GetImageSize(image, &width, &height));
  EXPECT_EQ(kWidth, width);
  EXPECT_EQ(kHeight, height);

  PixelImage decoded = {};
  ASSERT_EQ(0, LoadPixelImage(bmp_.c_str(), nullptr, 0, 0, &decoded, 0));
  PixelImage read = {};
  ASSERT_EQ(0, ReadImageToPixelImage(image, &read, nullptr));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* d = decoded.pixels + y * decoded.pitch + x * decoded.format.pixelBytes;
      const uint32_t got = reinterpret_cast<const uint32_t*>(read.pixels + y * read.pitch)[x];
      const uint32_t rgb = static_cast<uint32_t>(d[2]) << 16 | static_cast<uint32_t>(d[1]) << 8 | d[0];
      EXPECT_EQ(rgb, got & 0xFFFFFF) << x << "," << y;
    }
  }
  // The colour key: drawn over a grey screen, black, and only black, lets the grey show.
  MEMIMG* screen = GetScreenMemImage();
  FillMemImageRaw(screen, nullptr, 0x808080u);
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  ASSERT_EQ(0, DrawImage(0, 0, image, 1));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t shown = reinterpret_cast<const uint32_t*>(screen->firstPixel + y * screen->storage->pitch)[x];
      const uint32_t want = reinterpret_cast<const uint32_t*>(read.pixels + y * read.pitch)[x] & 0xFFFFFF;
      EXPECT_EQ(want == 0 ? 0x808080u : want, shown & 0xFFFFFF) << x << "," << y;
    }
  }
  ReleasePixelImage(&decoded);
  ReleasePixelImage(&read);

  // The source is the full path of the file.
  const ImageRecord* record = GetImageRecord(image, 0);
  ASSERT_NE(nullptr, record->source);
  char full[kFullPathCapacity];
  ASSERT_EQ(0, ToFullPath(bmp_.c_str(), full, sizeof full, nullptr));
  EXPECT_STREQ(full, record->source->fileName);
  EXPECT_EQ(1, record->source->refCount);
}

TEST_F(ImageLoadTest, AMissingFileLogsItsFullPathAndAFileThatIsNoPictureFails) {
  const std::string missing = folder_ + "/missing.png";
  EXPECT_EQ(-1, LoadImageFile(missing.c_str(), 0));
  char full[kFullPathCapacity];
  ASSERT_EQ(0, ToFullPath(missing.c_str(), full, sizeof full, nullptr));
  EXPECT_TRUE(Logged(std::string("画像ファイル ") + full + " がありません"));

  const std::string text = folder_ + "/notes.bmp";
  FILE* file = std::fopen(text.c_str(), "wb");
  ASSERT_NE(nullptr, file);
  std::fputs("not a picture at all", file);
  std::fclose(file);
  EXPECT_EQ(-1, LoadImageFile(text.c_str(), 0));
  ASSERT_EQ(0, ToFullPath(text.c_str(), full, sizeof full, nullptr));
  EXPECT_FALSE(Logged(std::string("画像ファイル ") + full + " がありません"));
  // It was offered to the movie branch, which fails cleanly while no movie player exists.
  EXPECT_TRUE(Logged(std::string("右記のグラフィックファイルのロードに失敗しました：") + full + " "));
  std::remove(text.c_str());
  // No handle was left behind by either failure.
  EXPECT_EQ(0, GetHandleTypeRecord(kHandleTypeImage)->liveCount);
}

TEST_F(ImageLoadTest, APictureInMemoryIsKeptAsACopy) {
  PixelImage picture = {};
  ASSERT_EQ(0, LoadPixelImage(bmp_.c_str(), nullptr, 0, 0, &picture, 0));
  const int image = LoadImageFromPixelImage(&picture);
  ASSERT_GE(image, 0);
  const ImageSource* source = GetImageRecord(image, 0)->source;
  ASSERT_NE(nullptr, source);
  ASSERT_NE(nullptr, source->color);
  EXPECT_NE(picture.pixels, source->color->pixels);
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(0, std::memcmp(picture.pixels + y * picture.pitch, source->color->pixels + y * source->color->pitch,
                             static_cast<size_t>(kWidth) * picture.format.pixelBytes));
  }
  ReleasePixelImage(&picture);
}

TEST_F(ImageLoadTest, ASoftImageBecomesAnImageOfItsPixelsAndStays) {
  // The library registers soft images at its start-up, beside graphics.
  ASSERT_EQ(0, RegisterSoftImageType());
  const int soft = CreateSoftImage(3, 2);
  ASSERT_GE(soft, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) ASSERT_EQ(0, PutSoftImagePixel(soft, x, y, 40 * x + 10, 100 + y, 200 - x, 255));
  }
  const int image = ConvertSoftImageToImage(soft);
  ASSERT_GE(image, 0);
  int width = 0;
  int height = 0;
  ASSERT_EQ(0, GetImageSize(image, &width, &height));
  EXPECT_EQ(3, width);
  EXPECT_EQ(2, height);
  PixelImage read = {};
  ASSERT_EQ(0, ReadImageToPixelImage(image, &read, nullptr));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, read.pixels + y * read.pitch + x * read.format.pixelBytes, sizeof pixel);
      EXPECT_EQ(static_cast<uint32_t>((40 * x + 10) << 16 | (100 + y) << 8 | (200 - x)), pixel & 0xFFFFFFu)
          << x << "," << y;
    }
  }
  ReleasePixelImage(&read);
  // The soft image is still there to be drawn into again.
  EXPECT_NE(nullptr, GetSoftImagePicture(soft));
  EXPECT_EQ(0, FreeSoftImage(soft));
  EXPECT_EQ(0, DeleteHandle(image));
  EXPECT_EQ(0, UnregisterSoftImageType());
}

TEST_F(ImageLoadTest, ABlankImageIsARenderScreenAndAlphaIsRefusedOnTheSoftwarePath) {
  const int image = CreateBlankImage(32, 16, 0);
  ASSERT_GE(image, 0);
  EXPECT_EQ(0, SetRenderScreen(image));
  int width = 0;
  int height = 0;
  GetRenderScreenSize(&width, &height);
  EXPECT_EQ(32, width);
  EXPECT_EQ(16, height);
  EXPECT_EQ(-1, CreateBlankImage(32, 16, 1));
  EXPECT_EQ(-1, CreateBlankImage(0, 16, 0));
  EXPECT_EQ(image, GetRenderScreen());
}

// Loading workers stood in for: the jobs wait in a queue until the test runs them.
std::vector<AsyncLoadJob*> g_queuedJobs;
int g_cancelledSlot = -1;

int QueueForTest(AsyncLoadJob* job) {
  job->slot = static_cast<int>(g_queuedJobs.size()) + 100;
  g_queuedJobs.push_back(job);
  return 0;
}

// The job of a handle deleted before any worker took it is removed, as the workers' table
// does it.
int CancelForTest(int slot) {
  for (size_t i = 0; i < g_queuedJobs.size(); ++i) {
    if (g_queuedJobs[i] != nullptr && g_queuedJobs[i]->slot == slot) {
      MemFree(g_queuedJobs[i]);
      g_queuedJobs[i] = nullptr;
      g_cancelledSlot = slot;
      return 0;
    }
  }
  return -1;
}

const HandleAsyncLoadHooks kCancelHooks = {CancelForTest, nullptr};

class ImageAsyncLoadTest : public ImageLoadTest {
 protected:
  void SetUp() override {
    ImageLoadTest::SetUp();
    g_queuedJobs.clear();
    g_cancelledSlot = -1;
    SetLoadJobQueue(QueueForTest);
    SetHandleAsyncLoadHooks(&kCancelHooks);
    SetAsyncLoadOn(1);
  }
  void TearDown() override {
    SetAsyncLoadOn(0);
    for (AsyncLoadJob* job : g_queuedJobs) MemFree(job);
    g_queuedJobs.clear();
    SetHandleAsyncLoadHooks(nullptr);
    SetLoadJobQueue(nullptr);
    ImageLoadTest::TearDown();
  }
  // Runs the queued jobs as a worker would, oldest first; each job is freed afterwards.
  std::vector<int> RunJobs() {
    std::vector<int> results;
    for (AsyncLoadJob*& queued : g_queuedJobs) {
      if (queued == nullptr) continue;
      // Taken: no longer cancellable.
      AsyncLoadJob* job = queued;
      queued = nullptr;
      results.push_back(job->procedure(job));
      MemFree(job);
    }
    return results;
  }
  int LiveImages() { return GetHandleTypeRecord(kHandleTypeImage)->liveCount; }
  std::vector<uint32_t> ReadPixels(int image) {
    PixelImage read = {};
    std::vector<uint32_t> pixels;
    if (ReadImageToPixelImage(image, &read, nullptr) != 0) return pixels;
    for (int y = 0; y < read.height; ++y) {
      for (int x = 0; x < read.width; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, read.pixels + y * read.pitch + x * read.format.pixelBytes, sizeof pixel);
        pixels.push_back(pixel);
      }
    }
    ReleasePixelImage(&read);
    return pixels;
  }
};

TEST_F(ImageAsyncLoadTest, AFileLoadsInAJobWithTheSettingsOfItsRequestAndEqualsALoadAtOnce) {
  const int image = LoadImageFile(bmp_.c_str(), 0);
  ASSERT_GE(image, 0);
  ASSERT_EQ(1u, g_queuedJobs.size());
  // Until its job has run the image reads as loading and cannot be drawn or read.
  EXPECT_EQ(1, HandleIsLoading(image));
  EXPECT_EQ(nullptr, GetImageRecord(image, 0));
  EXPECT_EQ(-1, DrawImage(0, 0, image, 1));
  // Settings changed after the request do not reach its job.
  CurrentImageCreateSettings().transparentColor = 0xFF00FF;

  EXPECT_EQ(std::vector<int>{0}, RunJobs());
  EXPECT_EQ(0, HandleIsLoading(image));
  const ImageRecord* record = GetImageRecord(image, 0);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(0u, record->origin->transparentColor);
  ASSERT_NE(nullptr, record->source);
  char full[kFullPathCapacity];
  ASSERT_EQ(0, ToFullPath(bmp_.c_str(), full, sizeof full, nullptr));
  EXPECT_STREQ(full, record->source->fileName);

  CurrentImageCreateSettings().transparentColor = 0;
  SetAsyncLoadOn(0);
  const int atOnce = LoadImageFile(bmp_.c_str(), 0);
  ASSERT_GE(atOnce, 0);
  EXPECT_EQ(1u, g_queuedJobs.size());  // no new job
  const std::vector<uint32_t> loaded = ReadPixels(image);
  ASSERT_EQ(static_cast<size_t>(kWidth * kHeight), loaded.size());
  EXPECT_EQ(ReadPixels(atOnce), loaded);
  EXPECT_EQ(0, DrawImage(0, 0, image, 1));
}

TEST_F(ImageAsyncLoadTest, AFailingJobEndsItsHandleAndLogsWhy) {
  const std::string missing = folder_ + "/missing.png";
  const std::string text = folder_ + "/notes.bmp";
  FILE* file = std::fopen(text.c_str(), "wb");
  ASSERT_NE(nullptr, file);
  std::fputs("not a picture at all", file);
  std::fclose(file);
  const int lost = LoadImageFile(missing.c_str(), 0);
  const int noPicture = LoadImageFile(text.c_str(), 0);
  ASSERT_GE(lost, 0);
  ASSERT_GE(noPicture, 0);
  EXPECT_EQ(2, LiveImages());

  EXPECT_EQ((std::vector<int>{-1, -1}), RunJobs());
  EXPECT_EQ(-1, HandleIsLoading(lost));
  EXPECT_EQ(-1, HandleIsLoading(noPicture));
  EXPECT_EQ(0, LiveImages());
  char full[kFullPathCapacity];
  ASSERT_EQ(0, ToFullPath(missing.c_str(), full, sizeof full, nullptr));
  EXPECT_TRUE(Logged(std::string("画像ファイル ") + full + " がありません"));
  // The file exists but no reader takes it: it went to the movie branch, which fails.
  ASSERT_EQ(0, ToFullPath(text.c_str(), full, sizeof full, nullptr));
  EXPECT_TRUE(Logged(std::string("右記のグラフィックファイルのロードに失敗しました：") + full + " "));
  EXPECT_FALSE(Logged(std::string("画像ファイル ") + full + " がありません"));
}

TEST_F(ImageAsyncLoadTest, DeletingALoadingImageCancelsItsJob) {
  const int image = LoadImageFile(bmp_.c_str(), 0);
  ASSERT_GE(image, 0);
  ASSERT_EQ(1u, g_queuedJobs.size());
  const int slot = g_queuedJobs[0]->slot;
  EXPECT_EQ(0, DeleteHandle(image));
  EXPECT_EQ(slot, g_cancelledSlot);
  EXPECT_EQ(nullptr, g_queuedJobs[0]);
  EXPECT_EQ(0, LiveImages());
  EXPECT_TRUE(RunJobs().empty());
}

TEST_F(ImageAsyncLoadTest, AFileImageInMemoryLoadsInAJobAndOneTooLargeForAJobAtOnce) {
  const std::vector<uint8_t> bytes = MakeBmp();
  const int image = LoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 0, 0);
  ASSERT_GE(image, 0);
  EXPECT_EQ(1, HandleIsLoading(image));
  EXPECT_EQ(std::vector<int>{0}, RunJobs());
  const ImageRecord* record = GetImageRecord(image, 0);
  ASSERT_NE(nullptr, record);
  ASSERT_NE(nullptr, record->source);
  ASSERT_EQ(static_cast<int>(bytes.size()), record->source->fileSize);
  EXPECT_EQ(0, std::memcmp(bytes.data(), record->source->fileData, bytes.size()));
  const std::vector<uint32_t> fromJob = ReadPixels(image);

  // Bytes beyond what one job field holds are loaded at once instead of being cut short.
  std::vector<uint8_t> padded = bytes;
  padded.resize(70000, 0);
  const int atOnce = LoadImageFromMemory(padded.data(), static_cast<int>(padded.size()), nullptr, 0, 0, 0);
  ASSERT_GE(atOnce, 0);
  EXPECT_EQ(0, HandleIsLoading(atOnce));
  EXPECT_TRUE(RunJobs().empty());
  ASSERT_EQ(static_cast<size_t>(kWidth * kHeight), fromJob.size());
  EXPECT_EQ(fromJob, ReadPixels(atOnce));
  // A loading image cannot be reloaded into.
  const int pending = LoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 0, 0);
  ASSERT_GE(pending, 0);
  EXPECT_EQ(-1, LoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 0, pending));
}

TEST_F(ImageAsyncLoadTest, APictureInMemoryLoadsAtOnceSinceItsPixelsAreTheCallers) {
  PixelImage picture = {};
  ASSERT_EQ(0, LoadPixelImage(bmp_.c_str(), nullptr, 0, 0, &picture, 0));
  const int image = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  ASSERT_GE(image, 0);
  EXPECT_TRUE(g_queuedJobs.empty());
  EXPECT_EQ(0, HandleIsLoading(image));
  SetAsyncLoadOn(0);
  EXPECT_EQ(ReadPixels(LoadImageFile(bmp_.c_str(), 0)), ReadPixels(image));
}

TEST_F(ImageAsyncLoadTest, AFailedCreationLeavesAnImageThatIsLoadingToItsJob) {
  // Deleting a loading image waits for its job; the job itself must not wait for itself.
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  const int loading = AllocateImageHandle();
  ASSERT_EQ(0, HandleBeginAsyncLoad(loading, 7));
  EXPECT_EQ(-1, CreateImageStorage(params, loading, 0, 4, 0, 0, 0, 0, -1, 1));
  EXPECT_EQ(1, HandleIsLoading(loading));
  ASSERT_EQ(0, HandleEndAsyncLoad(loading));
  EXPECT_EQ(0, DeleteHandle(loading));
  // Any other image is let go as before.
  const int plain = AllocateImageHandle();
  EXPECT_EQ(-1, CreateImageStorage(params, plain, 0, 4, 0, 0, 0, 0, -1, 0));
  EXPECT_EQ(-1, HandleIsLoading(plain));
  EXPECT_EQ(0, LiveImages());
}

TEST_F(ImageAsyncLoadTest, AnImageMadeWithSettingsByAJobEqualsOneMadeAtOnce) {
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  params.alpha = 1;
  params.colorBits = 16;
  const int atOnce = CreateImageWithSettings(params, 12, 7, 0, 0, 0);
  ASSERT_GE(atOnce, 0);
  EXPECT_TRUE(g_queuedJobs.empty());
  EXPECT_EQ(0, HandleIsLoading(atOnce));

  const int byJob = CreateImageWithSettings(params, 12, 7, 0, 1, 0);
  ASSERT_GE(byJob, 0);
  ASSERT_EQ(1u, g_queuedJobs.size());
  EXPECT_EQ(1, HandleIsLoading(byJob));
  EXPECT_EQ(nullptr, GetImageRecord(byJob, 0));
  // The job has its own copy of the settings.
  params.alpha = 0;
  params.colorBits = 32;
  EXPECT_EQ(std::vector<int>{0}, RunJobs());
  EXPECT_EQ(0, HandleIsLoading(byJob));

  const ImageRecord* made = GetImageRecord(atOnce, 0);
  const ImageRecord* queued = GetImageRecord(byJob, 0);
  ASSERT_NE(nullptr, made);
  ASSERT_NE(nullptr, queued);
  ASSERT_NE(nullptr, queued->origin);
  EXPECT_EQ(12, queued->width);
  EXPECT_EQ(7, queued->height);
  EXPECT_EQ(1, queued->origin->request.alpha);
  EXPECT_EQ(16, queued->origin->request.colorBits);
  EXPECT_EQ(made->origin->format, queued->origin->format);
  EXPECT_EQ(0, std::memcmp(&made->origin->request, &queued->origin->request, sizeof made->origin->request));
  EXPECT_EQ(ReadPixels(atOnce), ReadPixels(byJob));
  EXPECT_EQ(84u, ReadPixels(byJob).size());

  // Inside a loader there is no job to hand the work to: it is done at once.
  const int inLoader = CreateImageWithSettings(params, 4, 4, 0, 1, 1);
  ASSERT_GE(inLoader, 0);
  EXPECT_EQ(0, HandleIsLoading(inLoader));
  EXPECT_EQ(1u, g_queuedJobs.size());
}

TEST_F(ImageAsyncLoadTest, AFailingCreationEndsItsLoadAndTakesItsHandleAway) {
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  const int queued = CreateImageWithSettings(params, 0, 4, 0, 1, 0);
  ASSERT_GE(queued, 0);
  EXPECT_EQ(1, HandleIsLoading(queued));
  EXPECT_EQ(1, LiveImages());
  EXPECT_EQ(std::vector<int>{-1}, RunJobs());
  EXPECT_EQ(-1, HandleIsLoading(queued));
  EXPECT_EQ(0, LiveImages());
  EXPECT_TRUE(Logged("グラフィックの大きさが不正です 0 x 4"));

  EXPECT_EQ(-1, CreateImageWithSettings(params, 5, -1, 0, 0, 0));
  EXPECT_EQ(-1, CreateImageWithSettings(params, 5, -1, 0, 1, 1));
  EXPECT_EQ(0, LiveImages());
  EXPECT_TRUE(g_queuedJobs.size() == 1u);
}

// The window stood in for: inactive until the third pump of the wait activates it. Each
// pump notes how many images exist, to show that nothing was made while it waited.
struct FakeWindow {
  bool active = true;
  int pumps = 0;
  std::vector<int> imagesWhilePumping;
};
FakeWindow g_window;

void WaitOnFakeWindow() {
  while (!g_window.active) {
    ++g_window.pumps;
    g_window.imagesWhilePumping.push_back(GetHandleTypeRecord(kHandleTypeImage)->liveCount);
    if (g_window.pumps == 3) g_window.active = true;
  }
}

class ImageInactiveWaitTest : public ImageAsyncLoadTest {
 protected:
  void SetUp() override {
    ImageAsyncLoadTest::SetUp();
    g_window = FakeWindow();
    SetInactiveWait(WaitOnFakeWindow);
  }
  void TearDown() override {
    SetInactiveWait(nullptr);
    ImageAsyncLoadTest::TearDown();
  }
};

TEST_F(ImageInactiveWaitTest, LoadsAndCreationsWaitForTheWindowBeforeMakingTheirImage) {
  PixelImage picture = {};
  ASSERT_EQ(0, LoadPixelImage(bmp_.c_str(), nullptr, 0, 0, &picture, 0));
  const std::vector<uint8_t> bytes = MakeBmp();
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  struct Case {
    const char* what;
    std::function<int()> make;
  };
  const Case cases[] = {
      {"with settings at once", [&] { return CreateImageWithSettings(params, 8, 8, 0, 0, 0); }},
      {"with settings by a job", [&] { return CreateImageWithSettings(params, 8, 8, 0, 1, 0); }},
      {"blank", [&] { return CreateBlankImage(8, 8, 0); }},
      {"file", [&] { return LoadImageFile(bmp_.c_str(), 0); }},
      {"file image in memory",
       [&] { return LoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 0, 0); }},
      {"picture", [&] { return LoadImageFromPixelImage(&picture); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = LiveImages();
    g_window = FakeWindow();
    g_window.active = false;
    const int image = c.make();
    EXPECT_GE(image, 0);
    EXPECT_EQ(3, g_window.pumps);
    EXPECT_EQ(std::vector<int>(3, before), g_window.imagesWhilePumping);
    EXPECT_EQ(before + 1, LiveImages());
  }
  ReleasePixelImage(&picture);
}

TEST_F(ImageInactiveWaitTest, ACreationInsideALoaderDoesNotWaitForTheWindow) {
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  g_window.active = false;
  const int image = CreateImageWithSettings(params, 8, 8, 0, 1, 1);
  ASSERT_GE(image, 0);
  EXPECT_EQ(0, g_window.pumps);
  EXPECT_FALSE(g_window.active);
  EXPECT_NE(nullptr, GetImageRecord(image, 0));
  // A loading job fills its image without waiting either.
  g_window.active = true;
  const int queued = LoadImageFile(bmp_.c_str(), 0);
  ASSERT_GE(queued, 0);
  g_window.active = false;
  EXPECT_EQ(std::vector<int>{0}, RunJobs());
  EXPECT_EQ(0, g_window.pumps);
  EXPECT_NE(nullptr, GetImageRecord(queued, 0));
}

}  // namespace
