#include "engine/graphics/draw2d/quad_piece.h"

#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"

void PrepareTileDraw(void* texture, int flags) {
  BeginDeviceScene();
  const DeviceStateCache& state = Graphics().deviceState;
  if (!state.stateChanged && texture == state.lastDrawTexture && flags == state.lastDrawFlags &&
      texture == state.drawTexture) {
    return;
  }
  if (texture != state.drawTexture) FlushVertexBatch(0);
  ApplyDrawState(texture, flags);
}

const TileDrawEntry* BindBlendPiece(const ImageRecord* blend, int i, int count) {
  if (blend == nullptr || blend->tileEntryCount == 0) return nullptr;
  const TileDrawEntry* pieces = ImageTileEntries(blend);
  const TileDrawEntry& piece = blend->tileEntryCount == count ? pieces[i] : pieces[0];
  SetDeviceBlendTexture(piece.tile->texture, static_cast<float>(piece.tile->textureWidth),
                        static_cast<float>(piece.tile->textureHeight));
  return &piece;
}

void BlendCoordinates(const TileDrawEntry& piece, float imageX, float imageY, float* u, float* v) {
  *u = (imageX - static_cast<float>(piece.destX - piece.sourceX)) / static_cast<float>(piece.tile->textureWidth);
  *v = (imageY - static_cast<float>(piece.destY - piece.sourceY)) / static_cast<float>(piece.tile->textureHeight);
}

int QueuePiece(const QuadVertex* corners, const float* blendUV, uint32_t diffuse) {
  static const int kOrder[6] = {0, 1, 2, 3, 2, 1};
  const float z = Graphics().draw.depth2DValue;
  if (blendUV == nullptr) {
    auto* v =
        static_cast<ScreenTexturedVertex*>(AppendBatchVertices(kVertexScreen, kVertexOneTexture, kPtTriangleList, 6));
    if (v == nullptr) return -1;
    for (int i = 0; i < 6; ++i) {
      const QuadVertex& c = corners[kOrder[i]];
      v[i].x = c.x;
      v[i].y = c.y;
      v[i].z = z;
      v[i].u = c.u;
      v[i].v = c.v;
    }
    v[0].diffuse = diffuse;
    v[3].diffuse = diffuse;
    return 0;
  }
  auto* v = static_cast<ScreenBlendVertex*>(AppendBatchVertices(kVertexScreen, kVertexTwoTextures, kPtTriangleList, 6));
  if (v == nullptr) return -1;
  for (int i = 0; i < 6; ++i) {
    const QuadVertex& c = corners[kOrder[i]];
    v[i].x = c.x;
    v[i].y = c.y;
    v[i].z = z;
    v[i].u0 = c.u;
    v[i].v0 = c.v;
    v[i].u1 = blendUV[2 * kOrder[i]];
    v[i].v1 = blendUV[2 * kOrder[i] + 1];
  }
  v[0].diffuse = diffuse;
  v[3].diffuse = diffuse;
  return 0;
}
