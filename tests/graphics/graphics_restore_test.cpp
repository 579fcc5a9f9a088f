#include "engine/graphics/graphics_restore.h"
#include "engine/graphics/render_screen_selection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/files/full_path.h"
#include "engine/core/files/stream_functions.h"
#include "engine/graphics/device/present_calls.h"
#include "engine/graphics/device/restore_calls.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/render_target_slots.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_reload.h"
#include "engine/graphics/images/image_source.h"
#include "engine/graphics/images/image_sub.h"
#include "engine/graphics/scene3d/camera.h"
#include "engine/graphics/shaders/shader_buffers.h"
#include "engine/media/font/font.h"
#include "tests/graphics/graphics_start_fixture.h"
#include "tests/graphics/image_test_support.h"
#include "tests/media/fake_font_platform.h"
#include "tests/media/image_fixtures.h"

namespace {

using graphics_test::GraphicsStartFixture;
using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::ReadImage;

// Opens through the file-function table, by the name asked for.
std::map<std::string, int> g_opens;
StreamFunctions g_counting;

// The library keeps full paths in its Windows form; on Linux the test maps those of its
// own files back to where they are.
std::map<std::string, std::string> g_fullToReal;

FileValue CountingOpen(const char* path, int cacheFlag, int blockFlag, int asyncFlag) {
  ++g_opens[path];
  const auto real = g_fullToReal.find(path);
  const char* opened = real != g_fullToReal.end() ? real->second.c_str() : path;
  return GetArchiveStreamFunctions()->open(opened, cacheFlag, blockFlag, asyncFlag);
}

// What the rebuild asks of the system, recorded: queued loading jobs run down one a serve.
struct FakeSystem {
  int jobs = 0;
  int serves = 0;
  int inputRestarts = 0;
  size_t callsAtInputRestart = 0;
};
FakeSystem* g_system = nullptr;
graphics_test::Direct3DRecorder* g_recorder = nullptr;

const RestoreCalls kFakeRestoreCalls = {
    []() { return g_system->jobs; },
    []() {
      ++g_system->serves;
      if (g_system->jobs > 0) --g_system->jobs;
    },
    []() {
      ++g_system->inputRestarts;
      g_system->callsAtInputRestart = g_recorder->calls.size();
    },
};

// A window that is always there and active, and has no timer and no layers.
const PresentCalls kWindow = {
    [](double* h, double* v) { *h = *v = 1.0; },
    []() { return 0; },
    []() { return 1; },
    []() { return 0; },
    [](const ScreenBitmap*, const BitmapCopy*) { return 0; },
    [](void (*)()) {},
    []() {},
    []() { return 0; },
    [](const PixelImage*) { return -1; },
};

uint32_t Colour(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(40 + 9 * x) << 16 | static_cast<uint32_t>(30 + 11 * y) << 8 |
         static_cast<uint32_t>(200 - 7 * x - 3 * y);
}

// A 24-bit BMP file of the colours above.
std::vector<uint8_t> Bmp24(int width, int height, uint32_t (*colour)(int, int)) {
  return fixtures::MakeBmp(width, height, 24, 0, {}, fixtures::BmpRows(width, height, 24, false, [&](int x, int y) {
                             return colour(x, y) & 0xFFFFFFu;
                           }));
}

class GraphicsRestoreTest : public GraphicsStartFixture {
 protected:
  void SetUp() override {
    GraphicsStartFixture::SetUp();
    g_system = &system_;
    g_recorder = &recorder_;
    SetRestoreCalls(&kFakeRestoreCalls);
    SetPresentCalls(&kWindow);
    folder_ = std::filesystem::temp_directory_path() /
              ("zv_restore_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder_);
    g_opens.clear();
    g_fullToReal.clear();
    g_counting = *GetArchiveStreamFunctions();
    g_counting.open = CountingOpen;
    SetStreamFunctions(&g_counting);
  }
  void TearDown() override {
    GraphicsStartFixture::TearDown();
    SetStreamFunctions(nullptr);
    SetRestoreCalls(nullptr);
    SetPresentCalls(nullptr);
    g_system = nullptr;
    g_recorder = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A 24-bit BMP of the picture in the test folder; its path.
  std::string WriteBmp(const std::string& name, int width, int height) {
    const std::vector<uint8_t> bytes = Bmp24(width, height, Colour);
    const std::string path = (folder_ / name).string();
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(nullptr, file);
    if (file == nullptr) return path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    char full[kFullPathCapacity];
    if (ToFullPath(path.c_str(), full, sizeof full, nullptr) == 0) g_fullToReal[full] = path;
    return path;
  }
  int OpensOf(const std::string& path) { return g_opens.count(path) != 0 ? g_opens[path] : 0; }
  int AllOpens() {
    int n = 0;
    for (const auto& entry : g_opens) n += entry.second;
    return n;
  }

  FakeSystem system_;
  std::filesystem::path folder_;
};

// The software path keeps MEMIMGs that a test can spoil and read back, so the refill
// itself is checked there; the rebuild around it is checked on the recorded device.
class ReloadTest : public GraphicsRestoreTest {
 protected:
  void SetUp() override {
    GraphicsRestoreTest::SetUp();
    StoreScreenMode(64, 48, 32, 0);
    EnableHardwareRendering(0);
    Start();
  }
  // Black over every pixel of the image (its origin's MEMIMG, through its view).
  static void Spoil(int image) {
    ImageRecord* record = GetImageRecord(image, 0);
    ASSERT_NE(nullptr, record);
    FillMemImageRaw(&record->softwareView, nullptr, 0);
  }
};

TEST_F(ReloadTest, EveryKindOfSourceComesBackAndImagesCutFromOneFileCostOneOpen) {
  const std::string bmp = WriteBmp("sheet.bmp", 12, 8);
  const int sheet = LoadImageFile(bmp.c_str(), 0);
  ASSERT_GE(sheet, 0);
  const int left = CreateSubImage(0, 0, 6, 8, sheet);
  const int right = CreateSubImage(6, 2, 6, 5, sheet);
  ASSERT_GE(left, 0);
  ASSERT_GE(right, 0);
  // A second file image: the same bytes from memory, twice from one buffer.
  const std::vector<uint8_t> bytes = Bmp24(5, 4, Colour);
  const int memory = LoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 0, 0);
  ASSERT_GE(memory, 0);
  const int memoryPart = CreateSubImage(1, 1, 3, 2, memory);
  ASSERT_GE(memoryPart, 0);
  PixelImage picture = MakePicture(
      7, 3, [](int x, int y) { return Colour(x + 3, y + 5); }, false);
  const int pixels = LoadImageFromPixelImage(&picture);
  ASSERT_GE(pixels, 0);
  ReleasePixelImage(&picture);

  const int images[] = {sheet, left, right, memory, memoryPart, pixels};
  std::vector<Pixels> before;
  for (int image : images) before.push_back(ReadImage(image));
  Spoil(sheet);
  Spoil(memory);
  Spoil(pixels);
  ASSERT_NE(before[0].argb, ReadImage(sheet).argb);

  char full[kFullPathCapacity];
  ASSERT_EQ(0, ToFullPath(bmp.c_str(), full, sizeof full, nullptr));
  g_opens.clear();
  ASSERT_EQ(0, ReloadAllImages());
  for (size_t i = 0; i < before.size(); ++i) {
    const Pixels after = ReadImage(images[i]);
    EXPECT_EQ(before[i].width, after.width) << i;
    EXPECT_EQ(before[i].argb, after.argb) << "image " << i;
  }
  // The sheet and both cuts: one open of the file (beside one look for its alpha file);
  // memory and pixels: no file at all.
  EXPECT_EQ(1, OpensOf(full));
  EXPECT_EQ(2, AllOpens());
  ExpectLinesInOrder({"グラフィックを復帰します", "グラフィックの復帰が完了しました"});
}

TEST_F(ReloadTest, ASourceThatCannotBeReadIsLoggedAndItsImagesKeepTheirHandles) {
  const std::string bmp = WriteBmp("gone.bmp", 4, 4);
  const int image = LoadImageFile(bmp.c_str(), 0);
  ASSERT_GE(image, 0);
  const int cut = CreateSubImage(1, 1, 2, 2, image);
  const std::string kept = WriteBmp("kept.bmp", 3, 3);
  const int other = LoadImageFile(kept.c_str(), 0);
  ASSERT_GE(other, 0);
  const Pixels otherBefore = ReadImage(other);
  Spoil(other);
  std::filesystem::remove(bmp);
  char full[kFullPathCapacity];
  ASSERT_EQ(0, ToFullPath(bmp.c_str(), full, sizeof full, nullptr));
  g_opens.clear();
  ASSERT_EQ(0, ReloadAllImages());
  // Tried once for both images, logged once; the image after it is still refilled.
  EXPECT_EQ(1, OpensOf(full));
  int failures = 0;
  for (const std::string& line : Lines())
    failures += line == std::string("ファイル:") + full + " がロードできませんでした";
  EXPECT_EQ(1, failures);
  EXPECT_EQ(1, IsValidImage(image));
  EXPECT_EQ(1, IsValidImage(cut));
  EXPECT_EQ(otherBefore.argb, ReadImage(other).argb);
}

TEST_F(ReloadTest, ARestoreOnTheSoftwarePathStartsAgainAndLeavesTheImagesAlone) {
  const int image = LoadImageFile(WriteBmp("soft.bmp", 4, 4).c_str(), 0);
  ASSERT_GE(image, 0);
  const Pixels before = ReadImage(image);
  EXPECT_EQ(0, RestoreGraphics());
  EXPECT_EQ(0, IsDeviceRetryPending());
  EXPECT_EQ(1, IsSoftwareRendering());
  EXPECT_EQ(1, system_.inputRestarts);
  EXPECT_FALSE(Logged("グラフィックを復帰します"));  // the MEMIMGs were never lost
  EXPECT_EQ(before.argb, ReadImage(image).argb);
}

TEST_F(ReloadTest, LoadingFromMemoryIntoAnImageNeedsItsSizeAndChangesNothingOtherwise) {
  const std::vector<uint8_t> small = Bmp24(5, 4, Colour);
  const std::vector<uint8_t> large = Bmp24(6, 4, Colour);
  const int image = LoadImageFromMemory(small.data(), static_cast<int>(small.size()), nullptr, 0, 0, 0);
  ASSERT_GE(image, 0);
  const Pixels before = ReadImage(image);
  const ImageSource* source = GetImageRecord(image, 0)->source;
  EXPECT_EQ(-1, LoadImageFromMemory(large.data(), static_cast<int>(large.size()), nullptr, 0, 0, image));
  EXPECT_EQ(source, GetImageRecord(image, 0)->source);
  EXPECT_EQ(-1, LoadImageFromMemory(small.data(), static_cast<int>(small.size()), nullptr, 0, 0, -1));
  const char junk[] = "no picture";
  EXPECT_EQ(-1, LoadImageFromMemory(junk, sizeof junk, nullptr, 0, 0, 0));
  Spoil(image);
  EXPECT_EQ(0, LoadImageFromMemory(small.data(), static_cast<int>(small.size()), nullptr, 0, 0, image));
  EXPECT_EQ(before.argb, ReadImage(image).argb);
  // The kept copy is the image's own, not the caller's buffer.
  ASSERT_NE(nullptr, GetImageRecord(image, 0)->source);
  EXPECT_NE(static_cast<const void*>(small.data()), GetImageRecord(image, 0)->source->fileData);
}

// The device's own start clears and presents too; these are the render screen's clear
// (colour and depth) and the present into the window.
const char kScreenClear[] = "clear(0,null,3,";
const char kWindowPresent[] = "present({";

// The whole rebuild on the recorded device.
class RebuildTest : public GraphicsRestoreTest {
 protected:
  void SetUp() override {
    GraphicsRestoreTest::SetUp();
    fake_font::Reset();
    SetCharSet(kCharSetShiftJis);
    Start();
    ASSERT_EQ(1, IsHardwarePath());
  }
  void TearDown() override {
    GraphicsRestoreTest::TearDown();
    fake_font::Reset();
    SetFontPlatform(nullptr);
  }
  int Index(const std::string& prefix, int from = 0) const {
    for (size_t i = static_cast<size_t>(from); i < recorder_.calls.size(); ++i) {
      if (recorder_.calls[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(RebuildTest, TheRebuildRunsInItsOrderAndEverythingComesBackUnderItsHandle) {
  PixelImage picture = MakePicture(16, 8, Colour, false);
  const int image = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  ASSERT_GE(image, 0);
  const int target = CreateBlankImage(32, 32, 0);
  ASSERT_GE(target, 0);
  const int font = CreateFontToHandle(nullptr, 20, -1, -1, -1, -1, 0, -1);
  ASSERT_GE(font, 0);
  const int defaultFont = QueryDefaultFont();
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  ASSERT_EQ(0, SetClipRect(10, 20, 300, 200));
  SetCameraLookAt(Vector3{5, 6, -70}, Vector3{5, 6, 0}, Vector3{0, 1, 0});
  Matrix4 world;
  LoadIdentityMatrix(&world);
  world.m[3][0] = 12.0f;
  SetWorldMatrix(&world);
  const DrawSettings settingsBefore = Graphics().draw;
  system_.jobs = 2;

  recorder_.Clear();
  ASSERT_EQ(0, RestoreGraphics());
  EXPECT_EQ(0, IsDeviceRetryPending());
  ASSERT_EQ(1, IsHardwarePath());

  // Loading drained before anything was released; the input restarted between the end
  // and the new device.
  EXPECT_EQ(2, system_.serves);
  EXPECT_EQ(1, system_.inputRestarts);
  const int firstRelease = Index("release(");
  const int newDevice = Index("createDevice(");
  ASSERT_GE(firstRelease, 0);
  ASSERT_GT(newDevice, firstRelease);
  EXPECT_LT(system_.callsAtInputRestart, static_cast<size_t>(newDevice));
  EXPECT_GT(system_.callsAtInputRestart, static_cast<size_t>(Index("freeLibrary(")));
  // Textures made again, the screen cleared and shown twice, then the pixels written.
  const int texture = Index("createTexture(", newDevice);
  const int firstClear = Index(kScreenClear, newDevice);
  const int secondPresent = Index(kWindowPresent, Index(kWindowPresent, firstClear) + 1);
  const int write = Index("textureLockRect(", secondPresent);
  ASSERT_GE(texture, 0);
  ASSERT_GT(firstClear, texture);
  ASSERT_GT(secondPresent, firstClear);
  EXPECT_GT(Index(kScreenClear, firstClear + 1), firstClear);
  EXPECT_GT(write, secondPresent);
  ExpectLinesInOrder({"グラフィックを復帰します", "グラフィックの復帰が完了しました"});

  // Every handle is the same value and live; nothing of the old device is left.
  EXPECT_EQ(1, IsValidImage(image));
  EXPECT_EQ(1, IsValidImage(target));
  EXPECT_EQ(1, IsFontHandleValid(font));
  EXPECT_EQ(defaultFont, QueryDefaultFont());
  EXPECT_EQ(20, QueryFontSize(font));
  EXPECT_EQ(kScreenBack, GetRenderScreen());
  const ImageRecord* record = GetImageRecord(image, 0);
  ASSERT_GT(record->origin->tileCount, 0);
  EXPECT_NE(nullptr, record->origin->tiles[0].texture);
  // The draw area, the transforms and the camera as they were.
  EXPECT_EQ(0, std::memcmp(settingsBefore.drawArea, Graphics().draw.drawArea, sizeof Graphics().draw.drawArea));
  EXPECT_EQ(0, std::memcmp(&settingsBefore.world, &Graphics().draw.world, sizeof(Matrix4)));
  EXPECT_EQ(0, std::memcmp(&settingsBefore.view, &Graphics().draw.view, sizeof(Matrix4)));
  EXPECT_EQ(0, std::memcmp(&settingsBefore.projection, &Graphics().draw.projection, sizeof(Matrix4)));
  EXPECT_EQ(0, std::memcmp(&settingsBefore.viewport, &Graphics().draw.viewport, sizeof(Matrix4)));
  EXPECT_EQ(0, std::memcmp(&settingsBefore.camera.eye, &Graphics().draw.camera.eye, sizeof(Vector3)));
  EXPECT_EQ(0, std::memcmp(&settingsBefore.camera.target, &Graphics().draw.camera.target, sizeof(Vector3)));
  EXPECT_EQ(12.0f, recorder_.transforms[kTsWorld][12]);
  // Drawing goes on, into the render-target image too.
  EXPECT_EQ(0, SetRenderScreen(target));
  EXPECT_EQ(0, SetRenderScreen(kScreenBack));
  recorder_.Clear();
  EXPECT_EQ(0, DrawImage(0, 0, image, 1));
  FlushVertexBatch(0);
  EXPECT_EQ(1, recorder_.CountPrefix("drawPrimitiveUP("));
}

// Buffer locks hand out memory of the test's, one block per buffer, so that what was
// written into a buffer can be read back.
std::map<void*, std::vector<uint8_t>> g_bufferBytes;
Direct3DCalls g_bufferRecorded;
Direct3DCalls g_bufferCalls;

class BufferRebuildTest : public RebuildTest {
 protected:
  void SetUp() override {
    RebuildTest::SetUp();
    g_bufferBytes.clear();
    g_bufferRecorded = *GetDirect3DCalls();
    g_bufferCalls = g_bufferRecorded;
    g_bufferCalls.bufferLock = [](void* buffer, int index, uint32_t offset, uint32_t size, void** data,
                                  uint32_t flags) {
      const int32_t result = g_bufferRecorded.bufferLock(buffer, index, offset, size, data, flags);
      std::vector<uint8_t>& bytes = g_bufferBytes[buffer];
      if (bytes.size() < offset + size) bytes.resize(offset + size, 0xEE);
      *data = result < 0 ? nullptr : bytes.data() + offset;
      return result;
    };
    SetDirect3DCalls(&g_bufferCalls);
  }
  // A buffer handle of count elements of size bytes: its copy holds 1, 2, 3, ..., and a
  // device buffer when withBuffer is set.
  int MakeBuffer(int type, int size, int count, bool withBuffer) {
    const int handle = HandleAdd(type, -1);
    BufferRecord* record = Record(handle);
    if (record == nullptr) return -1;
    record->elementSize = size;
    record->elementCount = count;
    record->data = static_cast<uint8_t*>(MemAllocZero(static_cast<size_t>(size * count), "test", __LINE__));
    for (int i = 0; i < size * count; ++i) record->data[i] = static_cast<uint8_t>(i + 1);
    if (withBuffer) record->buffer = recorder_.NewObject(type == kHandleTypeVertexBuffer ? "vertices" : "indices");
    return handle;
  }
  static BufferRecord* Record(int handle) { return reinterpret_cast<BufferRecord*>(HandleLookup(handle)); }
  static std::vector<uint8_t> Copy(int handle) {
    const BufferRecord* record = Record(handle);
    return std::vector<uint8_t>(record->data, record->data + record->elementSize * record->elementCount);
  }
};

TEST_F(BufferRebuildTest, BuffersGoWithTheDeviceAndComeBackFilledUnderTheirHandles) {
  const int vertices = MakeBuffer(kHandleTypeVertexBuffer, 12, 3, true);
  const int indices16 = MakeBuffer(kHandleTypeIndexBuffer, 2, 5, true);
  const int indices32 = MakeBuffer(kHandleTypeIndexBuffer, 4, 2, true);
  const int copyOnly = MakeBuffer(kHandleTypeVertexBuffer, 4, 4, false);
  ASSERT_GE(copyOnly, 0);
  void* oldVertices = Record(vertices)->buffer;
  void* oldIndices = Record(indices16)->buffer;

  recorder_.Clear();
  ASSERT_EQ(0, RestoreGraphics());
  // The old buffers were released before the old device.
  EXPECT_EQ(0, recorder_.objects[oldVertices].references);
  EXPECT_EQ(0, recorder_.objects[oldIndices].references);
  const int newDevice = Index("createDevice(");
  ASSERT_GE(newDevice, 0);
  EXPECT_EQ(1, recorder_.Count("createVertexBuffer(36,8,0,1,&)"));
  EXPECT_EQ(1, recorder_.Count("createIndexBuffer(10,8,101,1,&)"));
  EXPECT_EQ(1, recorder_.Count("createIndexBuffer(8,8,102,1,&)"));
  EXPECT_GT(Index("createVertexBuffer(", newDevice), newDevice);
  // A handle that had no device buffer gets none.
  EXPECT_EQ(1, recorder_.CountPrefix("createVertexBuffer("));
  EXPECT_EQ(nullptr, Record(copyOnly)->buffer);

  // The same handles, each with a new buffer holding what its copy holds.
  for (int handle : {vertices, indices16, indices32}) {
    const BufferRecord* record = Record(handle);
    ASSERT_NE(nullptr, record) << handle;
    ASSERT_NE(nullptr, record->buffer) << handle;
    EXPECT_EQ(1, recorder_.objects[record->buffer].references) << handle;
    EXPECT_EQ(Copy(handle), g_bufferBytes[record->buffer]) << handle;
  }
  // New data reaches the new buffer.
  const uint8_t data[12] = {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101};
  ASSERT_EQ(0, SetVertexBufferData(1, data, 1, vertices));
  EXPECT_EQ(0, std::memcmp(data, g_bufferBytes[Record(vertices)->buffer].data() + 12, sizeof data));
}

TEST_F(BufferRebuildTest, ABufferThatCannotBeMadeAgainIsLoggedKeepsItsCopyAndIsTriedAtTheNextRebuild) {
  const int indices = MakeBuffer(kHandleTypeIndexBuffer, 2, 4, true);
  const std::vector<uint8_t> copy = Copy(indices);
  recorder_.scripted["createIndexBuffer"] = {kD3DErrInvalidCall};
  ASSERT_EQ(0, RestoreGraphics());
  EXPECT_TRUE(Logged("インデックスバッファの作成に失敗しました"));
  ASSERT_NE(nullptr, Record(indices));
  EXPECT_EQ(nullptr, Record(indices)->buffer);
  EXPECT_EQ(copy, Copy(indices));
  // Data still goes to the copy meanwhile.
  const uint8_t data[2] = {7, 8};
  ASSERT_EQ(0, SetIndexBufferData(0, data, 1, indices));

  ASSERT_EQ(0, RestoreGraphics());
  ASSERT_NE(nullptr, Record(indices)->buffer);
  EXPECT_EQ(Copy(indices), g_bufferBytes[Record(indices)->buffer]);
  EXPECT_EQ(7, g_bufferBytes[Record(indices)->buffer][0]);
}

TEST_F(RebuildTest, WithNoImageAndNoFontTheSwapChainIsStillClearedAndShownTwice) {
  TerminateFontManager();
  ASSERT_EQ(0, GetHandleTypeRecord(kHandleTypeImage)->liveCount);
  recorder_.Clear();
  ASSERT_EQ(0, RestoreGraphics());
  EXPECT_EQ(2, recorder_.CountPrefix(kScreenClear));
  EXPECT_EQ(2, recorder_.CountPrefix(kWindowPresent));
}

TEST_F(RebuildTest, ARestoreThatLandsOnTheSoftwarePathIsTriedOnceMoreAndThenEndsClearly) {
  PixelImage picture = MakePicture(8, 8, Colour, false);
  const int image = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  ASSERT_GE(image, 0);
  // No device can be made now.
  for (int i = 0; i < 8; ++i) recorder_.scripted["createDevice"].push_back(kD3DErrNotAvailable);
  EXPECT_EQ(0, RestoreGraphics());
  EXPECT_EQ(0, IsHardwarePath());
  EXPECT_EQ(1, IsDeviceRetryPending());
  EXPECT_TRUE(Logged("グラフィックデバイスを作り直せませんでした。次にウィンドウが有効になったときにもう一度試みます"));
  EXPECT_TRUE(display_.aborts.empty());
  // Meanwhile drawing refuses quietly and presenting shows nothing.
  EXPECT_EQ(1, IsValidImage(image));
  DrawImage(0, 0, image, 1);
  EXPECT_EQ(0, PresentScreen());

  // The device comes back at the retry: the image has its texture and pixels again.
  recorder_.scripted["createDevice"].clear();
  recorder_.Clear();
  EXPECT_EQ(0, RestoreGraphics());
  EXPECT_EQ(1, IsHardwarePath());
  EXPECT_EQ(0, IsDeviceRetryPending());
  EXPECT_NE(nullptr, GetImageRecord(image, 0)->origin->tiles[0].texture);
  EXPECT_GE(recorder_.CountPrefix("textureLockRect("), 1);

  // Lost for good: one retry, then the library ends with a clear message.
  for (int i = 0; i < 16; ++i) recorder_.scripted["createDevice"].push_back(kD3DErrNotAvailable);
  EXPECT_EQ(0, RestoreGraphics());
  EXPECT_EQ(1, IsDeviceRetryPending());
  EXPECT_EQ(-1, RestoreGraphics());
  EXPECT_EQ(0, IsDeviceRetryPending());
  ASSERT_EQ(1u, display_.aborts.size());
  EXPECT_EQ("グラフィックデバイスを作り直せませんでした。画面を表示できないため終了します", display_.aborts[0]);
}

TEST_F(RebuildTest, APresentThatFindsTheDeviceLostRebuildsAndShowsTheFrame) {
  PixelImage picture = MakePicture(8, 8, Colour, false);
  const int image = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  recorder_.scripted["present"].push_back(kD3DErrDeviceLost);
  EXPECT_EQ(0, PresentScreen());
  recorder_.scripted["testCooperativeLevel"].push_back(kD3DErrDeviceNotReset);
  recorder_.Clear();
  EXPECT_EQ(0, PresentScreen());
  EXPECT_EQ(0, IsScreenFlipInProgress());  // the inner presents left the outer one running, then it ended
  EXPECT_EQ(1, recorder_.CountPrefix("createDevice("));
  // Two presents of the cleared chain, then the frame.
  EXPECT_EQ(3, recorder_.CountPrefix(kWindowPresent));
  EXPECT_TRUE(Logged("グラフィックの復帰が完了しました"));
  EXPECT_EQ(1, IsValidImage(image));
}

TEST_F(RebuildTest, FurtherRenderTargetsAreBoundByImageAndBoundAgainAfterTheRebuild) {
  SetShadersUsable(1);
  const int target = CreateBlankImage(64, 64, 0);
  PixelImage picture = MakePicture(8, 8, Colour, false);
  const int plain = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  ASSERT_GE(target, 0);
  recorder_.Clear();
  EXPECT_EQ(0, SetRenderScreenAt(1, target));
  EXPECT_EQ(target, GetRenderScreenAt(1));
  EXPECT_EQ(1, recorder_.CountPrefix("setRenderTarget(1,"));
  EXPECT_EQ(0, SetRenderScreenAt(1, target));  // no change, no call
  EXPECT_EQ(1, recorder_.CountPrefix("setRenderTarget(1,"));
  EXPECT_EQ(-1, SetRenderScreenAt(2, plain));  // not drawable
  EXPECT_EQ(0, GetRenderScreenAt(2));
  EXPECT_EQ(-1, SetRenderScreenAt(Graphics().capabilities.renderTargetCount, target));
  EXPECT_EQ(-1, SetRenderScreenAt(-1, target));

  const int screen = GetRenderScreen();
  recorder_.Clear();
  ASSERT_EQ(0, RestoreGraphics());
  SetShadersUsable(1);
  // The rebuild gave slot 1 the image's new surface.
  EXPECT_EQ(target, GetRenderScreenAt(1));
  EXPECT_EQ(screen, GetRenderScreenAt(0));
  const std::string bound = recorder_.calls[static_cast<size_t>(Index("setRenderTarget(1,"))];
  EXPECT_NE("setRenderTarget(1,null)", bound);

  // Any value that is no image unbinds.
  recorder_.Clear();
  EXPECT_EQ(0, SetRenderScreenAt(1, kScreenBack));
  EXPECT_EQ(0, GetRenderScreenAt(1));
  EXPECT_EQ(std::vector<std::string>{"setRenderTarget(1,null)"}, [&] {
    std::vector<std::string> found;
    for (const std::string& call : recorder_.calls) {
      if (call.compare(0, 18, "setRenderTarget(1,") == 0) found.push_back(call);
    }
    return found;
  }());
}

}  // namespace
