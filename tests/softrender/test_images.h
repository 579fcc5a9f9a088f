// Test images for the software renderer: MEMIMGs over exact-size caller buffers with
// canary bytes on both sides, so that any write outside the pixels shows.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/softrender/softrender.h"

namespace srtest {

constexpr size_t kCanaryBytes = 64;
constexpr uint8_t kCanary = 0xA5;

// The tint that leaves the colours as they are.
constexpr uint32_t kWhiteTint = 0xFFFFFF;

inline int BytesPerPixel(int colorType, int palette, int alpha) {
  if (palette) return 1;
  switch (colorType) {
    case 0:
      return alpha ? 4 : 2;
    case 1:
      return 4;
    case 2:
      return 1;
    default:
      return 2;
  }
}

class GuardedImage {
 public:
  GuardedImage(int width, int height, int colorType, int palette = 0, int alpha = 0, uint32_t key = 0)
      : bytes_(BytesPerPixel(colorType, palette, alpha)),
        pitch_(width * bytes_),
        buffer_(2 * kCanaryBytes + static_cast<size_t>(pitch_) * height, kCanary) {
    created_ = CreateMemImage(&img_, width, height, pitch_, key, colorType, palette, alpha,
                              buffer_.data() + kCanaryBytes) == 0;
  }
  ~GuardedImage() { ReleaseMemImage(&img_); }
  GuardedImage(const GuardedImage&) = delete;
  GuardedImage& operator=(const GuardedImage&) = delete;

  bool created() const { return created_; }
  MEMIMG* get() { return &img_; }
  const MEMIMG* get() const { return &img_; }
  int bytes() const { return bytes_; }
  int width() const { return img_.width; }
  int height() const { return img_.height; }
  uint8_t* pixels() { return buffer_.data() + kCanaryBytes; }
  const uint8_t* pixels() const { return buffer_.data() + kCanaryBytes; }
  size_t pixelBytes() const { return buffer_.size() - 2 * kCanaryBytes; }

  uint32_t Get(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, pixels() + y * pitch_ + x * bytes_, static_cast<size_t>(bytes_));
    return v;
  }
  void Set(int x, int y, uint32_t v) {
    std::memcpy(pixels() + y * pitch_ + x * bytes_, &v, static_cast<size_t>(bytes_));
  }
  void FillAll(uint32_t v) {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) Set(x, y, v);
  }
  void SetPalette16(int i, uint16_t v) { std::memcpy(static_cast<uint8_t*>(img_.storage->palette) + 2 * i, &v, 2); }
  void SetPalette32(int i, uint32_t v) { std::memcpy(static_cast<uint8_t*>(img_.storage->palette) + 4 * i, &v, 4); }

  bool CanariesIntact() const {
    for (size_t i = 0; i < kCanaryBytes; ++i) {
      if (buffer_[i] != kCanary || buffer_[buffer_.size() - 1 - i] != kCanary) return false;
    }
    return true;
  }
  // Pixels and palette of another image of the same shape.
  void CopyFrom(const GuardedImage& other) {
    std::memcpy(pixels(), other.pixels(), pixelBytes());
    if (img_.storage->palette && other.img_.storage->palette) {
      std::memcpy(img_.storage->palette, other.img_.storage->palette, 256 * 4);
    }
  }
  bool SamePixels(const GuardedImage& other) const { return std::memcmp(pixels(), other.pixels(), pixelBytes()) == 0; }

 private:
  int bytes_;
  int pitch_;
  std::vector<uint8_t> buffer_;
  MEMIMG img_{};
  bool created_ = false;
};

// Sets the global draw state in one call.
inline void SetDrawState(int left, int top, int right, int bottom, int mode, int param, uint32_t tint = 0xFFFFFF) {
  const int area[4] = {left, top, right, bottom};
  SetMemImageDrawArea(area);
  SetMemImageBlendMode(mode, param);
  SetMemImageTint(tint);
}

// A distinct value for every texel of a 32-bit texture, and a texture filled with them, so
// that a drawn pixel tells which texel it came from.
inline uint32_t TexelValue(int x, int y) { return 0x00AA0000u | (uint32_t(y) << 8) | uint32_t(x); }

inline void FillTexels(GuardedImage* tex) {
  for (int y = 0; y < tex->height(); ++y)
    for (int x = 0; x < tex->width(); ++x) tex->Set(x, y, TexelValue(x, y));
}

// A deterministic generator (xorshift64*), so a failing case replays from its seed.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  uint32_t U32() { return static_cast<uint32_t>(Next() >> 32); }
  // Uniform in lo..hi inclusive.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Range(0, 99) < percent; }
  template <class T, size_t N>
  T Pick(const T (&options)[N]) {
    return options[Next() % N];
  }

 private:
  uint64_t state_;
};

}  // namespace srtest
