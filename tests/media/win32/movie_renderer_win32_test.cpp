// D_CMovieRenderer as a DirectShow filter, fed samples directly: the media types it
// takes and the results it refuses others with, a frame taken once and again after a
// device loss, and a sample shorter than the connected frame dropped with one log line
// instead of read past.
#include "engine/media/movie/win32/movie_renderer.h"

#include <amvideo.h>
#include <gtest/gtest.h>
#include <uuids.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/system_dlls.h"
#include "engine/media/dshow/win32/dshow_media_sample.h"
#include "tests/core/core_test_support.h"

namespace {

// Not among the platform headers' subtypes.
const GUID kSubtypeNv11 = {0x3131564E, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

class KeptSamples : public D_CSampleOwner {
 public:
  void SampleReleased(D_CMediaSample*) override {}
};

// A video type of the subtype with a VIDEOINFOHEADER of the size.
struct VideoMediaType {
  VideoMediaType(const GUID& subtype, LONG width, LONG height) {
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = width;
    header.bmiHeader.biHeight = height;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = sizeof header;
    type.pbFormat = reinterpret_cast<BYTE*>(&header);
  }
  VIDEOINFOHEADER header = {};
  AM_MEDIA_TYPE type = {};
};

class MovieRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSystemDlls();
    SetLogFolder(dir_.path().c_str());
    LogInit();
    liveBlocks_ = MemGetLiveBlockCount();
    HRESULT hr = E_FAIL;
    renderer_ = CreateMovieRenderer(nullptr, &hr);
    ASSERT_EQ(S_OK, hr);
    renderer_->AddRef();
  }
  void TearDown() override {
    if (renderer_ != nullptr) {
      EXPECT_EQ(0u, renderer_->Release());
    }
    // The frame buffer and the conversion image went with it.
    EXPECT_EQ(liveBlocks_, MemGetLiveBlockCount());
    SetLogFolder("");
    FreeSystemDlls();
  }
  // Hands the renderer a sample of the bytes, `length` of them said to be data.
  HRESULT Render(std::vector<uint8_t> bytes, long length) {
    D_CMediaSample sample(&owner_, bytes.data(), static_cast<long>(bytes.size()));
    sample.Hand();
    sample.SetActualDataLength(length);
    return renderer_->DoRenderSample(&sample);
  }
  HRESULT Check(const GUID& subtype, LONG width, LONG height) {
    VideoMediaType video(subtype, width, height);
    return renderer_->CheckMediaType(&video.type);
  }
  HRESULT Set(const GUID& subtype, LONG width, LONG height) {
    VideoMediaType video(subtype, width, height);
    return renderer_->SetMediaType(&video.type);
  }
  std::string Log() const { return core_test::ReadFileBytes(dir_.file("Log.txt")); }

  core_test::TempDir dir_;
  KeptSamples owner_;
  D_CMovieRenderer* renderer_ = nullptr;
  int liveBlocks_ = 0;
};

TEST_F(MovieRendererTest, TakesTheEightSubtypesAndRefusesOtherTypesWithTheirResults) {
  const GUID taken[] = {MEDIASUBTYPE_RGB24, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_YV12, MEDIASUBTYPE_NV12,
                        MEDIASUBTYPE_YUY2,  MEDIASUBTYPE_UYVY,  MEDIASUBTYPE_YVYU, kSubtypeNv11};
  for (const GUID& subtype : taken) EXPECT_EQ(S_OK, Check(subtype, 8, 6));
  EXPECT_EQ(E_POINTER, renderer_->CheckMediaType(nullptr));
  EXPECT_EQ(E_FAIL, Check(MEDIASUBTYPE_RGB565, 8, 6));
  VideoMediaType audio(MEDIASUBTYPE_RGB32, 8, 6);
  audio.type.majortype = MEDIATYPE_Audio;
  EXPECT_EQ(E_FAIL, renderer_->CheckMediaType(&audio.type));
  VideoMediaType wave(MEDIASUBTYPE_RGB32, 8, 6);
  wave.type.formattype = FORMAT_WaveFormatEx;
  EXPECT_EQ(E_INVALIDARG, renderer_->CheckMediaType(&wave.type));
  // A format block too short for its header is not read.
  VideoMediaType cut(MEDIASUBTYPE_RGB32, 8, 6);
  cut.type.cbFormat = sizeof(VIDEOINFOHEADER) - 1;
  EXPECT_EQ(E_INVALIDARG, renderer_->CheckMediaType(&cut.type));
  // Nor is a frame it could not hold.
  EXPECT_EQ(E_FAIL, Check(MEDIASUBTYPE_RGB32, 0, 6));
  EXPECT_EQ(E_FAIL, Check(MEDIASUBTYPE_RGB32, 100000, 6));
}

TEST_F(MovieRendererTest, AFrameIsTakenOnceAndAgainOnlyWhenAsked) {
  ASSERT_EQ(S_OK, Set(MEDIASUBTYPE_RGB32, 2, 2));
  const MovieFrameLayout layout = renderer_->GetFrameLayout();
  ASSERT_EQ(16, layout.frameBytes);
  std::vector<uint8_t> frame(16, 0xEE);
  EXPECT_EQ(0, renderer_->TakeFrame(frame.data(), 16, 1));  // nothing drawn yet
  // Bottom-up: the sample's second row is the frame's first.
  std::vector<uint8_t> rows(16);
  for (int i = 0; i < 16; ++i) rows[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(S_OK, Render(rows, 16));
  ASSERT_EQ(1, renderer_->TakeFrame(frame.data(), 16, 0));
  EXPECT_EQ(std::vector<uint8_t>({8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7}), frame);
  EXPECT_EQ(0, renderer_->TakeFrame(frame.data(), 16, 0));
  frame.assign(16, 0);
  EXPECT_EQ(1, renderer_->TakeFrame(frame.data(), 16, 1));
  EXPECT_EQ(8, frame[0]);
  EXPECT_EQ(0, renderer_->TakeFrame(frame.data(), 15, 1));  // not the frame's size
  EXPECT_EQ(1, renderer_->GetRenderedFrameCount());
}

TEST_F(MovieRendererTest, ASampleShorterThanTheFrameIsDroppedAndToldOnce) {
  ASSERT_EQ(S_OK, Set(MEDIASUBTYPE_YUY2, 4, 2));
  ASSERT_EQ(16, renderer_->GetFrameLayout().sampleBytes);
  // Studio-range grey: Y 126 is 128 in RGB.
  const std::vector<uint8_t> grey = {126, 128, 126, 128, 126, 128, 126, 128, 126, 128, 126, 128, 126, 128, 126, 128};
  ASSERT_EQ(S_OK, Render(grey, 16));
  std::vector<uint8_t> frame(32, 0);
  ASSERT_EQ(1, renderer_->TakeFrame(frame.data(), 32, 0));
  EXPECT_EQ(128, frame[0]);
  // A sample whose data stops a byte short, twice: the shown frame stays, one log line.
  ASSERT_EQ(S_OK, Render(std::vector<uint8_t>(16, 255), 15));
  ASSERT_EQ(S_OK, Render(std::vector<uint8_t>(15, 255), 15));
  EXPECT_EQ(0, renderer_->TakeFrame(frame.data(), 32, 0));
  ASSERT_EQ(1, renderer_->TakeFrame(frame.data(), 32, 1));
  EXPECT_EQ(128, frame[0]);
  EXPECT_EQ(1, renderer_->GetRenderedFrameCount());
  EXPECT_EQ(2, renderer_->GetShortSampleCount());
  const std::string log = Log();
  const std::string line = "ムービーのサンプルが１フレームに足りないため表示しませんでした( 15 / 16 バイト )";
  ASSERT_NE(std::string::npos, log.find(line)) << log;
  EXPECT_EQ(std::string::npos, log.find(line, log.find(line) + 1));
}

// A 170 x 96 YV12 frame in the documented layout (chroma rows at half the luma row's
// stride, 24,768 bytes) is drawn; a sample that fits none of the layouts a decoder may use
// is dropped, with one log line for the movie however many such frames come.
TEST_F(MovieRendererTest, AYv12SampleIsReadInTheLayoutItsSizeNamesAndOneThatFitsNoneIsToldOnce) {
  ASSERT_EQ(S_OK, Set(MEDIASUBTYPE_YV12, 170, 96));
  // Luma 172 x 96, then V and U planes of 86 x 48: a grey of Y 126 (128 in RGB).
  std::vector<uint8_t> documented(24768, 128);
  std::fill(documented.begin(), documented.begin() + 172 * 96, uint8_t{126});
  ASSERT_EQ(S_OK, Render(documented, 24768));
  std::vector<uint8_t> frame(170 * 96 * 4, 0);
  ASSERT_EQ(1, renderer_->TakeFrame(frame.data(), static_cast<int64_t>(frame.size()), 0));
  EXPECT_EQ(std::vector<uint8_t>({128, 128, 128, 255}), std::vector<uint8_t>(frame.end() - 4, frame.end()));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(S_OK, Render(std::vector<uint8_t>(24900, 255), 24900));
  EXPECT_EQ(0, renderer_->TakeFrame(frame.data(), static_cast<int64_t>(frame.size()), 0));
  EXPECT_EQ(1, renderer_->GetRenderedFrameCount());
  EXPECT_EQ(3, renderer_->GetShortSampleCount());
  const std::string log = Log();
  const std::string line =
      "ムービーのサンプルの大きさがどの行の並びの１フレームにも合わないため表示しませんでした( 24900 "
      "バイト、１フレームは 24960 / 24768 / 24480 バイト )";
  ASSERT_NE(std::string::npos, log.find(line)) << log;
  EXPECT_EQ(std::string::npos, log.find("ムービーのサンプル", log.find(line) + 1)) << log;
}

}  // namespace
