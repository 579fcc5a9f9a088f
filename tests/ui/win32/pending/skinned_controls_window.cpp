// Draws a panel of skinned controls with Japanese text in the library's window, for the
// screenshot test skinned_controls_screenshot.sh. It writes what the screenshot must show
// to a file: pixels of the skin picture that must appear at points of the window, and
// boxes that must hold text in a colour; then it keeps drawing until the file named
// "<expectations>.done" appears (or a minute has passed) and ends the library.
//
// Usage: ui_skinned_controls.exe <data folder> <expectations file>
//
// It needs the library's drawing, fonts and text behind the interface's table of library
// calls: until game/ui/win32/library_binding.cpp binds them, LoadImageFile refuses and the
// program ends with 2. To run it, add to tests/CMakeLists.txt (Windows tree):
//   add_executable(ui_skinned_controls ui/win32/pending/skinned_controls_window.cpp)
//   target_link_libraries(ui_skinned_controls PRIVATE zv_ui zv_library)
//   add_test(NAME ui_skinned_controls_screenshot_display
//            COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/pending/skinned_controls_screenshot.sh
//                    ${CMAKE_BINARY_DIR} $<TARGET_FILE:ui_skinned_controls> ${PROJECT_SOURCE_DIR}/data
//                    ${CMAKE_BINARY_DIR}/artefacts/ui_skinned_controls.png)
//   set_tests_properties(ui_skinned_controls_screenshot_display PROPERTIES LABELS "win;ui;display"
//                        FIXTURES_REQUIRED wine_env RESOURCE_LOCK x_display TIMEOUT 300)
#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/core/system/window.h"
#include "engine/graphics/screen_settings.h"
#include "engine/library/game_library.h"
#include "game/model/tables/data_tables.h"
#include "game/ui/control_manager.h"
#include "game/ui/on_off_button.h"
#include "game/ui/resource_manager.h"
#include "game/ui/scroll_bar.h"
#include "game/ui/win32/library_binding.h"

namespace {

const int kBackScreen = -2;

struct Expectations {
  std::FILE* file;
  int originX, originY;  // the client area on the screen

  // The pixel of the skin picture at (sx, sy) must show at (x, y) of the client area.
  void Pixel(const char* what, int x, int y, int sx, int sy) {
    std::fprintf(file, "pixel %d %d %d %d %s\n", originX + x, originY + y, sx, sy, what);
  }
  // A slice's pixel (dx, dy) from its top-left corner, drawn at (x, y) for that corner.
  void SlicePixel(const char* what, const CUI_Skin* skin, int slice, int x, int y, int dx, int dy) {
    Pixel(what, x + dx, y + dy, skin->x[slice] + dx, skin->y[slice] + dy);
  }
  // Some pixels of the box must be in the skin's text colour.
  void Text(const char* what, const CUI_Control* control) {
    const CUI_Skin* skin = control->GetSkin(0);
    const int x = originX + control->GetClientX(), y = originY + control->GetClientY();
    std::fprintf(file, "text %d %d %d %d %d %d %d %s\n", x, y, control->GetClientWidth(),
                 control->GetTextLines().GetLineCount() * control->GetLineSpacing(), skin->textRed, skin->textGreen,
                 skin->textBlue, what);
  }
};

// The box control's top-left corner and a pixel of its centre next to its margins, where
// no text is drawn.
void ExpectBox(Expectations& out, const char* what, const CUI_Control* control, const CUI_Skin* skin) {
  out.SlicePixel(what, skin, 0, control->GetX(), control->GetY(), 0, 0);
  out.SlicePixel(what, skin, 4, control->GetX() + skin->w[3], control->GetY() + skin->h[1], 1, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ui_skinned_controls <data folder> <expectations file>\n");
    return 1;
  }
  const std::string data = argv[1];
  const std::string expectationsPath = argv[2];
  SetMainWindowTitle("zv skinned controls");
  SetRunWhileInactive(1);
  ChangeWindowMode(1);
  SetScreenMode(640, 480, 16, 60);
  if (EngineStartup() != 0) return 1;
  BindToolkitLibrary();
  FindDataTable("graphbox")->Load(data + "/table/graphbox.csv");
  FindDataTable("controls")->Load(data + "/table/controls.csv");
  const int picture = g_UILibrary.LoadImageFile((data + "/res/pic/skin.png").c_str(), 0);
  CUI_ResourceManager resources;
  if (picture == -1 || resources.Load(picture) != 0) {
    EngineShutdown();
    return 2;
  }

  CUI_MessageNotify owner;
  CUI_ControlManager manager;
  manager.Bind(&resources, &owner, nullptr);
  manager.ResetMouseState();
  manager.CreateControl("panel", 1, 20, 20, 600, 440, nullptr);
  manager.CreateControl("heading", 2, 40, 36, 560, 28, nullptr);
  manager.CreateControl("button", 3, 40, 90, 140, 28, nullptr);
  manager.CreateControl("toggle", 4, 200, 90, 140, 28, nullptr);
  manager.CreateControl("edit", 5, 40, 140, 300, 24, nullptr);
  manager.CreateControl("hscroll", 6, 40, 190, 300, 16, nullptr);
  manager.CreateControl("vscroll", 7, 580, 40, 16, 400, nullptr);
  manager.CreateControl("label", 8, 40, 230, 520, 64, nullptr);
  manager.GetControlByID(2)->SetText("港町の富を行商人に託そう", -1, -1);
  manager.GetControlByID(3)->SetText("出発する", -1, -1);
  manager.GetControlByID(4)->SetText("道路", -1, -1);
  static_cast<CUI_OnOffButton*>(manager.GetControlByID(4))->SetOn(true);
  manager.GetControlByID(5)->SetText("行商人の名前", -1, -1);
  auto* hscroll = static_cast<CUI_ScrollBar*>(manager.GetControlByID(6));
  hscroll->SetRange(0, 100, 20, 1, 10);
  hscroll->SetPos(30);
  static_cast<CUI_ScrollBar*>(manager.GetControlByID(7))->SetRange(0, 50, 10, 1, 5);
  manager.GetControlByID(8)->SetText("道を敷き、畑を耕し、市場と結んで、港町の富を行商人に託そう。", -1, -1);

  const DWORD start = GetTickCount();
  bool written = false;
  for (int frame = 0; GetTickCount() - start < 60000; ++frame) {
    if (ServiceWindowMessages() == -1) break;
    g_UILibrary.SetRenderScreen(kBackScreen);
    g_UILibrary.ClearRenderScreen(nullptr);
    manager.DrawAll();
    g_UILibrary.PresentScreen();
    if (frame == 30 && !written) {
      int client[4];
      GetClientRectOnScreen(client);
      std::FILE* file = std::fopen(expectationsPath.c_str(), "w");
      if (!file) break;
      Expectations out{file, client[0], client[1]};
      ExpectBox(out, "panel", manager.GetControlByID(1), resources.FindSkin("panel"));
      ExpectBox(out, "button", manager.GetControlByID(3), resources.FindSkin("button"));
      ExpectBox(out, "toggle", manager.GetControlByID(4), resources.FindSkin("toggle_on"));
      ExpectBox(out, "edit", manager.GetControlByID(5), resources.FindSkin("edit"));
      const CUI_Skin* bar = resources.FindSkin("hscroll");
      out.SlicePixel("scroll back arrow", bar, 0, hscroll->GetBackArrow().x, hscroll->GetBackArrow().y, 8, 8);
      out.SlicePixel("scroll thumb", bar, 3, hscroll->GetThumb().x, hscroll->GetThumb().y, 1, 8);
      out.SlicePixel("scroll forward arrow", bar, 2, hscroll->GetForwardArrow().x, hscroll->GetForwardArrow().y, 8, 8);
      out.Text("heading", manager.GetControlByID(2));
      out.Text("label", manager.GetControlByID(8));
      std::fclose(file);
      written = true;
    }
    if (written && GetFileAttributesA((expectationsPath + ".done").c_str()) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(15);
  }
  manager.DestroyAll();
  EngineShutdown();
  return written ? 0 : 3;
}
