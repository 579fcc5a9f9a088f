// Shared pieces of the toolkit tests: the two style tables filled from text, a skin
// block written out, and a resource manager loaded from them over the fake library.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/tables/data_tables.h"
#include "game/ui/toolkit/resource_manager.h"
#include "tests/ui/ui_fake_library.h"

namespace ui_test {

const int kSkinPicture = 77;

// Replaces a program-wide table (named as its key) with the text.
inline void SetTable(const char* key, const std::string& text) {
  FindDataTable(key)->LoadFromMemory(text.data(), text.size(), std::string(key) + ".csv");
}

inline std::string Row(const std::vector<int>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + std::to_string(cells[i]);
  return line + "\n";
}

// A skin's six rows. Slice i's source is (x0 + 10 i, y0); its sizes are w[i] by h[i].
inline std::string SkinBlock(const std::string& name, const std::vector<int>& w, const std::vector<int>& h, int x0 = 0,
                             int y0 = 0, std::vector<int> colours = {1, 2, 3, 4, 5, 6}) {
  std::vector<int> xs, ys;
  for (int i = 0; i < 9; ++i) {
    xs.push_back(x0 + 10 * i);
    ys.push_back(y0);
  }
  return name + "\n" + Row(colours) + Row(xs) + Row(ys) + Row(w) + Row(h);
}

// A box skin with borders of the given size all round and a centre of 8 by 8.
inline std::string BoxSkin(const std::string& name, int border, int y0 = 0) {
  const int b = border;
  return SkinBlock(name, {b, 8, b, b, 8, b, b, 8, b}, {b, b, b, 8, 8, 8, b, b, b}, 0, y0);
}

// Scroll-bar parts: arrows 16 by 16, the track 16 across, thumb caps 4 and body 8.
inline std::string HBarSkin(const std::string& name, int y0 = 0) {
  return SkinBlock(name, {16, 16, 16, 4, 8, 4, 0, 0, 0}, {16, 16, 16, 16, 16, 16, 0, 0, 0}, 0, y0);
}
inline std::string VBarSkin(const std::string& name, int y0 = 0) {
  return SkinBlock(name, {16, 16, 16, 16, 16, 16, 0, 0, 0}, {16, 16, 16, 4, 8, 4, 0, 0, 0}, 0, y0);
}

// Skins "n", "h", "p", "d" (borders 2, 3, 4, 5; each on its own row of the picture),
// "on0".."on3", bars "hb" and "vb" and the styles of every type this toolkit makes.
inline std::string StandardSkins() {
  return BoxSkin("n", 2, 0) + BoxSkin("h", 3, 100) + BoxSkin("p", 4, 200) + BoxSkin("d", 5, 300) +
         BoxSkin("on0", 2, 400) + BoxSkin("on1", 2, 500) + BoxSkin("on2", 2, 600) + BoxSkin("on3", 2, 700) +
         HBarSkin("hb", 800) + VBarSkin("vb", 900);
}
inline std::string StandardStyles() {
  return "label,0,null,16,4,2,n,h,p,d\n"
         "button,1,null,16,6,2,n,h,p,d\n"
         "hscroll,2,null,12,4,0,hb,hb,hb,hb\n"
         "vscroll,3,null,12,4,0,vb,vb,vb,vb\n"
         "edit,4,null,16,4,2,n,h,p,d\n"
         "toggle,5,null,16,6,2,n,h,p,d,on0,on1,on2,on3\n";
}

// The containers' skins and styles: a column header "header" (corners 4 wide, normal
// skin "hd", then "h", "p", "d"), a list view "list" (rows 20 high, insets 3, rows odd "n", even "h", selected
// "p") and a dialog box "dialog" (title band 20, close button "button" 24 x 16, 30 from
// the right edge and 4 from the top).
inline std::string ContainerSkins() { return BoxSkin("hd", 4, 1000); }
inline std::string ContainerStyles() {
  return "header,6,null,16,6,2,hd,h,p,d\n"
         "list,7,null,16,4,2,n,n,n,d,header,vscroll,n,h,p,20,3,3,3,3\n"
         "dialog,8,null,16,7,2,n,n,n,d,20,button,30,4,24,16\n";
}

// The fake bound and a resource manager loaded from the standard tables.
class ToolkitTest : public testing::Test {
 protected:
  void SetUp() override {
    BindFake();
    SetTable("graphbox", StandardSkins() + ContainerSkins());
    SetTable("controls", StandardStyles() + ContainerStyles());
    ASSERT_EQ(resources_.Load(kSkinPicture), 0);
    ClearCalls();
  }
  void TearDown() override {
    SetTable("graphbox", "");
    SetTable("controls", "");
  }
  CUI_ResourceManager resources_;
};

}  // namespace ui_test
