// The layered shader-constant cache through which every shader constant reaches the
// device.
//
// Each of the six kinds of constant (vertex float4, int4 and bool, pixel float4, int4 and
// bool) is held in four layers. Layer 0 carries the engine's own constants; a higher
// layer, while active, overrides it where it has written. Per slot the cache knows the
// winning layer (the highest active layer that uses the slot), and it sends the device only
// the ranges whose winning value changes. A mirror of what was last sent lets the device
// be refilled whole after it is lost.
//
// Platform-neutral: the values go out through a sink that the Direct3D side binds while
// shaders are usable. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

enum ShaderConstantKind {
  kVertexFloatConstants = 0,
  kVertexIntConstants = 1,
  kVertexBoolConstants = 2,
  kPixelFloatConstants = 3,
  kPixelIntConstants = 4,
  kPixelBoolConstants = 5,
};

constexpr int kShaderConstantKinds = 6;
constexpr int kShaderConstantLayers = 4;
constexpr int kMaxShaderConstantSlots = 256;
constexpr size_t kMaxShaderConstantSize = 16;  // bytes of one float4 or int4; a bool is 4
// Ranges of one layer never touch (touching ranges are merged), so half the slots is the
// most a list can hold.
constexpr int kMaxShaderConstantRanges = kMaxShaderConstantSlots / 2;
constexpr uint8_t kNoWinningLayer = 255;

// Slots and bytes per slot of each kind.
constexpr int kShaderConstantSlots[kShaderConstantKinds] = {256, 16, 16, 224, 16, 16};
constexpr size_t kShaderConstantSize[kShaderConstantKinds] = {16, 16, 4, 16, 16, 4};

struct ShaderConstantRange {
  uint16_t start;
  uint16_t end;  // one past the last slot
};

struct ShaderConstantLayer {
  uint8_t values[kMaxShaderConstantSlots * kMaxShaderConstantSize];
  uint8_t used[kMaxShaderConstantSlots];
  ShaderConstantRange ranges[kMaxShaderConstantRanges];  // sorted
  int rangeCount;
};

// Where sent constants go: count constants of the kind from slot start, in the layout of
// the device calls (four floats, four ints or one BOOL each).
struct ShaderConstantSink {
  void* context;
  void (*send)(void* context, int kind, int start, const void* values, int count);
};

struct ShaderConstantCache {
  int slotCount[kShaderConstantKinds];
  size_t elementSize[kShaderConstantKinds];
  ShaderConstantLayer layers[kShaderConstantKinds][kShaderConstantLayers];
  uint8_t winner[kShaderConstantKinds][kMaxShaderConstantSlots];
  uint8_t mirror[kShaderConstantKinds][kMaxShaderConstantSlots * kMaxShaderConstantSize];
  int activeMask;  // bit i: layer i
  int active[kShaderConstantLayers];
  const ShaderConstantSink* sink;  // null: nothing reaches a device
};

// Clears everything: no values, no ranges, no winners, no layer active, no sink.
void InitShaderConstantCache(ShaderConstantCache* cache);
// The sink that sent ranges go to (null: none; the mirror is kept either way).
void SetShaderConstantSink(ShaderConstantCache* cache, const ShaderConstantSink* sink);

// Stores count constants of a kind into a layer from slot start (with addRange, the slots
// join the layer's range list, which decides the winners when layers are switched). When
// the layer is active it wins every slot that no higher layer holds, and the range is sent
// with the winning values. 0, or -1 with a log line for a kind, layer or range outside the
// cache or no values.
int WriteShaderConstants(ShaderConstantCache* cache, int kind, int layer, int start, const void* values, int count,
                         int addRange);
// Removes the range from the layer. Slots the layer was winning go to the highest lower
// active layer that uses them (or to none, leaving the device as it is), and those are sent
// again with their new values. 0, or -1 with a log line as above.
int ClearShaderConstants(ShaderConstantCache* cache, int kind, int layer, int start, int count);
// Makes the layers of mask (bit i = layer i) the active ones. Nothing when the mask is
// unchanged; otherwise the winners are worked out again from the active layers' ranges and
// every run of slots whose winner changed to a layer is sent with that layer's values.
void SelectShaderConstantLayers(ShaderConstantCache* cache, int mask);
// Sends count constants of a kind from slot start: values (copied into the mirror first), or
// with null the mirror's own values. 0, or -1 with a log line for a range outside the kind.
int UploadShaderConstantRange(const void* values, int start, ShaderConstantCache* cache, int kind, int count);
