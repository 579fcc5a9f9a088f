// The fog of 3D drawing: mode, colour and range, kept in the draw settings and sent to
// the device only when they change. Whether a draw is fogged is the draw's own choice
// and the fog switch of the draw settings.
#pragma once

// The Direct3D fog mode: 0 none, 1 exponential, 2 squared exponential, 3 linear. 0.
int SelectFogMode(int mode);
// Stored as 0xFF000000 | R << 16 | G << 8 | B, each component cut to its low 8 bits. 0.
int SelectFogColor(int red, int green, int blue);
int SetFogRange(float start, float end);
