#pragma once
// What the native tests may do to the POSIX side of the game model's seam.
#include <string>

// A function OsMoveWithoutReplacing calls with the target's name just before it moves, as
// another program could take that name then; null (the start): none.
void SetMoveRaceForTests(void (*takeName)(const std::string& to));
