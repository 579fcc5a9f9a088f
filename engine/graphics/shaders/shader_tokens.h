// Shape checks of Direct3D 9 shader bytecode before it is handed to the device.
#pragma once

#include <cstddef>
#include <cstdint>

// 0 when bytes hold one whole program of shader model 2 or 3 of the wanted kind (vertex 1,
// pixel 0): a version token, instructions and comments whose lengths stay inside the
// bytes, and the end token as the last token. -1 otherwise (nothing is logged; the caller
// names the program).
int CheckShaderProgram(const uint8_t* bytes, size_t size, int vertex);
