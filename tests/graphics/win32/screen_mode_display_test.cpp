// The library started in a window on the test display, asking for 16 bits on the 24-bit
// desktop, and its screen mode changed twice while it runs: each change ends the
// graphics system and makes it again in the new size, the window follows, the handles
// of the old graphics system are gone (soft images stay), and nothing is left over at
// the end. The new device's picture is read back from the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/scene3d/light_table.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_handles.h"
#include "engine/graphics/state/direct3d_values.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using engine_test::Contains;
using engine_test::ExpectInOrder;

const char kDeviceLine[] = "IDirect3DDevice9Ex オブジェクトを取得します....";

int CountLines(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

SIZE ClientSize() {
  RECT client = {};
  GetClientRect(GetMainWindow(), &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

// The window's client area as 32-bit pixels, top row first.
std::vector<uint32_t> CaptureClient(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  HDC window = GetDC(GetMainWindow());
  HDC memory = CreateCompatibleDC(window);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
  GdiFlush();
  std::memcpy(pixels.data(), bits, pixels.size() * 4);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(GetMainWindow(), window);
  return pixels;
}

// The capture as a BMP beside the other test artefacts of the tree, to look at.
void SaveCapture(const std::string& folder, const char* name, const std::vector<uint32_t>& pixels, int width,
                 int height) {
  const std::string dir = folder + "\\..\\artefacts";
  CreateDirectoryA(dir.c_str(), nullptr);
  FILE* file = std::fopen((dir + "\\" + name).c_str(), "wb");
  if (file == nullptr) return;
  BITMAPFILEHEADER header = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = -height;
  info.biPlanes = 1;
  info.biBitCount = 32;
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
  std::fwrite(&header, sizeof header, 1, file);
  std::fwrite(&info, sizeof info, 1, file);
  std::fwrite(pixels.data(), 4, pixels.size(), file);
  std::fclose(file);
}

// Shows a plain colour through the device and waits (with a generous limit) until the
// window's corners show it.
bool ShowsColour(uint32_t colour, int width, int height, std::vector<uint32_t>* capture) {
  const DWORD deadline = GetTickCount() + 5000;
  do {
    DeviceClear(0, nullptr, kClearTarget, colour, 1.0f, 0);
    DevicePresent(nullptr, nullptr);
    ServiceWindowMessages();
    *capture = CaptureClient(width, height);
    const uint32_t rgb = colour & 0xFFFFFF;
    if (((*capture)[0] & 0xFFFFFF) == rgb && (capture->back() & 0xFFFFFF) == rgb) return true;
    Sleep(50);
  } while (GetTickCount() < deadline);
  return false;
}

class ScreenModeDisplayTest : public engine_test::EngineFixture {
 protected:
  void TearDown() override {
    EngineFixture::TearDown();
    if (HasFailure()) {
      for (const std::string& line : Log()) std::printf("log: %s\n", line.c_str());
    }
  }
};

TEST_F(ScreenModeDisplayTest, TheScreenIsMadeAgainInEachNewModeAndNothingIsLeftOver) {
  engine_test::MakeSettings(title_, 640, 480, 16);
  ASSERT_EQ(0, EngineStartup());
  ASSERT_EQ(1, IsHardwarePath());
  EXPECT_EQ(32, GetScreenColorDepth());  // 16 was asked for; a window takes the desktop's
  EXPECT_EQ(640, ClientSize().cx);
  EXPECT_EQ(1, IsMaskScreenEnabled());
  EXPECT_EQ(-1, EnableMaskScreen(0));
  EXPECT_EQ(1, IsMaskScreenEnabled());

  const int light = AddDirectionalLight(0, 0, 1);
  size_t programSize = 0;
  const uint8_t* program = GetModelPixelProgram(kBaseShaderVariant, kBaseShaderSlot, &programSize);
  ASSERT_NE(nullptr, program);
  const int shader = CreateShaderHandle(0, program, static_cast<int>(programSize), 0, 0);
  const int soft = CreateSoftImage(8, 8);
  ASSERT_NE(nullptr, LookupLight(light));
  ASSERT_NE(nullptr, LookupShaderRecord(shader));
  ASSERT_EQ(0, PutSoftImagePixel(soft, 7, 7, 1, 2, 3, 0));

  EXPECT_EQ(0, SetScreenMode(800, 600, 32, 60));
  const SIZE size = ClientSize();
  EXPECT_EQ(800, size.cx);
  EXPECT_EQ(600, size.cy);
  EXPECT_EQ(nullptr, LookupLight(light));
  EXPECT_EQ(nullptr, HandleLookup(shader));
  EXPECT_NE(nullptr, GetSoftImagePicture(soft));  // soft images belong to the library
  EXPECT_EQ(kScreenFront, GetRenderScreen());
  EXPECT_FLOAT_EQ(400.0f, Graphics().draw.camera.eye.x);

  // The new device's back buffer has the new size and fills the whole client area.
  SurfaceDescription backBuffer = {};
  ASSERT_EQ(0, GetDirect3DCalls()->surfaceGetDesc(Graphics().direct3d.backBuffer, &backBuffer));
  EXPECT_EQ(800u, backBuffer.width);
  EXPECT_EQ(600u, backBuffer.height);
  std::vector<uint32_t> capture;
  EXPECT_TRUE(ShowsColour(0xFF3060C0u, 800, 600, &capture));
  SaveCapture(previousFolder_, "screen_mode_800x600.bmp", capture, 800, 600);

  EXPECT_EQ(0, SetScreenMode(640, 480, 32, 60));
  EXPECT_EQ(640, ClientSize().cx);
  EXPECT_EQ(480, ClientSize().cy);
  EXPECT_TRUE(ShowsColour(0xFFC06030u, 640, 480, &capture));
  EXPECT_EQ(1, Graphics().lights.count);  // the default light of the new start alone

  ASSERT_EQ(0, EngineShutdown());
  const std::vector<std::string> lines = Log();
  EXPECT_EQ(3, CountLines(lines, kDeviceLine));
  ExpectInOrder(lines, {kDeviceLine, "画面モード変更処理を開始します", "Direct3DDevice9 の解放 2", kDeviceLine,
                        "画面モード変更処理は正常に終了しました", "画面モード変更処理を開始します", kDeviceLine,
                        "画面モード変更処理は正常に終了しました", "Alloc memory dump"});
  EXPECT_FALSE(Contains(lines, "失敗"));
  ASSERT_FALSE(lines.empty());
  std::string last;
  for (const std::string& line : lines) {
    if (line.find_first_not_of(" \t") != std::string::npos) last = line;
  }
  EXPECT_NE(std::string::npos, last.find("Alloc num:0")) << last;
}

}  // namespace
