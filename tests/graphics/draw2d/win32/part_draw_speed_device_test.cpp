// The map view's drawing pattern timed on Wine's Direct3D and on the software path: a
// frame of 10,000 part draws of 32 x 32 cells taken from 4 sheets, once in an order that
// changes sheet on every draw and once grouped by sheet. It prints milliseconds per frame
// and the draw calls that reach the device (the figures the map view needs to choose its
// order), and checks that both orders draw the same picture and that grouping by sheet
// lets the vertex batch send far fewer draw calls. Beside them it times the floor Wine
// gives the changing order: the same quads as plain Direct3D calls, one texture change
// and one draw call each, and prints the ratio of the library's time to it.
//
// Wine's draw calls cost a few hundred microseconds each here, so the tests run a short
// frame of 500 draws once; the full measurement runs with ZV_FULL_SPEED_RUN=1 in the
// environment, e.g.
//   ZV_FULL_SPEED_RUN=1 scripts/wine-run.sh --tree build/win build/win/tests/graphics_part_draw_speed_device_test.exe
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"
#include "tests/core/core_test_support.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/win32/counting_direct3d.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using graphics_test::g_deviceCalls;
using graphics_test::Pixels;

const int kSheets = 4;
const int kCell = 32;
const int kCellsPerRow = 8;  // a sheet is 256 x 256: 64 cells

const int kDraws = graphics_test::FullSpeedRun() ? 10000 : 500;
const int kFrames = graphics_test::FullSpeedRun() ? 3 : 1;

uint32_t SheetPixel(int sheet, int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(0x20 + sheet * 0x30) << 16 | static_cast<uint32_t>(x & 0xFF) << 8 |
         static_cast<uint32_t>(y & 0xFF) | 0x01;
}

// Draw i: its sheet, its cell and its place on a 640 x 480 screen.
struct PartDraw {
  int sheet, cell, x, y;
};
std::vector<PartDraw> Frame(bool grouped) {
  std::vector<PartDraw> draws;
  for (int i = 0; i < kDraws; ++i) {
    draws.push_back(
        {i % kSheets, (i * 7) % (kCellsPerRow * kCellsPerRow), (i * 37) % (640 - kCell), (i * 53) % (480 - kCell)});
  }
  if (grouped) {
    std::vector<PartDraw> bySheet;
    for (int sheet = 0; sheet < kSheets; ++sheet) {
      for (const PartDraw& d : draws) {
        if (d.sheet == sheet) bySheet.push_back(d);
      }
    }
    draws = bySheet;
  }
  return draws;
}

struct Figures {
  double msPerFrame = 0;
  int drawCallsPerFrame = 0;
  Pixels picture;
};

class PartDrawSpeedTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFailure()) return;
    for (const std::string& line : engine_test::LogLinesOf(folder_.file("Log.txt"))) {
      std::printf("log: %s\n", line.c_str());
    }
  }

  // Starts the library on the path and measures both orders.
  void MeasureOn(bool hardware, Figures* switching, Figures* grouped, Figures* reference) {
    const std::string previous = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
    SetLogFolder("");
    engine_test::MakeSettings(engine_test::ProcessTitle("zv部品描画"), 640, 480, 32);
    EnableHardwareRendering(hardware ? 1 : 0);
    if (EngineStartup() == 0 && IsHardwarePath() == (hardware ? 1 : 0)) {
      graphics_test::StartCountingDeviceCalls();
      Measure(switching, grouped, reference);
      graphics_test::StopCountingDeviceCalls();
    } else {
      ADD_FAILURE() << "the library did not start on the " << (hardware ? "hardware" : "software") << " path";
    }
    EngineShutdown();
    engine_test::DrainMessagesButQuit();
    EnableHardwareRendering(1);
    SetLogFolder("");
    SetCurrentDirectoryA(previous.c_str());
  }

  // The floor Wine's Direct3D gives the same frame: plain calls through the platform's
  // table, one texture change and one DrawPrimitiveUP per quad, on the sheets' own
  // textures and with the state the library left on the device (its pixel shader among
  // it). The library's cache no longer knows the device afterwards, so this runs last.
  void MeasureReference(const int* sheets, Figures* out) {
    void* textures[kSheets];
    for (int s = 0; s < kSheets; ++s) {
      const ImageRecord* record = GetImageRecord(sheets[s], 0);
      ASSERT_NE(nullptr, record);
      ASSERT_EQ(1, record->tileEntryCount);
      textures[s] = ImageTileEntries(record)[0].tile->texture;
    }
    void* device = Graphics().direct3d.device;
    const std::vector<PartDraw> draws = Frame(false);
    double total = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      ClearRenderScreen(nullptr);
      FlushVertexBatch(0);
      BeginDeviceScene();
      ASSERT_GE(g_deviceCalls.platform->setFVF(device, kFvfXyzRhw | kFvfDiffuse | kFvfTex1), 0);
      const auto start = std::chrono::steady_clock::now();
      for (const PartDraw& d : draws) {
        const float u = static_cast<float>(d.cell % kCellsPerRow * kCell) / (kCell * kCellsPerRow);
        const float v = static_cast<float>(d.cell / kCellsPerRow * kCell) / (kCell * kCellsPerRow);
        const float size = static_cast<float>(kCell) / (kCell * kCellsPerRow);
        const float x0 = static_cast<float>(d.x) - 0.5f;
        const float y0 = static_cast<float>(d.y) - 0.5f;
        const float x1 = x0 + kCell;
        const float y1 = y0 + kCell;
        const ScreenTexturedVertex quad[6] = {
            {x0, y0, 0, 1, 0xFFFFFFFFu, u, v},        {x1, y0, 0, 1, 0xFFFFFFFFu, u + size, v},
            {x0, y1, 0, 1, 0xFFFFFFFFu, u, v + size}, {x1, y1, 0, 1, 0xFFFFFFFFu, u + size, v + size},
            {x0, y1, 0, 1, 0xFFFFFFFFu, u, v + size}, {x1, y0, 0, 1, 0xFFFFFFFFu, u + size, v},
        };
        g_deviceCalls.platform->setTexture(device, 0, textures[d.sheet]);
        ASSERT_GE(g_deviceCalls.platform->drawPrimitiveUP(device, kPtTriangleList, 2, quad, sizeof quad[0]), 0);
      }
      const Pixels corner = graphics_test::ReadScreen(0, 0, 1, 1);
      ASSERT_EQ(1, corner.width);
      total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    out->msPerFrame = total / kFrames;
    out->drawCallsPerFrame = static_cast<int>(draws.size());
    out->picture = graphics_test::ReadScreen(0, 0, 640, 480);
  }

  void Measure(Figures* switching, Figures* grouped, Figures* reference) {
    int sheets[kSheets];
    for (int s = 0; s < kSheets; ++s) {
      PixelImage picture = graphics_test::MakePicture(
          kCell * kCellsPerRow, kCell * kCellsPerRow, [s](int x, int y) { return SheetPixel(s, x, y); }, false);
      sheets[s] = graphics_test::ImageFromPicture(picture);
      ReleasePixelImage(&picture);
      ASSERT_GE(sheets[s], 0);
    }
    ASSERT_EQ(0, SetRenderScreen(kScreenBack));
    for (int order = 0; order < 2; ++order) {
      Figures* out = order == 0 ? switching : grouped;
      const std::vector<PartDraw> draws = Frame(order == 1);
      double total = 0;
      int calls = 0;
      for (int frame = 0; frame < kFrames; ++frame) {
        ClearRenderScreen(nullptr);
        FlushVertexBatch(0);
        g_deviceCalls.drawCalls = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const PartDraw& d : draws) {
          const int sx = d.cell % kCellsPerRow * kCell;
          const int sy = d.cell / kCellsPerRow * kCell;
          ASSERT_EQ(0, DrawImagePart(d.x, d.y, sx, sy, kCell, kCell, sheets[d.sheet], 0, 0));
        }
        FlushVertexBatch(0);
        // A pixel read makes the device finish the frame before the clock stops.
        const Pixels corner = graphics_test::ReadScreen(0, 0, 1, 1);
        ASSERT_EQ(1, corner.width);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        calls += g_deviceCalls.drawCalls;
      }
      out->msPerFrame = total / kFrames;
      out->drawCallsPerFrame = calls / kFrames;
      out->picture = graphics_test::ReadScreen(0, 0, 640, 480);
    }
    if (reference != nullptr) MeasureReference(sheets, reference);
    for (int sheet : sheets) DeleteHandle(sheet);
  }

  core_test::TempDir folder_;
};

// The draws overlap, so the two orders give the same picture only where the last draw
// over a pixel is the same; compare the pixels each order covers with its own last draw.
int CountWrongPixels(const Figures& figures, bool grouped) {
  std::vector<uint32_t> expected(640 * 480, 0);
  for (const PartDraw& d : Frame(grouped)) {
    const int sx = d.cell % kCellsPerRow * kCell;
    const int sy = d.cell / kCellsPerRow * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) expected[(d.y + y) * 640 + d.x + x] = SheetPixel(d.sheet, sx + x, sy + y);
    }
  }
  int wrong = 0;
  for (int i = 0; i < 640 * 480; ++i) {
    wrong += figures.picture.rgb(i % 640, i / 640) != (expected[i] & 0xFFFFFF);
  }
  return wrong;
}

TEST_F(PartDrawSpeedTest, PartDrawsOfCellsFromFourSheetsInBothOrdersOnBothPaths) {
  Figures hardware[2];
  Figures software[2];
  Figures plain;
  MeasureOn(true, &hardware[0], &hardware[1], &plain);
  MeasureOn(false, &software[0], &software[1], nullptr);
  const char* orders[2] = {"sheet changed every draw", "grouped by sheet"};
  std::printf("%d draws, plain Direct3D calls (a texture change and a draw call a quad): %.2f ms a frame\n", kDraws,
              plain.msPerFrame);
  RecordProperty("plain_calls_ms", std::to_string(plain.msPerFrame));
  if (plain.msPerFrame > 0) {
    std::printf("shader path / plain calls, sheet changed every draw: %.2f\n",
                hardware[0].msPerFrame / plain.msPerFrame);
  }
  EXPECT_EQ(0, CountWrongPixels(plain, false)) << "plain Direct3D calls";
  for (int order = 0; order < 2; ++order) {
    std::printf("%d draws, shader path, %s: %.2f ms a frame, %d draw calls\n", kDraws, orders[order],
                hardware[order].msPerFrame, hardware[order].drawCallsPerFrame);
    std::printf("%d draws, software path, %s: %.2f ms a frame\n", kDraws, orders[order], software[order].msPerFrame);
    RecordProperty(std::string("shader_ms_") + (order ? "grouped" : "switching"),
                   std::to_string(hardware[order].msPerFrame));
    RecordProperty(std::string("software_ms_") + (order ? "grouped" : "switching"),
                   std::to_string(software[order].msPerFrame));
    EXPECT_EQ(0, CountWrongPixels(hardware[order], order == 1)) << "shader path, " << orders[order];
    EXPECT_EQ(0, CountWrongPixels(software[order], order == 1)) << "software path, " << orders[order];
  }
  // Every change of sheet ends a batch; grouped, the four sheets need few.
  EXPECT_GE(hardware[0].drawCallsPerFrame, kDraws / 2);
  EXPECT_LE(hardware[1].drawCallsPerFrame, hardware[0].drawCallsPerFrame / 50);
  EXPECT_GE(hardware[1].drawCallsPerFrame, kSheets);
  // The software path reaches no device.
  EXPECT_EQ(0, software[0].drawCallsPerFrame);
}

}  // namespace
