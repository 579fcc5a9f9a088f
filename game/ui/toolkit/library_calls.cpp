#include "game/ui/toolkit/library_calls.h"

CUI_LibraryCalls g_UILibrary = {};
