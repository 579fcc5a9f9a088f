// Checks of a text line that must stay on one line of its control (the guide lines, the
// log box's newest line): the text fits the control's width on one line, and a text that
// was too long shows the words around the name it names whole and the name's start,
// ended with "." as a fitted text is cut.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/fitted_text.h"

namespace ui_test {

inline void ExpectOneLine(const CUI_Control& line) {
  EXPECT_EQ(line.GetTextLines().GetLineCount(), 1);
  EXPECT_LE(OneLineWidth(line.GetText().c_str(), line.GetFont()), line.GetClientWidth());
}

// The line shows head, the start of the name cut with ".", then tail.
inline void ExpectNameCut(const CUI_Control& line, const std::string& head, const std::string& name,
                          const std::string& tail) {
  ExpectOneLine(line);
  const std::string shown = line.GetText();
  ASSERT_GT(shown.size(), head.size() + tail.size() + 2) << "nothing of the name is left: " << shown;
  EXPECT_EQ(shown.substr(0, head.size()), head);
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
  const std::string cut = shown.substr(head.size(), shown.size() - head.size() - tail.size());
  EXPECT_EQ(cut.back(), '.');
  EXPECT_EQ(name.compare(0, cut.size() - 1, cut, 0, cut.size() - 1), 0) << "not the name's start: " << cut;
}

}  // namespace ui_test
