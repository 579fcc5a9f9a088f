// What the hardware builders share: bringing the device in line before pieces of one
// texture are queued, and queuing a piece as two triangles.
#pragma once

#include <cstdint>

struct ImageRecord;
struct TileDrawEntry;

// A corner of a piece on the screen and the texture coordinates it carries.
struct QuadVertex {
  float x;
  float y;
  float u;
  float v;
};

// Opens the scene and applies the draw state for the texture and flag word when the
// state is stale or either differs from what was applied last; queued vertices of
// another texture are drawn first.
void PrepareTileDraw(void* texture, int flags);
// The blend source's piece drawn in step with piece i of an image with `count` pieces:
// the same piece, or the first when the two images are cut differently. Binds its
// texture as the blend texture. Null for no blend source.
const TileDrawEntry* BindBlendPiece(const ImageRecord* blend, int i, int count);
// Queues the corners top-left, top-right, bottom-left, bottom-right as the triangles
// (0, 1, 2) and (3, 2, 1). blendUV: four (u, v) pairs of the blend texture, or null.
// Only the first vertex of each triangle gets the diffuse colour (flat shading reads no
// other). 0, or -1 when the batch has no room.
int QueuePiece(const QuadVertex* corners, const float* blendUV, uint32_t diffuse);
// The blend texture coordinates of an image-space point under a blend piece.
void BlendCoordinates(const TileDrawEntry& piece, float imageX, float imageY, float* u, float* v);
