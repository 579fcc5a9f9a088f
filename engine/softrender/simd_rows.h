// Row forms of two operations on 32-bit pixels, four pixels at a time with SSE2: the copy
// of an alpha source weighted by its alpha (mode 0, and mode 1 at parameter 255) and the
// scaled saturating add of a plain source (mode 2). The stretched blit and the textured
// triangle hand them their calls without tint and blend image; they give the very pixels
// of the general pixel loops. They follow the processor flag of the packed byte forms
// (SetMemImageMmxAvailable); without SSE2 they take no call.
#pragma once

#include "engine/softrender/kernel_loops.h"

namespace softrender {

// Each draws the whole job and returns true, or returns false without drawing when the
// call needs the general pixel loops.
bool RunSimdStretchRows(const DrawJob& job, const OpChoice& choice);
bool RunSimdTriangleSpans(const DrawJob& job, const OpChoice& choice);

}  // namespace softrender
