// Not built yet: the on-screen log, which needs the font module. Both steps do nothing.
#include "engine/core/log_screen.h"

int InitLogScreen() { return 0; }
int EndLogScreen() { return 0; }
