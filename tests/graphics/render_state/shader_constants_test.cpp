#include "engine/graphics/render_state/shader_constants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct Sent {
  int kind;
  int start;
  int count;
  std::vector<float> values;  // float kinds: four per slot
  bool operator==(const Sent& o) const {
    return kind == o.kind && start == o.start && count == o.count && values == o.values;
  }
};

std::ostream& operator<<(std::ostream& os, const Sent& s) {
  os << "{kind " << s.kind << " start " << s.start << " count " << s.count << " values";
  for (float v : s.values) os << " " << v;
  return os << "}";
}

// One float4 constant per slot, each component the same tagged number: layer * 100 + slot.
std::vector<float> Vec(std::initializer_list<float> tags) {
  std::vector<float> out;
  for (float t : tags) out.insert(out.end(), {t, t, t, t});
  return out;
}

class ConstantCache : public ::testing::Test {
 protected:
  void SetUp() override {
    cache_ = std::make_unique<ShaderConstantCache>();
    InitShaderConstantCache(cache_.get());
    sink_.context = &sent_;
    sink_.send = [](void* context, int kind, int start, const void* values, int count) {
      Sent s{kind, start, count, {}};
      if (kind == kVertexFloatConstants || kind == kPixelFloatConstants) {
        s.values.resize(static_cast<size_t>(count) * 4);
        std::memcpy(s.values.data(), values, s.values.size() * sizeof(float));
      }
      static_cast<std::vector<Sent>*>(context)->push_back(s);
    };
    SetShaderConstantSink(cache_.get(), &sink_);
  }

  // Writes float4 constants tagged layer * 100 + slot into a layer.
  int Write(int layer, int start, int count, int kind = kPixelFloatConstants, int addRange = 1) {
    std::vector<float> v;
    for (int slot = start; slot < start + count; ++slot) {
      const float tag = static_cast<float>(layer * 100 + slot);
      v.insert(v.end(), {tag, tag, tag, tag});
    }
    return WriteShaderConstants(cache_.get(), kind, layer, start, v.data(), count, addRange);
  }

  std::vector<Sent> Take() {
    std::vector<Sent> out;
    out.swap(sent_);
    return out;
  }

  float Mirror(int kind, int slot) {
    float v = 0;
    std::memcpy(&v, cache_->mirror[kind] + slot * 16, sizeof v);
    return v;
  }

  // The layer's ranges as (start, end) pairs.
  std::vector<std::pair<int, int>> Ranges(int kind, int layer) {
    const ShaderConstantLayer& l = cache_->layers[kind][layer];
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < l.rangeCount; ++i) out.emplace_back(l.ranges[i].start, l.ranges[i].end);
    return out;
  }

  std::unique_ptr<ShaderConstantCache> cache_;
  ShaderConstantSink sink_{};
  std::vector<Sent> sent_;
};

const int kPF = kPixelFloatConstants;
using Pairs = std::vector<std::pair<int, int>>;

TEST_F(ConstantCache, AnInactiveLayerSendsNothingUntilActivatedAndClearingRestoresLayerZero) {
  SelectShaderConstantLayers(cache_.get(), 1);
  ASSERT_EQ(Write(0, 4, 3), 0);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 4, 3, Vec({4, 5, 6})}}));

  ASSERT_EQ(Write(1, 5, 3), 0);
  EXPECT_TRUE(Take().empty()) << "layer 1 is not active";
  EXPECT_EQ(Mirror(kPF, 5), 5);

  SelectShaderConstantLayers(cache_.get(), 3);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 5, 3, Vec({105, 106, 107})}}));
  EXPECT_EQ(Mirror(kPF, 6), 106);

  ASSERT_EQ(ClearShaderConstants(cache_.get(), kPF, 1, 5, 3), 0);
  // Slots 5 and 6 go back to layer 0; slot 7 has no lower layer and is left as it is.
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 5, 2, Vec({5, 6})}}));
  EXPECT_EQ(cache_->winner[kPF][7], kNoWinningLayer);
  EXPECT_EQ(Mirror(kPF, 7), 107);

  SelectShaderConstantLayers(cache_.get(), 3);
  EXPECT_TRUE(Take().empty()) << "the same mask again changes nothing";
}

TEST_F(ConstantCache, AHigherActiveLayerWinsOverLaterLowerWrites) {
  SelectShaderConstantLayers(cache_.get(), 0b101);
  ASSERT_EQ(Write(2, 2, 1), 0);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 2, 1, Vec({202})}}));
  // Layer 0 rewrites slots 0..3: the range goes out with layer 2's value kept in slot 2.
  ASSERT_EQ(Write(0, 0, 4), 0);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 0, 4, Vec({0, 1, 202, 3})}}));
  EXPECT_EQ(cache_->winner[kPF][2], 2);
  EXPECT_EQ(cache_->winner[kPF][1], 0);

  // Switching layer 2 off gives slot 2 back to layer 0 (only that slot changes hands).
  SelectShaderConstantLayers(cache_.get(), 0b001);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 2, 1, Vec({2})}}));
  // And on again: only slot 2 is sent.
  SelectShaderConstantLayers(cache_.get(), 0b101);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 2, 1, Vec({202})}}));
}

TEST_F(ConstantCache, ClearingHandsASlotToTheHighestLowerActiveLayer) {
  SelectShaderConstantLayers(cache_.get(), 0b1011);  // layers 0, 1 and 3
  Write(0, 10, 2);
  Write(1, 10, 2);
  Write(2, 10, 2);  // inactive: stored, not sent
  Write(3, 10, 2);
  Take();
  ASSERT_EQ(ClearShaderConstants(cache_.get(), kPF, 3, 10, 2), 0);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 10, 2, Vec({110, 111})}})) << "layer 1, not the inactive layer 2";
  ASSERT_EQ(ClearShaderConstants(cache_.get(), kPF, 1, 11, 1), 0);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 11, 1, Vec({11})}}));
  // Clearing a layer that wins nothing there sends nothing.
  ASSERT_EQ(ClearShaderConstants(cache_.get(), kPF, 2, 10, 2), 0);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ConstantCache, RangesMergeTrimAndSplit) {
  Write(1, 0, 4);
  Write(1, 4, 4);  // touches: one range
  Write(1, 10, 2);
  Write(1, 20, 1);
  Write(1, 2, 3);  // inside: nothing new
  EXPECT_EQ(Ranges(kPF, 1), (Pairs{{0, 8}, {10, 12}, {20, 21}}));
  Write(1, 8, 12);  // reaches from 8 to 20: everything merges
  EXPECT_EQ(Ranges(kPF, 1), (Pairs{{0, 21}}));

  ClearShaderConstants(cache_.get(), kPF, 1, 5, 2);  // splits
  EXPECT_EQ(Ranges(kPF, 1), (Pairs{{0, 5}, {7, 21}}));
  ClearShaderConstants(cache_.get(), kPF, 1, 3, 6);  // trims both sides of the gap
  EXPECT_EQ(Ranges(kPF, 1), (Pairs{{0, 3}, {9, 21}}));
  ClearShaderConstants(cache_.get(), kPF, 1, 0, 3);   // removes a whole range
  ClearShaderConstants(cache_.get(), kPF, 1, 20, 5);  // reaching past the end
  EXPECT_EQ(Ranges(kPF, 1), (Pairs{{9, 20}}));

  // Activating the layer sends exactly what its ranges hold, as runs.
  Take();
  SelectShaderConstantLayers(cache_.get(), 0b10);
  std::vector<Sent> sent = Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].start, 9);
  EXPECT_EQ(sent[0].count, 11);
  EXPECT_EQ(sent[0].values[0], 109);
}

TEST_F(ConstantCache, EveryOtherSlotKeepsTheRangeListWithinItsBound) {
  for (int slot = 0; slot < 256; slot += 2) ASSERT_EQ(Write(0, slot, 1, kVertexFloatConstants), 0);
  EXPECT_EQ(cache_->layers[kVertexFloatConstants][0].rangeCount, kMaxShaderConstantRanges);
  ClearShaderConstants(cache_.get(), kVertexFloatConstants, 0, 1, 254);
  EXPECT_EQ(Ranges(kVertexFloatConstants, 0), (Pairs{{0, 1}}));
}

TEST_F(ConstantCache, WritesWithoutARangeAreForgottenAtTheNextSwitch) {
  SelectShaderConstantLayers(cache_.get(), 0b11);
  Write(1, 30, 1, kPF, 0);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kPF, 30, 1, Vec({130})}}));
  EXPECT_EQ(cache_->winner[kPF][30], 1);
  SelectShaderConstantLayers(cache_.get(), 0b01);
  SelectShaderConstantLayers(cache_.get(), 0b11);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(cache_->winner[kPF][30], kNoWinningLayer);
}

TEST_F(ConstantCache, KindsAreKeptApartWithTheirOwnSizes) {
  SelectShaderConstantLayers(cache_.get(), 1);
  const int bools[3] = {1, 0, 1};
  ASSERT_EQ(WriteShaderConstants(cache_.get(), kVertexBoolConstants, 0, 13, bools, 3, 1), 0);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].kind, kVertexBoolConstants);
  EXPECT_EQ(std::memcmp(cache_->mirror[kVertexBoolConstants] + 13 * 4, bools, sizeof bools), 0);
  EXPECT_EQ(cache_->winner[kPixelBoolConstants][13], kNoWinningLayer);
  const int ints[4] = {7, 8, 9, 10};
  ASSERT_EQ(WriteShaderConstants(cache_.get(), kPixelIntConstants, 0, 15, ints, 1, 1), 0);
  EXPECT_EQ(std::memcmp(cache_->mirror[kPixelIntConstants] + 15 * 16, ints, sizeof ints), 0);
}

TEST_F(ConstantCache, UploadSendsTheMirrorWhenGivenNoValuesAndKeepsItWithoutASink) {
  SetShaderConstantSink(cache_.get(), nullptr);
  SelectShaderConstantLayers(cache_.get(), 1);
  Write(0, 0, 2, kVertexFloatConstants);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Mirror(kVertexFloatConstants, 1), 1) << "the mirror follows without a device";
  SetShaderConstantSink(cache_.get(), &sink_);
  ASSERT_EQ(UploadShaderConstantRange(nullptr, 0, cache_.get(), kVertexFloatConstants, 2), 0);
  EXPECT_EQ(Take(), (std::vector<Sent>{{kVertexFloatConstants, 0, 2, Vec({0, 1})}}));
}

TEST_F(ConstantCache, RefusesWhatLiesOutsideTheCache) {
  SelectShaderConstantLayers(cache_.get(), 0xF);
  const float v[4 * 256] = {};
  struct Bad {
    int kind, layer, start, count;
  };
  const Bad bad[] = {{-1, 0, 0, 1},
                     {6, 0, 0, 1},
                     {kPF, 4, 0, 1},
                     {kPF, -1, 0, 1},
                     {kPF, 0, -1, 1},
                     {kPF, 0, 0, -1},
                     {kPF, 0, 224, 1},
                     {kPF, 0, 200, 25},
                     {kVertexIntConstants, 0, 16, 1},
                     {kVertexFloatConstants, 0, 0, 257}};
  for (const Bad& b : bad) {
    EXPECT_EQ(WriteShaderConstants(cache_.get(), b.kind, b.layer, b.start, v, b.count, 1), -1);
    EXPECT_EQ(ClearShaderConstants(cache_.get(), b.kind, b.layer, b.start, b.count), -1);
  }
  EXPECT_EQ(UploadShaderConstantRange(v, 220, cache_.get(), kPF, 5), -1);
  EXPECT_EQ(WriteShaderConstants(cache_.get(), kPF, 0, 0, nullptr, 1, 1), -1);
  EXPECT_TRUE(Take().empty());
  // The last slots of a kind are in range.
  EXPECT_EQ(WriteShaderConstants(cache_.get(), kPF, 0, 223, v, 1, 1), 0);
  EXPECT_EQ(WriteShaderConstants(cache_.get(), kVertexFloatConstants, 3, 0, v, 256, 1), 0);
}

}  // namespace
