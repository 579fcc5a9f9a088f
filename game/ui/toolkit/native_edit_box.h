// The one native text box of the program, which an edit control borrows while the
// player types into it: shown over the control, it takes the typing (and the input
// method) until the edit ends. The program installs the platform's box at start-up
// (win32/native_edit_box.cpp); tests install a fake. Positions are in the game window's
// client area.
//
// SetNativeEditBox and GetNativeEditBox are in edit.cpp, beside the edit in progress
// that installing another box ends.
#pragma once

#include <string>

class CUI_NativeEditBox {
 public:
  virtual ~CUI_NativeEditBox() = default;
  // Shows the box at the rectangle with the text, all of it selected, ready for typing.
  virtual void Open(int x, int y, int width, int height, const std::string& text) = 0;
  // Hides the box (and moves it out of the way).
  virtual void Close() = 0;
  // The text in the box now.
  virtual std::string GetText() const = 0;
  // Whether the point (client area) lies on the box, edges included.
  virtual bool ContainsPoint(int x, int y) const = 0;
};

// The box in use, or null (then edit controls cannot be edited). Returns the previous.
CUI_NativeEditBox* SetNativeEditBox(CUI_NativeEditBox* box);
CUI_NativeEditBox* GetNativeEditBox();
