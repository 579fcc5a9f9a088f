// A picture that is a damaged movie: the first frame alone of a motion-JPEG AVI, cut
// inside that frame (made at build time beside the other DirectShow movies). Wine's
// parsers would wait on it for ever inside the graph's file render, and a render given up
// to its thread makes the process crash at its end; the open refuses the file before
// any graph sees it. A test file of its own, so that its process's end, which such a
// render would break, is this test's alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/images/image_load.h"
#include "engine/library/game_library.h"
#include "tests/graphics/images/win32/movie_image_device_fixture.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

class ImageMovieCutFrameDeviceTest : public MovieImageDeviceFixture {};

bool EndsWithName(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(ImageMovieCutFrameDeviceTest, AMovieCutInsideItsOnlyFrameIsRefusedAtOnceNamingTheFile) {
  ASSERT_TRUE(CopyFileA((std::string(ZV_MOVIE_FIXTURES) + "/cut_one_frame_mjpeg.avi").c_str(),
                        folder_.file("broken.avi").c_str(), FALSE));
  const ULONGLONG begun = GetTickCount64();
  EXPECT_EQ(-1, LoadImageFile("broken.avi", 0));
  // Well inside the render's time limit (ten seconds), which never comes into it.
  EXPECT_LT(GetTickCount64() - begun, 5000u);
  const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
  const auto told = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("ムービーの最初のフレームがファイルの終わりで途切れているため開けません：", 0) == 0 &&
           EndsWithName(line, "broken.avi");
  });
  ASSERT_NE(lines.end(), told) << Log();
  engine_test::ExpectInOrder(std::vector<std::string>(told, lines.end()),
                             {"右記のグラフィックファイルのロードに失敗しました"});
  for (const std::string& line : lines) {
    EXPECT_EQ(std::string::npos, line.find("打ち切りました")) << line;
  }

  // The whole movie the cut one was made from opens as before.
  const int image = LoadImageFile((std::string(ZV_MOVIE_FIXTURES) + "/clip_mjpeg.avi").c_str(), 0);
  ASSERT_GE(image, 0) << Log();
  int width = 0;
  int height = 0;
  ASSERT_EQ(0, GetImageSize(image, &width, &height));
  EXPECT_EQ(64, width);
  EXPECT_EQ(48, height);
  EXPECT_EQ(0, DeleteHandle(image));
}

}  // namespace
