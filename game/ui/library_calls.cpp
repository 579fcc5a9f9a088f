#include "game/ui/library_calls.h"

CUI_LibraryCalls g_UILibrary = {};
