// Program entry. The engine and the game frame are started from here as they land;
// until then the program starts and ends cleanly.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
