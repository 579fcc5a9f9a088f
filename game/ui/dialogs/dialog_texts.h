// The fixed texts of a dialog's children: each child named by id gets the text of a key
// of the text table. A child missing from the layout is skipped.
#pragma once

#include <cstddef>

class CUI_DialogBox;

struct CZVChildTextKey {
  int id;
  const char* key;
};

// Every listed child's text := the text of its key. 0.
int SetChildTextKeys(CUI_DialogBox& dialog, const CZVChildTextKey* keys, size_t count);
template <size_t N>
int SetChildTextKeys(CUI_DialogBox& dialog, const CZVChildTextKey (&keys)[N]) {
  return SetChildTextKeys(dialog, keys, N);
}

// Enables the child. 0, or -1 when there is no such child.
int EnableChild(CUI_DialogBox& dialog, int id);
