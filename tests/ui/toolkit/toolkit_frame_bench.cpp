// The toolkit's share of a frame: one mouse pass and the drawing of a screen full of
// controls (150 of the game's styles: buttons, labels with Japanese text, switches,
// scroll bars and edits), over a library that only counts the calls; and a window with
// a list of 300 rows of four cells that scrolls a row a frame. Beside each a plain
// reference: the same draw calls made straight through the table in a loop, the floor
// of what drawing those controls can cost. And the wrapping of a Japanese paragraph
// beside a plain walk that measures each of its characters once.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/model/base/string_utils.h"
#include "game/model/tables/data_tables.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/list_view.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/scroll_bar.h"
#include "game/ui/toolkit/text_lines.h"
#include "tests/ui/ui_counting_library.h"

namespace {

using ui_test::BindCountingLibrary;
using ui_test::g_DrawCounts;

// A manager over the game's own skins and styles, on the counting library.
struct GameStyles {
  CUI_ResourceManager resources;
  CUI_MessageNotify owner;
  CUI_ControlManager manager;

  GameStyles() {
    BindCountingLibrary();
    FindDataTable("graphbox")->Load(ZV_TEST_SOURCE_DIR "/../data/table/graphbox.csv");
    FindDataTable("controls")->Load(ZV_TEST_SOURCE_DIR "/../data/table/controls.csv");
    resources.Load(1);
    manager.Bind(&resources, &owner, nullptr);
    manager.ResetMouseState();
  }
};

// Frames of a screen: a mouse pass (where given by the frame's number) and the drawing.
template <class Screen, class Mouse>
void RunFrames(benchmark::State& state, Screen& screen, Mouse mouse) {
  int frame = 0;
  g_DrawCounts.parts = g_DrawCounts.texts = 0;
  for (auto _ : state) {
    mouse(screen.manager, ++frame);
    screen.manager.DrawAll();
  }
  state.counters["pieces/frame"] = double(g_DrawCounts.parts) / double(state.iterations());
  state.counters["texts/frame"] = double(g_DrawCounts.texts) / double(state.iterations());
}

// As many draw calls as a frame of the screen makes, straight through the table.
template <class Screen>
void RunSameCalls(benchmark::State& state, Screen& screen, const char* text) {
  g_DrawCounts.parts = g_DrawCounts.texts = 0;
  screen.manager.DrawAll();
  const long long pieces = g_DrawCounts.parts, texts = g_DrawCounts.texts;
  for (auto _ : state) {
    for (long long i = 0; i < pieces; ++i) g_UILibrary.DrawImagePart(int(i), 0, 0, 0, 8, 8, 1, 1, 0);
    for (long long i = 0; i < texts; ++i) g_UILibrary.DrawTextWithFont(int(i), 0, text, 0, 101, 0, 0);
    benchmark::ClobberMemory();
  }
}

struct Screen : GameStyles {
  Screen() {
    const char* const styles[] = {"button", "label", "toggle", "hscroll", "number", "edit", "heading", "panel"};
    for (int id = 0; id < 150; ++id) {
      const int x = (id % 10) * 100, y = (id / 10) * 50;
      manager.CreateControl(styles[id % 8], id, x, y, 96, 28, nullptr);
      CUI_Control* control = manager.GetControlByID(id);
      control->SetText("港町の富", -1, -1);
      if (auto* bar = dynamic_cast<CUI_ScrollBar*>(control)) bar->SetRange(0, 100, 20, 1, 10);
    }
  }
};

void BM_ToolkitFrame(benchmark::State& state) {
  Screen screen;
  RunFrames(state, screen, [](CUI_ControlManager& manager, int frame) {
    manager.DispatchMouse(frame % 1000, (frame / 3) % 750, frame & 1, 0);
  });
}
BENCHMARK(BM_ToolkitFrame);

// The same number of draw calls as a frame of the screen above, straight through the
// table.
void BM_ReferenceSameCalls(benchmark::State& state) {
  Screen screen;
  RunSameCalls(state, screen, "港町の富");
}
BENCHMARK(BM_ReferenceSameCalls);

// A window of the game's style holding a list of 300 rows, 22 of them shown.
struct ListWindow : GameStyles {
  CUI_ListView* list = nullptr;

  ListWindow() {
    manager.CreateControl("frame_asdialog", 1000, 100, 100, 600, 520, nullptr);
    auto* window = dynamic_cast<CUI_DialogBox*>(manager.GetControlByID(1000));
    window->SetText("セーブとロード", -1, -1);
    CUI_ControlManager& children = window->GetInnerManager();
    children.CreateControl("listview", 1001, 112, 132, 576, 470, nullptr);
    list = dynamic_cast<CUI_ListView*>(children.GetControlByID(1001));
    for (const char* title : {"名前", "日付", "シナリオ", "週"}) list->AddColumn(title, 130);
    for (int row = 0; row < 300; ++row) {
      list->AddRow(row, "港町の富の記録");
      list->SetCellText(row, 1, "20260412");
      list->SetCellText(row, 2, "北の大陸と魔王の塔");
      list->SetCellText(row, 3, std::to_string(row).c_str());
    }
  }
};

void BM_ListWindowFrame(benchmark::State& state) {
  ListWindow window;
  // Over the rows, the wheel turning one way for a while, then the other.
  RunFrames(state, window, [](CUI_ControlManager& manager, int frame) {
    manager.DispatchMouse(300, 300 + frame % 7, 0, (frame / 250) % 2 ? 1 : -1);
  });
}
BENCHMARK(BM_ListWindowFrame);

void BM_ReferenceListWindowCalls(benchmark::State& state) {
  ListWindow window;
  RunSameCalls(state, window, "港町の富の記録");
}
BENCHMARK(BM_ReferenceListWindowCalls);

const std::string kParagraph =
    "道を敷き、畑を耕し、市場と結んで、港町の富を行商人に託そう。Roads, farms and markets: "
    "週の終わりには貸借対照表と損益計算書が届き、勇者と魔王軍の進軍が植民地の運命を決める。";

void BM_WrapJapaneseParagraph(benchmark::State& state) {
  BindCountingLibrary();
  CUI_TextLines lines;
  for (auto _ : state) {
    lines.SetText(101, kParagraph.c_str(), 300);
    benchmark::DoNotOptimize(lines.GetLineCount());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kParagraph.size()));
}
BENCHMARK(BM_WrapJapaneseParagraph);

// Measuring each character once, without building lines.
void BM_ReferenceMeasureEachCharacter(benchmark::State& state) {
  BindCountingLibrary();
  for (auto _ : state) {
    int width = 0;
    for (size_t i = 0; i < kParagraph.size();) {
      const int length = IsSjisLeadByte(static_cast<unsigned char>(kParagraph[i])) ? 2 : 1;
      width += g_UILibrary.GetTextWidthWithFont(kParagraph.c_str() + i, length, 101, 0);
      i += length;
    }
    benchmark::DoNotOptimize(width);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kParagraph.size()));
}
BENCHMARK(BM_ReferenceMeasureEachCharacter);

}  // namespace
