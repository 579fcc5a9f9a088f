// An owner for the container tests that writes down what it hears, one line a
// notification: "<what> <sender id> <values>", the mouse moves left out unless asked.
#pragma once

#include <string>
#include <vector>

#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/dialog_box.h"

namespace ui_test {

struct Recorder : CUI_MessageNotify {
  std::vector<std::string> heard;
  bool keepMoves = false;

  void Note(const std::string& what, CUI_Control* sender, const std::string& values = "") {
    heard.push_back(what + " " + (sender ? std::to_string(sender->GetID()) : "null") + values);
  }
  static std::string Values(int a) { return " " + std::to_string(a); }
  static std::string Values(int a, int b) { return Values(a) + Values(b); }

  int OnMouseMove(CUI_Control* c, int, int, int, bool) override {
    if (keepMoves) Note("move", c);
    return 0;
  }
  int OnLButtonDown(CUI_Control* c, int, int, int, bool) override {
    Note("down", c);
    return 0;
  }
  int OnLButtonUp(CUI_Control* c, int, int, int, bool) override {
    Note("up", c);
    return 0;
  }
  int OnClick(CUI_Control* c, int index) override {
    Note("click", c, Values(index));
    return 0;
  }
  int OnColumnResize(CUI_Control* c, int column, int next) override {
    Note("resize", c, Values(column, next));
    return 0;
  }
  int OnListSelect(CUI_Control* c, int key, bool isDouble) override {
    Note("select", c, Values(key) + (isDouble ? " double" : ""));
    return 0;
  }
  int OnListColumnClick(CUI_Control* c, int column) override {
    Note("columnclick", c, Values(column));
    return 0;
  }
  int OnDialogClosed(CUI_DialogBox* dialog, int result) override {
    Note("closed", dialog, Values(result));
    return 0;
  }
};

}  // namespace ui_test
