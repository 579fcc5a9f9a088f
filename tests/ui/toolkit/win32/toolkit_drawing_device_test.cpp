// A toolkit dialog drawn by the real library through the interface's table of library
// calls, on the hardware and on the software path: a dialog box with its title, a
// button, a toggle, an edit and a text of Japanese lines, over a panel, drawn into the
// back screen and read back through the library's own read-back. The skins' slices must
// show the skin picture's pixels where the controls put them, and the texts must be
// drawn in their skins' text colours. The pictures are kept in the build tree's
// artefacts for a person to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/graphics_system.h"
#include "engine/media/image/image_loader.h"
#include "game/model/tables/data_tables.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/on_off_button.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/win32/library_binding.h"
#include "tests/core/core_test_support.h"
#include "tests/graphics/image_test_support.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using graphics_test::Pixels;

const int kWidth = 640;
const int kHeight = 480;

struct Drawn {
  Pixels screen;
  std::vector<std::string> failures;
};

class ToolkitDrawingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFailure()) return;
    for (const std::string& line : engine_test::LogLinesOf(folder_.file("Log.txt"))) {
      std::printf("log: %s\n", line.c_str());
    }
  }

  // Starts the library on the path, draws the dialog, checks it and reads it back.
  void DrawOn(bool hardware, const char* artefact) {
    previous_ = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
    SetLogFolder("");
    engine_test::MakeSettings(engine_test::ProcessTitle("zvツールキット"), kWidth, kHeight, 32);
    EnableHardwareRendering(hardware ? 1 : 0);
    const bool started = EngineStartup() == 0;
    if (started) {
      EXPECT_EQ(hardware ? 1 : 0, IsHardwarePath());
      DrawAndCheck(artefact);
    } else {
      ADD_FAILURE() << "the library did not start";
    }
    EngineShutdown();
    engine_test::DrainMessagesButQuit();
    EnableHardwareRendering(1);
    SetLogFolder("");
    SetCurrentDirectoryA(previous_.c_str());
  }

  void DrawAndCheck(const char* artefact) {
    ASSERT_EQ(0, BindToolkitLibrary());
    const std::string data = ZV_TEST_SOURCE_DIR "/../data/";
    ASSERT_EQ(0, FindDataTable("graphbox")->Load(data + "table/graphbox.csv"));
    ASSERT_EQ(0, FindDataTable("controls")->Load(data + "table/controls.csv"));
    // The skin picture is made into an image from the file's pixels (loading image files
    // is not the library's yet).
    PixelImage skin = {};
    ASSERT_EQ(0, LoadPixelImage((data + "res/pic/skin.png").c_str(), nullptr, 0, 0, &skin, 0));
    const int picture = graphics_test::ImageFromPicture(skin);
    ASSERT_GE(picture, 0);
    int w = 0;
    int h = 0;
    ASSERT_EQ(0, g_UILibrary.GetImageSize(picture, &w, &h));
    EXPECT_EQ(skin.width, w);

    CUI_ResourceManager resources;
    ASSERT_EQ(0, resources.Load(picture));
    CUI_MessageNotify owner;
    CUI_ControlManager manager;
    manager.Bind(&resources, &owner, nullptr);
    ASSERT_GE(manager.CreateControl("panel", 1, 0, 0, kWidth, kHeight, nullptr), 0);
    const int handle = manager.CreateControl("dialogbox", 2, 60, 40, 520, 400, nullptr);
    ASSERT_GE(handle, 0);
    auto* dialog = dynamic_cast<CUI_DialogBox*>(manager.GetControlAt(manager.FindIndexByHandle(handle)));
    ASSERT_NE(nullptr, dialog);
    dialog->SetText("港町の交易所", -1, -1);
    CUI_ControlManager& inner = dialog->GetInnerManager();
    ASSERT_GE(inner.CreateControl("heading_ink", 3, 80, 80, 480, 28, nullptr), 0);
    ASSERT_GE(inner.CreateControl("button", 4, 80, 130, 140, 28, nullptr), 0);
    ASSERT_GE(inner.CreateControl("toggle", 5, 240, 130, 140, 28, nullptr), 0);
    ASSERT_GE(inner.CreateControl("edit", 6, 80, 180, 300, 24, nullptr), 0);
    ASSERT_GE(inner.CreateControl("label_ink", 7, 80, 230, 460, 64, nullptr), 0);
    inner.GetControlByID(3)->SetText("港町の富を行商人に託そう", -1, -1);
    inner.GetControlByID(4)->SetText("出発する", -1, -1);
    inner.GetControlByID(5)->SetText("道路", -1, -1);
    static_cast<CUI_OnOffButton*>(inner.GetControlByID(5))->SetOn(true);
    inner.GetControlByID(6)->SetText("行商人の名前", -1, -1);
    inner.GetControlByID(7)->SetText("道を敷き、畑を耕し、市場と結んで、港町の富を行商人に託そう。", -1, -1);

    ASSERT_EQ(0, g_UILibrary.SetRenderScreen(-2));
    ASSERT_EQ(0, g_UILibrary.ClearRenderScreen(nullptr));
    EXPECT_EQ(0, manager.DrawAll());
    const Pixels screen = graphics_test::ReadScreen(0, 0, kWidth, kHeight);
    ASSERT_EQ(kWidth, screen.width);
#ifdef ZV_TEST_ARTEFACT_DIR
    graphics_test::SavePng(screen, std::string(ZV_TEST_ARTEFACT_DIR) + "/" + artefact);
#endif

    const Pixels skinPixels = graphics_test::PixelsOf(skin);
    // The box controls: the top-left corner slice and the centre slice, each at its first
    // opaque pixel (a corner may be rounded off by transparent pixels).
    const struct {
      const char* what;
      const CUI_Control* control;
      const CUI_Skin* skin;
    } boxes[] = {{"dialog", dialog, dialog->GetSkin(0)},
                 {"button", inner.GetControlByID(4), inner.GetControlByID(4)->GetSkin(0)},
                 {"toggle (on)", inner.GetControlByID(5), resources.FindSkin("toggle_on")},
                 {"edit", inner.GetControlByID(6), inner.GetControlByID(6)->GetSkin(0)}};
    for (const auto& box : boxes) {
      const CUI_Skin* s = box.skin;
      ASSERT_NE(nullptr, s) << box.what;
      ExpectSlice(screen, skinPixels, skin.format.alphaMask != 0, box.what, *s, 0, box.control->GetX(),
                  box.control->GetY());
      ExpectSlice(screen, skinPixels, skin.format.alphaMask != 0, box.what, *s, 4, box.control->GetX() + s->w[3],
                  box.control->GetY() + s->h[1]);
    }
    // The texts in their colours.
    for (int id : {3, 4, 7}) {
      const CUI_Control* control = inner.GetControlByID(id);
      const CUI_Skin* s = control->GetSkin(0);
      const int count = CountColour(screen, control->GetClientX(), control->GetClientY(), control->GetClientWidth(),
                                    control->GetTextLines().GetLineCount() * control->GetLineSpacing(),
                                    static_cast<uint32_t>(s->textRed << 16 | s->textGreen << 8 | s->textBlue));
      EXPECT_GE(count, 30) << "text of control " << id;
    }
    manager.DestroyAll();
    ReleasePixelImage(&skin);
  }

  // The slice's first opaque pixel along its diagonal must show the skin picture's pixel
  // where the slice is drawn with its top-left corner at (x, y).
  static void ExpectSlice(const Pixels& screen, const Pixels& skin, bool skinHasAlpha, const char* what,
                          const CUI_Skin& s, int slice, int x, int y) {
    for (int d = 0; d < s.w[slice] && d < s.h[slice]; ++d) {
      const uint32_t want = skin.at(s.x[slice] + d, s.y[slice] + d);
      // Black is the colour key of a picture without alpha.
      if (skinHasAlpha ? want >> 24 != 0xFF : (want & 0xFFFFFF) == 0) continue;
      EXPECT_LE(graphics_test::ChannelDistance(want, screen.at(x + d, y + d)), 2)
          << what << " slice " << slice << " at " << x + d << "," << y + d << ": skin " << graphics_test::Hex(want)
          << " read " << graphics_test::Hex(screen.at(x + d, y + d));
      return;
    }
    ADD_FAILURE() << what << " slice " << slice << " has no opaque pixel on its diagonal";
  }

  // Pixels of the box within 15 per channel of the colour.
  static int CountColour(const Pixels& screen, int x, int y, int width, int height, uint32_t rgb) {
    int count = 0;
    for (int row = y; row < y + height && row < screen.height; ++row) {
      for (int column = x; column < x + width && column < screen.width; ++column) {
        count += graphics_test::ChannelDistance(screen.rgb(column, row), rgb) <= 15;
      }
    }
    return count;
  }

  core_test::TempDir folder_;
  std::string previous_;
};

TEST_F(ToolkitDrawingTest, ADialogDrawsItsSkinsAndTextsOnBothPaths) {
  DrawOn(true, "ui_toolkit_dialog_hardware.png");
  DrawOn(false, "ui_toolkit_dialog_software.png");
}

}  // namespace
