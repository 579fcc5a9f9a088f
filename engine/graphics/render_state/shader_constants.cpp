#include "engine/graphics/render_state/shader_constants.h"

#include <cstring>

#include "engine/core/base/log.h"

namespace {

bool ValidRange(const ShaderConstantCache* cache, int kind, int start, int count) {
  if (cache == nullptr || kind < 0 || kind >= kShaderConstantKinds || start < 0 || count < 0 ||
      start > cache->slotCount[kind] || count > cache->slotCount[kind] - start) {
    LogPrintf("シェーダー定数の範囲が不正です(種類 %d 開始 %d 個数 %d)", kind, start, count);
    return false;
  }
  return true;
}

bool ValidLayer(int layer) {
  if (layer < 0 || layer >= kShaderConstantLayers) {
    LogPrintf("シェーダー定数のレイヤー番号が不正です(%d)", layer);
    return false;
  }
  return true;
}

// Adds [start, end) to the sorted list, merged with every range it touches or overlaps.
void AddRange(ShaderConstantLayer* l, int start, int end) {
  int i = 0;
  while (i < l->rangeCount && l->ranges[i].end < start) ++i;
  int j = i;
  while (j < l->rangeCount && l->ranges[j].start <= end) {
    if (l->ranges[j].start < start) start = l->ranges[j].start;
    if (l->ranges[j].end > end) end = l->ranges[j].end;
    ++j;
  }
  // ranges[i, j) become the one merged range.
  const int removed = j - i;
  if (removed == 0) {
    std::memmove(&l->ranges[i + 1], &l->ranges[i], sizeof(ShaderConstantRange) * (l->rangeCount - i));
    ++l->rangeCount;
  } else if (removed > 1) {
    std::memmove(&l->ranges[i + 1], &l->ranges[j], sizeof(ShaderConstantRange) * (l->rangeCount - j));
    l->rangeCount -= removed - 1;
  }
  l->ranges[i].start = static_cast<uint16_t>(start);
  l->ranges[i].end = static_cast<uint16_t>(end);
}

// Removes [start, end) from the list: ranges inside it go, ranges reaching over an edge
// are trimmed, and a range that holds it whole is split in two.
void RemoveRange(ShaderConstantLayer* l, int start, int end) {
  int out = 0;
  ShaderConstantRange kept[kMaxShaderConstantRanges + 1];
  for (int i = 0; i < l->rangeCount; ++i) {
    const ShaderConstantRange r = l->ranges[i];
    if (r.end <= start || r.start >= end) {
      kept[out++] = r;
      continue;
    }
    if (r.start < start) kept[out++] = {r.start, static_cast<uint16_t>(start)};
    if (r.end > end) kept[out++] = {static_cast<uint16_t>(end), r.end};
  }
  // A split leaves a gap of at least one slot, so the list still fits.
  std::memcpy(l->ranges, kept, sizeof(ShaderConstantRange) * out);
  l->rangeCount = out;
}

const uint8_t* SlotValue(const ShaderConstantCache* cache, int kind, int layer, int slot) {
  return cache->layers[kind][layer].values + slot * cache->elementSize[kind];
}

void Send(ShaderConstantCache* cache, int kind, int start, int count) {
  if (count <= 0 || cache->sink == nullptr || cache->sink->send == nullptr) return;
  cache->sink->send(cache->sink->context, kind, start, cache->mirror[kind] + start * cache->elementSize[kind], count);
}

// Copies the winners' values of [start, start + count) into the mirror and sends every run
// of slots that has a winner.
void SendWinners(ShaderConstantCache* cache, int kind, int start, int count) {
  const size_t size = cache->elementSize[kind];
  int run = -1;
  for (int slot = start; slot <= start + count; ++slot) {
    const bool won = slot < start + count && cache->winner[kind][slot] != kNoWinningLayer;
    if (won) {
      std::memcpy(cache->mirror[kind] + slot * size, SlotValue(cache, kind, cache->winner[kind][slot], slot), size);
      if (run < 0) run = slot;
    } else if (run >= 0) {
      Send(cache, kind, run, slot - run);
      run = -1;
    }
  }
}

}  // namespace

void InitShaderConstantCache(ShaderConstantCache* cache) {
  std::memset(cache, 0, sizeof *cache);
  for (int kind = 0; kind < kShaderConstantKinds; ++kind) {
    cache->slotCount[kind] = kShaderConstantSlots[kind];
    cache->elementSize[kind] = kShaderConstantSize[kind];
  }
  std::memset(cache->winner, kNoWinningLayer, sizeof cache->winner);
}

void SetShaderConstantSink(ShaderConstantCache* cache, const ShaderConstantSink* sink) { cache->sink = sink; }

int WriteShaderConstants(ShaderConstantCache* cache, int kind, int layer, int start, const void* values, int count,
                         int addRange) {
  if (!ValidRange(cache, kind, start, count) || !ValidLayer(layer)) return -1;
  if (values == nullptr) return LogPrintf("シェーダー定数の値がありません");
  if (count == 0) return 0;
  ShaderConstantLayer* l = &cache->layers[kind][layer];
  if (addRange) AddRange(l, start, start + count);
  const size_t size = cache->elementSize[kind];
  std::memcpy(l->values + start * size, values, count * size);
  std::memset(l->used + start, 1, count);
  if (!cache->active[layer]) return 0;

  bool higherWins = false;
  for (int slot = start; slot < start + count; ++slot) {
    const uint8_t w = cache->winner[kind][slot];
    if (w == kNoWinningLayer || w <= layer) {
      cache->winner[kind][slot] = static_cast<uint8_t>(layer);
    } else {
      higherWins = true;
    }
  }
  if (higherWins) {
    SendWinners(cache, kind, start, count);
  } else {
    UploadShaderConstantRange(values, start, cache, kind, count);
  }
  return 0;
}

int ClearShaderConstants(ShaderConstantCache* cache, int kind, int layer, int start, int count) {
  if (!ValidRange(cache, kind, start, count) || !ValidLayer(layer)) return -1;
  if (count == 0) return 0;
  ShaderConstantLayer* l = &cache->layers[kind][layer];
  RemoveRange(l, start, start + count);
  std::memset(l->used + start, 0, count);
  bool passed = false;
  for (int slot = start; slot < start + count; ++slot) {
    if (cache->winner[kind][slot] != layer) continue;
    // Only an active layer may take the slot over: an inactive one's values must not
    // reach the device.
    uint8_t next = kNoWinningLayer;
    for (int lower = layer - 1; lower >= 0; --lower) {
      if (cache->active[lower] && cache->layers[kind][lower].used[slot]) {
        next = static_cast<uint8_t>(lower);
        break;
      }
    }
    cache->winner[kind][slot] = next;
    passed = passed || next != kNoWinningLayer;
  }
  if (passed) SendWinners(cache, kind, start, count);
  return 0;
}

void SelectShaderConstantLayers(ShaderConstantCache* cache, int mask) {
  mask &= (1 << kShaderConstantLayers) - 1;
  if (mask == cache->activeMask) return;
  cache->activeMask = mask;
  for (int layer = 0; layer < kShaderConstantLayers; ++layer) cache->active[layer] = (mask >> layer) & 1;

  for (int kind = 0; kind < kShaderConstantKinds; ++kind) {
    uint8_t winners[kMaxShaderConstantSlots];
    std::memset(winners, kNoWinningLayer, sizeof winners);
    for (int layer = 0; layer < kShaderConstantLayers; ++layer) {
      if (!cache->active[layer]) continue;
      const ShaderConstantLayer& l = cache->layers[kind][layer];
      for (int r = 0; r < l.rangeCount; ++r) {
        for (int slot = l.ranges[r].start; slot < l.ranges[r].end; ++slot) winners[slot] = static_cast<uint8_t>(layer);
      }
    }
    const size_t size = cache->elementSize[kind];
    const int slots = cache->slotCount[kind];
    int run = -1;
    for (int slot = 0; slot <= slots; ++slot) {
      const bool changed =
          slot < slots && winners[slot] != cache->winner[kind][slot] && winners[slot] != kNoWinningLayer;
      if (slot < slots) cache->winner[kind][slot] = winners[slot];
      if (changed) {
        std::memcpy(cache->mirror[kind] + slot * size, SlotValue(cache, kind, winners[slot], slot), size);
        if (run < 0) run = slot;
      } else if (run >= 0) {
        Send(cache, kind, run, slot - run);
        run = -1;
      }
    }
  }
}

int UploadShaderConstantRange(const void* values, int start, ShaderConstantCache* cache, int kind, int count) {
  if (!ValidRange(cache, kind, start, count)) return -1;
  if (values != nullptr) {
    std::memcpy(cache->mirror[kind] + start * cache->elementSize[kind], values, count * cache->elementSize[kind]);
  }
  Send(cache, kind, start, count);
  return 0;
}
