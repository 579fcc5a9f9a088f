// The map view's share of a frame on the stress map (stress_map.h), over a library that
// only counts the calls:
//   - building the frame's list of part draws at each zoom, in cell order and in layer
//     order, and a whole frame (list, issue, armies);
//   - beside them two plain references with the same number of draws: copying a finished
//     list, and making the calls straight through the table in a loop;
//   - what a build costs: a whole Rebuild of the view, and the army markers' route, from the
//     path trees the model has just computed for the stops' leg lengths and from none (the
//     trees' search is then most of it).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/model/base/string_utils.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/model/tables/type_ids.h"
#include "game/ui/map/army_markers.h"
#include "game/ui/map/army_sprites.h"
#include "game/ui/map/map_view.h"
#include "game/ui/map/minimap_image.h"
#include "game/ui/toolkit/library_calls.h"
#include "tests/ui/stress_map.h"
#include "tests/ui/ui_counting_library.h"

namespace {

using ui_test::g_DrawCounts;

struct GameScreen : CZVMapViewHost {
  bool IsTitleMode() const override { return false; }
  bool IsTitleTickerRunning() const override { return false; }
};

struct Stress {
  CZVGameSession session;
  GameScreen screen;
  CZVMiniMapImage minimap;
  CZVArmyMarkers markers;
  CZVMapView view;
  bool ready = false;

  Stress() {
    ui_test::BindCountingLibrary();
    SetProgramFolderOverride(std::string(ZV_TEST_SOURCE_DIR) + "/../data/");
    session.GetSettings().Load();
    session.Attach(nullptr);
    LoadArmySprites();
    CZVMapFile map;
    if (!ui_test::MakeStressMap(&map)) return;
    CZVGameModel& model = session.GetModel();
    if (model.NewGame(map) != 0) return;
    ui_test::AddStressFarms(model);
    view.Create(session.GetSettings().GetFiles(), &minimap, &markers, &screen, nullptr, &session);
    markers.Bind(&view);
    view.ResizeLayers(240, 240);
    minimap.ResizeSoftImage(240, 240);
    view.Rebuild();
    markers.Rebuild(model);
    ui_test::AddStressOverlay(view);
    ready = true;
  }

  // The view at a zoom index, centred on the map.
  void Look(int zoom) {
    while (view.GetZoom() < zoom) view.Zoom(1, 512, 384);
    while (view.GetZoom() > zoom) view.Zoom(-1, 512, 384);
    view.Scroll(120, 120, false);
  }
};

Stress& GetStress(benchmark::State& state) {
  static Stress stress;
  if (!stress.ready) state.SkipWithError("the stress map could not be made");
  return stress;
}

void BM_DrawList(benchmark::State& state) {
  Stress& s = GetStress(state);
  s.Look(int(state.range(0)));
  const auto order = state.range(1) ? CZVMapView::kLayerByLayer : CZVMapView::kCellByCell;
  std::vector<CZVMapDraw> list;
  for (auto _ : state) {
    s.view.BuildDrawList(list, order);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["draws/frame"] = double(list.size());
  state.SetLabel(order == CZVMapView::kLayerByLayer ? "layer by layer" : "cell by cell");
}
BENCHMARK(BM_DrawList)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->ArgNames({"zoom", "layers"});

void BM_Frame(benchmark::State& state) {
  Stress& s = GetStress(state);
  s.Look(int(state.range(0)));
  g_DrawCounts.stretchedParts = g_DrawCounts.parts = 0;
  for (auto _ : state) s.view.Draw();
  state.counters["draws/frame"] = double(g_DrawCounts.stretchedParts) / double(state.iterations());
  state.counters["sprites/frame"] = double(g_DrawCounts.parts) / double(state.iterations());
}
BENCHMARK(BM_Frame)->DenseRange(0, 3)->ArgName("zoom");

// A finished list of a frame's size copied: the floor of building one.
void BM_ReferenceCopyList(benchmark::State& state) {
  Stress& s = GetStress(state);
  s.Look(int(state.range(0)));
  std::vector<CZVMapDraw> finished, list;
  s.view.BuildDrawList(finished, CZVMapView::kCellByCell);
  for (auto _ : state) {
    list.assign(finished.begin(), finished.end());
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["draws/frame"] = double(finished.size());
}
BENCHMARK(BM_ReferenceCopyList)->DenseRange(0, 3)->ArgName("zoom");

// The same number of part draws straight through the table: the floor of issuing them.
void BM_ReferenceSameCalls(benchmark::State& state) {
  Stress& s = GetStress(state);
  s.Look(int(state.range(0)));
  std::vector<CZVMapDraw> finished;
  s.view.BuildDrawList(finished, CZVMapView::kCellByCell);
  const long long count = (long long)finished.size();
  for (auto _ : state) {
    for (long long i = 0; i < count; ++i) g_UILibrary.DrawImagePartStretched(int(i), 0, 8, 8, 0, 0, 32, 32, 100, 1);
    benchmark::ClobberMemory();
  }
  state.counters["draws/frame"] = double(count);
}
BENCHMARK(BM_ReferenceSameCalls)->DenseRange(0, 3)->ArgName("zoom");

void BM_Rebuild(benchmark::State& state) {
  Stress& s = GetStress(state);
  for (auto _ : state) s.view.Rebuild();
  state.counters["cells"] = 240.0 * 240.0;
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_ArmyRoute(benchmark::State& state) {
  Stress& s = GetStress(state);
  CZVGameModel& model = s.session.GetModel();
  const bool fresh = state.range(0) != 0;
  for (auto _ : state) {
    if (fresh) model.GetTileMap().InvalidatePathTrees();
    s.markers.Rebuild(model);
  }
  state.counters["steps"] = double(s.markers.GetRoute().size());
  state.counters["stops"] = double(model.GetInvasion().GetStopCount());
  state.SetLabel(fresh ? "path trees searched" : "path trees cached");
}
BENCHMARK(BM_ArmyRoute)->Arg(0)->Arg(1)->ArgName("fresh")->Unit(benchmark::kMillisecond);

}  // namespace
