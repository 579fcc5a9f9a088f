// The on-screen log: a font and an 80-line text area prepared at start-up and ended at
// shut-down. Not built yet (it needs fonts): both steps do nothing.
#pragma once

int InitLogScreen();
int EndLogScreen();
