// The program's one native text box as the edits see it, for the native tests: where it
// was opened, what it holds (a test types by setting the text), how often it opened and
// closed.
#pragma once

#include <string>

#include "game/ui/toolkit/native_edit_box.h"

namespace ui_test {

struct FakeNativeEditBox : CUI_NativeEditBox {
  bool shown = false;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
  int opens = 0, closes = 0;
  void Open(int ox, int oy, int w, int h, const std::string& t) override {
    shown = true;
    x = ox;
    y = oy;
    width = w;
    height = h;
    text = t;
    ++opens;
  }
  void Close() override {
    shown = false;
    ++closes;
  }
  std::string GetText() const override { return text; }
  bool ContainsPoint(int px, int py) const override {
    return shown && x <= px && px <= x + width && y <= py && py <= y + height;
  }
};

}  // namespace ui_test
