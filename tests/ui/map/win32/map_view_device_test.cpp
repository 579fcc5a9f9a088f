// The map view drawn by the real library through the interface's table of library calls,
// on the shader and on the software path:
//   - a default map at the four zoom steps and the title screen, read back and kept as
//     pictures in the build tree's artefacts, checked at known cells (water inside a sea,
//     a road, a colony's building) against the picture sheets read from their files;
//   - the frame in layer order (whole tiles where the quarters make one) read back
//     against the frame drawn cell by cell, quarter by quarter: the same pixels;
//   - a frame timed on the default map and on the stress map (stress_map.h) at each
//     zoom. Beside each time the output gives the library's own share (the same frame
//     with the draw calls withheld from the device), a plain reference (the same quads as
//     plain Direct3D calls, one draw call for each run of one sheet) with the ratio, and
//     the draw calls and texture changes that reached the device.
//
// Each time is the median of the frames timed after one untimed: two in a short run,
// nine with ZV_FULL_SPEED_RUN=1 in the environment, e.g.
//   ZV_FULL_SPEED_RUN=1 scripts/wine-run.sh --tree build/win build/win/tests/ui_map_view_device_test.exe
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/graphics/graphics_restore.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/image/image_loader.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/type_ids.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/army_sprites.h"
#include "game/ui/map/map_pictures.h"
#include "game/ui/map/map_view.h"
#include "game/ui/map/minimap_image.h"
#include "game/ui/toolkit/win32/library_binding.h"
#include "tests/core/core_test_support.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/win32/counting_direct3d.h"
#include "tests/library/win32/engine_test_support.h"
#include "tests/ui/stress_map.h"

namespace {

using graphics_test::g_deviceCalls;
using graphics_test::Pixels;

const int kWidth = 1024;
const int kHeight = 768;

// The middle of the times: one frame the busy machine slowed does not count.
double Median(std::vector<double> times) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct Screen : CZVMapViewHost {
  bool title = false;
  bool IsTitleMode() const override { return title; }
  bool IsTitleTickerRunning() const override { return false; }
};

// One frame's figures.
struct FrameFigures {
  double ms = 0;
  double libraryMs = 0;  // the same frame with the draw calls withheld from the device
  int draws = 0;         // part draws the view issued
  int drawCalls = 0;
  int textureChanges = 0;
};

// The session, the view and its pictures over the library started by the test.
struct MapScene {
  CZVGameSession session;
  Screen screen;
  CZVMiniMapImage minimap;
  CZVArmyMarkers markers;
  CZVMapView view;

  // The map file made into a game and the view built for it.
  bool Start(const CZVMapFile& map) { return session.GetModel().NewGame(map) == 0; }
  void Build() {
    CZVGameModel& model = session.GetModel();
    const int w = model.GetTileMap().GetWidth(), h = model.GetTileMap().GetHeight();
    view.Create(session.GetSettings().GetFiles(), &minimap, &markers, &screen, nullptr, &session);
    markers.Bind(&view);
    view.ResizeLayers(w, h);
    minimap.ResizeSoftImage(w, h);
    view.Rebuild();
    markers.Rebuild(model);
  }
  void Look(int zoom, int column, int row) {
    while (view.GetZoom() < zoom) view.Zoom(1, kWidth / 2, kHeight / 2);
    while (view.GetZoom() > zoom) view.Zoom(-1, kWidth / 2, kHeight / 2);
    view.Scroll(column, row, false);
  }
};

class MapViewDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFailure()) return;
    for (const std::string& line : engine_test::LogLinesOf(folder_.file("Log.txt"))) {
      std::printf("log: %s\n", line.c_str());
    }
  }

  // Starts the library on the path, runs the body and ends the library.
  template <class Body>
  void RunOn(bool hardware, Body body) {
    const std::string previous = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
    SetLogFolder("");
    engine_test::MakeSettings(engine_test::ProcessTitle("zv地図"), kWidth, kHeight, 32);
    EnableHardwareRendering(hardware ? 1 : 0);
    if (EngineStartup() == 0 && IsHardwarePath() == (hardware ? 1 : 0)) {
      if (hardware) graphics_test::StartCountingDeviceCalls();
      BindToolkitLibrary();
      // A clock that stands still: the army sprites show the same frame in every picture.
      g_UILibrary.GetNowMilliseconds = [](int) { return 1000; };
      SetModelMessageHandler([](const char*) {});
      body();
      if (hardware) graphics_test::StopCountingDeviceCalls();
    } else {
      ADD_FAILURE() << "the library did not start on the " << (hardware ? "hardware" : "software") << " path";
    }
    EngineShutdown();
    engine_test::DrainMessagesButQuit();
    EnableHardwareRendering(1);
    SetLogFolder("");
    SetCurrentDirectoryA(previous.c_str());
  }

  static std::string DataFolder() { return std::string(ZV_TEST_SOURCE_DIR) + "/../data/"; }

  // The default data set and the first default map.
  static bool LoadData(MapScene& scene, CZVMapFile* map) {
    SetProgramFolderOverride(DataFolder());
    if (scene.session.GetSettings().Load() != 0) return false;
    scene.session.Attach(nullptr);
    if (LoadArmySprites() != 0) return false;
    return map->Load((DataFolder() + "maps/map01.zvm").c_str()) == 0;
  }

  // Times frames of the view as it stands (the last one is left on the screen).
  static FrameFigures TimeFrames(CZVMapView& view, int frames) {
    FrameFigures f;
    std::vector<CZVMapDraw> list;
    view.BuildDrawList(list, view.GetDrawOrder());
    f.draws = int(list.size());
    std::vector<double> times;
    int calls = 0, textures = 0;
    // The first frame is not timed: the device makes its shaders for the draw states on
    // their first use.
    for (int i = -1; i < frames; ++i) {
      g_UILibrary.ClearRenderScreen(nullptr);
      FlushVertexBatch(0);
      g_deviceCalls.drawCalls = g_deviceCalls.textureChanges = 0;
      const auto start = std::chrono::steady_clock::now();
      view.Draw();
      FlushVertexBatch(0);
      // A pixel read makes the device finish the frame before the clock stops.
      const Pixels corner = graphics_test::ReadScreen(0, 0, 1, 1);
      EXPECT_EQ(1, corner.width);
      if (i < 0) continue;
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      calls += g_deviceCalls.drawCalls;
      textures += g_deviceCalls.textureChanges;
    }
    f.ms = Median(times);
    if (graphics_test::CountingDeviceCalls()) {
      g_deviceCalls.withholdDraws = true;
      std::vector<double> library;
      for (int i = -1; i < frames; ++i) {
        FlushVertexBatch(0);
        const auto start = std::chrono::steady_clock::now();
        view.Draw();
        FlushVertexBatch(0);
        if (i >= 0)
          library.push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      g_deviceCalls.withholdDraws = false;
      f.libraryMs = Median(library);
    }
    f.drawCalls = calls / frames;
    f.textureChanges = textures / frames;
    return f;
  }

  // The floor the device gives the same frame: the view's quads as plain Direct3D calls
  // on the sheets' own textures, one DrawPrimitiveUP for each run of draws of one sheet.
  // The library's cache no longer knows the device afterwards.
  static double TimePlainCalls(const CZVMapView& view, int frames) {
    std::vector<CZVMapDraw> list;
    view.BuildDrawList(list, view.GetDrawOrder());
    struct Run {
      void* texture;
      std::vector<ScreenTexturedVertex> vertices;
    };
    std::vector<Run> runs;
    for (const CZVMapDraw& d : list) {
      const ImageRecord* record = GetImageRecord(d.image, 0);
      if (record == nullptr || record->tileEntryCount != 1) continue;
      const TileDrawEntry& entry = ImageTileEntries(record)[0];
      // Runs as long as the library's batch holds, so that both send calls of one size.
      const size_t most = size_t(kVertexBufferBytes) / sizeof(ScreenTexturedVertex) / 6 * 6;
      if (runs.empty() || runs.back().texture != entry.tile->texture || runs.back().vertices.size() + 6 > most)
        runs.push_back({entry.tile->texture, {}});
      const float tw = float(entry.tile->textureWidth), th = float(entry.tile->textureHeight);
      const float u0 = d.sourceX / tw, v0 = d.sourceY / th;
      const float u1 = (d.sourceX + d.sourceWidth) / tw, v1 = (d.sourceY + d.sourceHeight) / th;
      const float x0 = d.x1 - 0.5f, y0 = d.y1 - 0.5f, x1 = d.x2 - 0.5f, y1 = d.y2 - 0.5f;
      const ScreenTexturedVertex quad[6] = {
          {x0, y0, 0, 1, 0xFFFFFFFFu, u0, v0}, {x1, y0, 0, 1, 0xFFFFFFFFu, u1, v0}, {x0, y1, 0, 1, 0xFFFFFFFFu, u0, v1},
          {x1, y1, 0, 1, 0xFFFFFFFFu, u1, v1}, {x0, y1, 0, 1, 0xFFFFFFFFu, u0, v1}, {x1, y0, 0, 1, 0xFFFFFFFFu, u1, v0},
      };
      runs.back().vertices.insert(runs.back().vertices.end(), quad, quad + 6);
    }
    void* device = Graphics().direct3d.device;
    std::vector<double> times;
    for (int i = -1; i < frames; ++i) {
      g_UILibrary.ClearRenderScreen(nullptr);
      FlushVertexBatch(0);
      BeginDeviceScene();
      g_deviceCalls.platform->setFVF(device, kFvfXyzRhw | kFvfDiffuse | kFvfTex1);
      const auto start = std::chrono::steady_clock::now();
      for (const Run& run : runs) {
        g_deviceCalls.platform->setTexture(device, 0, run.texture);
        g_deviceCalls.platform->drawPrimitiveUP(device, kPtTriangleList, uint32_t(run.vertices.size() / 3),
                                                run.vertices.data(), sizeof(ScreenTexturedVertex));
      }
      const Pixels corner = graphics_test::ReadScreen(0, 0, 1, 1);
      EXPECT_EQ(1, corner.width);
      if (i >= 0)
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(times);
  }

  core_test::TempDir folder_;
};

const char* const kPath[2] = {"software", "shader"};

// The part draws are those of the whole frame's list; from region images most of them
// reach the screen as the regions' copies.
void Report(const char* path, const char* map, const char* order, int zoom, const FrameFigures& f, double plain) {
  std::printf("%s path, %s, zoom %d, %s: %.2f ms a frame, %d part draws, %d draw calls, %d texture changes", path, map,
              zoom, order, f.ms, f.draws, f.drawCalls, f.textureChanges);
  if (plain > 0) {
    std::printf("; the library's share %.2f ms; plain Direct3D calls %.2f ms, ratio %.2f", f.libraryMs, plain,
                f.ms / plain);
  }
  std::printf("\n");
}

// The screen after one frame of the view.
Pixels DrawnFrame(CZVMapView& view) {
  g_UILibrary.ClearRenderScreen(nullptr);
  view.Draw();
  FlushVertexBatch(0);
  return graphics_test::ReadScreen(0, 0, kWidth, kHeight);
}

// The pixels that differ, and the rectangle around them.
struct Difference {
  int pixels = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Difference Compare(const Pixels& a, const Pixels& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) {
    d.pixels = -1;
    return d;
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.rgb(x, y) == b.rgb(x, y)) continue;
      ++d.pixels;
      d.left = std::min(d.left, x);
      d.top = std::min(d.top, y);
      d.right = std::max(d.right, x);
      d.bottom = std::max(d.bottom, y);
    }
  }
  return d;
}

void ExpectSamePixels(const Pixels& a, const Pixels& b, const std::string& what) {
  const Difference d = Compare(a, b);
  EXPECT_EQ(0, d.pixels) << what << ": differing pixels within (" << d.left << ", " << d.top << ")-(" << d.right << ", "
                         << d.bottom << ")";
}

// The picture sheets as read from their files, by image handle.
struct Sheets {
  std::vector<std::pair<int, Pixels>> byImage;
  const Pixels* Find(int image) const {
    for (const auto& entry : byImage)
      if (entry.first == image) return &entry.second;
    return nullptr;
  }
};

Sheets ReadSheets() {
  Sheets sheets;
  const struct {
    int pic;
    const char* file;
  } files[] = {{kPicLand, "land.png"},
               {kPicTransport, "transport.png"},
               {kPicBuildings, "buildings.png"},
               {kPicPictgraph, "pictgraph.png"},
               {kPicTitle, "title.png"}};
  for (const auto& f : files) {
    PixelImage picture = {};
    const std::string path = std::string(ZV_TEST_SOURCE_DIR) + "/../data/res/pic/" + f.file;
    EXPECT_EQ(0, LoadPixelImage(path.c_str(), nullptr, 0, 0, &picture, 0)) << path;
    sheets.byImage.push_back({MapPictures[f.pic], graphics_test::PixelsOf(picture)});
    ReleasePixelImage(&picture);
  }
  return sheets;
}

// What a cell should show: the parts the view draws for it, one after the other, sampled
// at each pixel's centre from the sheets, black being the colour key of a transparent
// part. 0 where no part covers a pixel.
std::vector<uint32_t> ExpectedCell(const std::vector<CZVMapDraw>& parts, const Sheets& sheets, int x, int y, int tw,
                                   int th) {
  std::vector<uint32_t> cell(size_t(tw * th), 0);
  for (const CZVMapDraw& d : parts) {
    const Pixels* sheet = sheets.Find(d.image);
    if (sheet == nullptr) continue;
    const int w = d.x2 - d.x1, h = d.y2 - d.y1;
    for (int py = std::max(d.y1, y); py < std::min(d.y2, y + th); ++py) {
      for (int px = std::max(d.x1, x); px < std::min(d.x2, x + tw); ++px) {
        const int sx = d.sourceX + int((px - d.x1 + 0.5) * d.sourceWidth / w);
        const int sy = d.sourceY + int((py - d.y1 + 0.5) * d.sourceHeight / h);
        const uint32_t value = sheet->rgb(sx, sy);
        if (d.transparent && value == 0) continue;
        cell[size_t((px - x) + (py - y) * tw)] = value;
      }
    }
  }
  return cell;
}

uint32_t MeanColour(const std::vector<uint32_t>& pixels) {
  uint64_t sum[3] = {0, 0, 0};
  for (uint32_t p : pixels) {
    sum[0] += p >> 16 & 0xFF;
    sum[1] += p >> 8 & 0xFF;
    sum[2] += p & 0xFF;
  }
  const uint64_t n = pixels.empty() ? 1 : pixels.size();
  return uint32_t(sum[0] / n << 16 | sum[1] / n << 8 | sum[2] / n);
}

// A road as a player lays one: a straight run of eight cells on land that can take it,
// beside the first colony.
void LayARoad(CZVTileMap& map) {
  for (int r = 1; r + 1 < map.GetHeight(); ++r) {
    for (int c = 1; c + 9 < map.GetWidth(); ++c) {
      bool free = true;
      for (int k = 0; k < 8; ++k) free = free && map.CanHaveRoad(c + k, r, false);
      if (!free) continue;
      for (int k = 0; k < 8; ++k) map.SetTransport(kRoadTransportId, c + k, r);
      return;
    }
  }
}

// Known cells of the game's map: water with water all around, a road without a building,
// a colony's building.
struct KnownCell {
  const char* what;
  int column = -1, row = -1;
};

std::vector<KnownCell> FindKnownCells(const CZVTileMap& map) {
  KnownCell water{"water"}, road{"road"}, colony{"colony building"};
  for (int r = 1; r + 1 < map.GetHeight(); ++r) {
    for (int c = 1; c + 1 < map.GetWidth(); ++c) {
      if (water.column < 0 && map.GetTransportAt(c, r) == -1 && map.GetBuildingAt(c, r) == -1) {
        bool sea = true;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) sea = sea && map.GetTerrainAt(c + dc, r + dr) == kWaterTerrainId;
        if (sea) water = {"water", c, r};
      }
      if (road.column < 0 && map.GetTransportAt(c, r) == kRoadTransportId && map.GetBuildingAt(c, r) == -1)
        road = {"road", c, r};
      const int building = map.GetBuildingAt(c, r);
      if (colony.column < 0 && (building == 301 || building == 302 || building == 311 || building == 312))
        colony = {"colony building", c, r};
    }
  }
  return {water, road, colony};
}

// Centres the view on the cell, draws a frame and compares the cell with what its parts
// should give: every pixel at zoom 0 (the sheets' own size); scaled, where the paths take
// texels by rules of their own, the mean colour.
void CheckCell(CZVMapView& view, const Sheets& sheets, const KnownCell& known, int zoom, const char* path) {
  SCOPED_TRACE(std::string(path) + " path, " + known.what + " at zoom " + std::to_string(zoom));
  ASSERT_GE(known.column, 0) << "the default map has no such cell";
  view.Scroll(known.column, known.row, false);
  const int tw = ZoomTileWidth[zoom], th = ZoomTileHeight[zoom];
  const int x = (known.column - view.GetScrollColumn()) * tw, y = (known.row - view.GetScrollRow()) * th;
  std::vector<CZVMapDraw> list, parts;
  view.BuildDrawList(list, CZVMapView::kCellByCell);
  for (const CZVMapDraw& d : list)
    if (d.x1 >= x && d.x2 <= x + tw && d.y1 >= y && d.y2 <= y + th) parts.push_back(d);
  ASSERT_GE(parts.size(), 4u);
  const std::vector<uint32_t> expected = ExpectedCell(parts, sheets, x, y, tw, th);
  const Pixels screen = DrawnFrame(view);
  ASSERT_EQ(kWidth, screen.width);
  std::vector<uint32_t> drawn;
  int wrong = 0;
  for (int py = 0; py < th; ++py) {
    for (int px = 0; px < tw; ++px) {
      drawn.push_back(screen.rgb(x + px, y + py));
      wrong += graphics_test::ChannelDistance(drawn.back(), expected[size_t(px + py * tw)]) > 2;
    }
  }
  if (zoom == 0) {
    EXPECT_EQ(0, wrong) << "pixels of the cell unlike its pictures";
  }
  EXPECT_LE(graphics_test::ChannelDistance(MeanColour(drawn), MeanColour(expected)), 24)
      << "drawn " << graphics_test::Hex(MeanColour(drawn)) << ", pictures " << graphics_test::Hex(MeanColour(expected));
  if (std::string(known.what) == "water") {
    const uint32_t mean = MeanColour(drawn);
    EXPECT_GT(mean & 0xFF, mean >> 16 & 0xFF) << "water is blue: " << graphics_test::Hex(mean);
  }
}

// The default map as the shader path drew it at each zoom.
Pixels g_shaderPictures[4];

// The default map at the four zoom steps and the title screen, kept as pictures, with the
// known cells checked and the layer order read back against the cell order.
void LookAtTheDefaultMap(MapScene& scene, const CZVMapFile& map, const char* path) {
  const Sheets sheets = ReadSheets();
  const std::vector<KnownCell> known = FindKnownCells(scene.session.GetModel().GetTileMap());
  scene.screen.title = true;
  const Pixels title = DrawnFrame(scene.view);
  scene.screen.title = false;
#ifdef ZV_TEST_ARTEFACT_DIR
  graphics_test::SavePng(title, std::string(ZV_TEST_ARTEFACT_DIR) + "/map_view_" + path + "_title.png");
#endif
  const Pixels* picture = sheets.Find(MapPictures[kPicTitle]);
  ASSERT_NE(nullptr, picture);
  ASSERT_EQ(kWidth, picture->width);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) wrong += graphics_test::ChannelDistance(title.rgb(x, y), picture->rgb(x, y)) > 2;
  EXPECT_EQ(0, wrong) << path << " path: pixels of the title screen unlike the title picture";

  // The army sprites step to their next frame after the first frame that draws them.
  DrawnFrame(scene.view);
  const CZVTileMap& tiles = scene.session.GetModel().GetTileMap();
  const int centreColumn = known[2].column >= 0 ? known[2].column : tiles.GetWidth() / 2;
  const int centreRow = known[2].column >= 0 ? known[2].row : tiles.GetHeight() / 2;
  for (int zoom = 0; zoom <= CZVMapView::kMaxZoom; ++zoom) {
    scene.Look(zoom, centreColumn, centreRow);
    scene.view.SetDrawOrder(CZVMapView::kCellByCell);
    const Pixels cells = DrawnFrame(scene.view);
    scene.view.SetDrawOrder(CZVMapView::kLayerByLayer);
    const Pixels layers = DrawnFrame(scene.view);
#ifdef ZV_TEST_ARTEFACT_DIR
    graphics_test::SavePng(
        layers, std::string(ZV_TEST_ARTEFACT_DIR) + "/map_view_" + path + "_zoom" + std::to_string(zoom) + ".png");
#endif
    ExpectSamePixels(cells, layers, std::string(path) + " path, default map, zoom " + std::to_string(zoom));
    // At the sheet's size and at half of it both paths take the same texels; at 3/4 and
    // 1/4 the software path steps from each pixel's left edge and the device samples at
    // its centre.
    if (std::string(path) == "shader") {
      g_shaderPictures[size_t(zoom)] = layers;
    } else if (zoom == 0 || zoom == 2) {
      ExpectSamePixels(g_shaderPictures[size_t(zoom)], layers,
                       "the shader path against the software path, zoom " + std::to_string(zoom));
    }
    for (const KnownCell& cell : known) CheckCell(scene.view, sheets, cell, zoom, path);
  }
  (void)map;
}

TEST_F(MapViewDeviceTest, TheDefaultMapAndTheStressMapOnBothPaths) {
  const int frames = graphics_test::FullSpeedRun() ? 9 : 2;
  for (int hardware = 1; hardware >= 0; --hardware) {
    RunOn(hardware != 0, [&] {
      const char* path = kPath[hardware];
      MapScene scene;
      CZVMapFile map;
      ASSERT_TRUE(LoadData(scene, &map));
      ASSERT_TRUE(scene.Start(map));
      LayARoad(scene.session.GetModel().GetTileMap());
      scene.Build();
      LookAtTheDefaultMap(scene, map, path);
      for (int zoom = 0; zoom <= CZVMapView::kMaxZoom; ++zoom) {
        scene.Look(zoom, map.GetWidth() / 2, map.GetHeight() / 2);
        scene.view.SetLayerCacheEnabled(false);
        const FrameFigures f = TimeFrames(scene.view, frames);
        Report(path, "default map", "layer by layer", zoom, f, hardware ? TimePlainCalls(scene.view, frames) : 0);
        scene.view.SetLayerCacheEnabled(true);
        Report(path, "default map", "region images", zoom, TimeFrames(scene.view, frames), 0);
      }

      MapScene stress;
      CZVMapFile big;
      ASSERT_TRUE(LoadData(stress, &map));
      ASSERT_TRUE(ui_test::MakeStressMap(&big));
      ASSERT_TRUE(stress.Start(big));
      ui_test::AddStressFarms(stress.session.GetModel());
      stress.Build();
      ui_test::AddStressOverlay(stress.view);
      for (int zoom = 0; zoom <= CZVMapView::kMaxZoom; ++zoom) {
        stress.Look(zoom, ui_test::kStressSize / 2, ui_test::kStressSize / 2);
        // Before: every part on its own, cell by cell (one frame; it is slow).
        stress.view.SetDrawOrder(CZVMapView::kCellByCell);
        const FrameFigures before = TimeFrames(stress.view, 1);
        Report(path, "stress map", "cell by cell", zoom, before, 0);
        const Pixels cells = graphics_test::ReadScreen(0, 0, kWidth, kHeight);
        stress.view.SetDrawOrder(CZVMapView::kLayerByLayer);
        stress.view.SetLayerCacheEnabled(false);
        const FrameFigures f = TimeFrames(stress.view, frames);
        Report(path, "stress map", "layer by layer", zoom, f, hardware ? TimePlainCalls(stress.view, frames) : 0);
        const Pixels layers = DrawnFrame(stress.view);
        ExpectSamePixels(cells, layers, std::string(path) + " path, stress map, zoom " + std::to_string(zoom));
        // After: the terrain, transport and buildings copied from the region images (the
        // untimed first frame draws them), the pictograms drawn.
        stress.view.SetLayerCacheEnabled(true);
        const FrameFigures cached = TimeFrames(stress.view, frames);
        Report(path, "stress map", "region images", zoom, cached, 0);
        ExpectSamePixels(cells, DrawnFrame(stress.view),
                         std::string(path) + " path, stress map from region images, zoom " + std::to_string(zoom));
        EXPECT_LT(f.draws, before.draws) << "whole tiles save draws";
        if (hardware) {
          // A handful of draw calls a sheet: each ends when the batch's buffer is full.
          EXPECT_LE(f.textureChanges, 6) << "zoom " << zoom;
          EXPECT_GT(before.textureChanges, 10 * f.textureChanges) << "zoom " << zoom;
        }
      }
      if (hardware) {
        // A rebuilt device gives the region images back empty: the view's restore callback
        // has them drawn again, and the frame is the same.
        const Pixels before = DrawnFrame(stress.view);
        const int regionDraws = stress.view.GetLayerCache().GetRegionDraws();
        ASSERT_EQ(0, RestoreGraphics());
        ASSERT_EQ(1, IsHardwarePath());
        ExpectSamePixels(before, DrawnFrame(stress.view), "stress map after the device was rebuilt");
        EXPECT_GT(stress.view.GetLayerCache().GetRegionDraws(), regionDraws);
      }
    });
  }
}

}  // namespace
