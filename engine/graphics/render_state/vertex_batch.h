// The vertex batch: hardware draws append their vertices to one of five fixed buffers
// and the batch is drawn with one DrawPrimitiveUP when something forces it (a state
// change, a full buffer, another vertex kind or primitive type, the end of the frame, a
// read of the screen). Also the grid drawing of deformed images and the upload of the
// world, view and projection transforms.
#pragma once

#include <cstdint>

#include "engine/core/base/matrix_functions.h"
#include "engine/graphics/state/graphics_state.h"

enum VertexSpace : int {
  kVertexScreen = 0,  // pre-transformed screen positions
  kVertexWorld = 1,   // 3D positions
};
enum VertexKind : int {
  kVertexNoTexture = 0,
  kVertexOneTexture = 1,
  kVertexTwoTextures = 2,  // screen space only
};

// The layouts of the five buffers.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
};
struct ScreenTexturedVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
struct ScreenBlendVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float u0, v0;
  float u1, v1;
};
struct WorldVertex {
  float x, y, z;
  uint32_t diffuse;
};
struct WorldTexturedVertex {
  float x, y, z;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 20 && sizeof(ScreenTexturedVertex) == 28 && sizeof(ScreenBlendVertex) == 40 &&
                  sizeof(WorldVertex) == 16 && sizeof(WorldTexturedVertex) == 24,
              "vertex layouts");

// Each buffer holds at most this many bytes.
const int kVertexBufferBytes = 65536;

// The flexible vertex format, stride and capacity (in vertices) of a space and kind; 0
// for a combination that has no buffer.
uint32_t VertexFormatOf(int space, int kind);
int VertexStrideOf(int space, int kind);
int VertexCapacityOf(int space, int kind);
// The first vertex of the buffer of a space and kind, or null.
void* VertexBufferOf(int space, int kind);

// Clears every buffer, then gives every screen-space vertex z 0 and rhw 1 and every
// two-texture vertex a white specular colour, so that draws write only positions,
// colours and coordinates and nothing is ever drawn from stale memory. Empties the batch.
void PrepareVertexBatch();

// Room for count vertices of the space, kind and primitive type: the batch is flushed
// first when any of the three differs or the vertices would not fit below the kind's
// capacity. The first of the new vertices, or null for a combination without a buffer
// or more vertices than a buffer holds.
void* AppendBatchVertices(int space, int kind, uint32_t primitiveType, int count);

// Draws the pending vertices (unless the program is quitting or the stage set-up asked
// for nothing to be drawn) and empties the batch. A loading thread passes 1 and the
// flush runs on the main thread. 0, or -1 without a device (the batch is emptied all
// the same).
int FlushVertexBatch(int fromLoaderThread);
// Empties the batch without drawing.
void DiscardVertexBatch();

// Primitives in n vertices of the type: points n, lines n / 2, a line strip n - 1,
// triangles n / 3, a strip or fan n - 2 (never below 0); 0 for other types.
int PrimitiveCountOf(uint32_t primitiveType, int vertices);

// Sets the flexible vertex format unless it is the one set (a vertex declaration is
// then forgotten). The device's result, or 0 when nothing was sent.
int SetBatchVertexFormat(uint32_t fvf);
// Forgets the format and declaration on the device, so that the next draw sets its own.
void ForgetBatchVertexFormat();

// Draws a grid of columns x rows screen-space textured vertices (row by row) as
// indexed triangle strips of at most 1000 indices each. -1 without a device, for fewer
// than 2 columns or rows, more than 500 columns (a row pair would not fit a strip) or
// more vertices than 16-bit indices reach.
int DrawVertexGrid(int columns, int rows, const ScreenTexturedVertex* vertices);

// Each sets the device transform and writes the transposed matrix to the vertex-shader
// constants (world c94..c97, view c6..c9, projection c2..c5). The view upload also
// brings the shader lights 0..3 into view space. -1 without a device.
int UploadWorldTransform(const Matrix4* matrix);
int UploadViewTransform(const Matrix4* matrix);
int UploadProjectionTransform(const Matrix4* matrix);
// The device projection of the draw settings: projection x viewport matrix x the
// inverse draw-area matrix, through UploadProjectionTransform.
int UploadDeviceProjection();
