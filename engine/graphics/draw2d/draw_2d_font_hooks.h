// What the fonts ask of graphics (engine/media/font/font_graphics.h), served by the 2D
// drawing: the draw state text reads, screen colours, the subtract emulation, and the
// glyph cache of the hardware path as an image (made, written a cell at a time, drawn a
// cell at a time tinted); on the software path the string drawing into the draw target.
// Masks are not served: no mask is ever active.
#pragma once

// Installs the table for the path the graphics system started on.
void BindFontGraphicsHooks();
// Back to the table of a graphics system that has not started.
void UnbindFontGraphicsHooks();
