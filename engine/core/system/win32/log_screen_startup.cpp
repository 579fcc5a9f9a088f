// Not built yet: the on-screen log, which needs the font module. Both steps do nothing.
#include "engine/core/system/log_screen.h"

int InitLogScreen() { return 0; }
int EndLogScreen() { return 0; }
