// The gate every image draw passes: an empty draw area ends the draw successfully, an
// invalid or loading image (or a blend source smaller than it) refuses it; otherwise the
// window is waited for and a movie's frame brought in.
#pragma once

struct ImageRecord;

struct DrawGate {
  ImageRecord* record;
  const ImageRecord* blend;  // the blend source, or null
  bool hardware;             // the image lives in textures
};

// 1 when the draw goes on (gate filled), otherwise the draw's result (0 or -1). In
// draw_image.cpp.
int EnterDrawGate(int image, DrawGate* gate);
