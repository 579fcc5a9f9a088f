// The default model textures the program carries. They are written by the compiler from
// the rules below, not stored as bytes: each row is one run-length packet per run of
// equal pixels, and the file ends with the TGA 2.0 footer.
#include <array>
#include <cstddef>

#include "engine/graphics/model_system.h"

namespace {

const int kHeaderBytes = 18;
const int kFooterBytes = 26;
const char kFooterSignature[] = "TRUEVISION-XFILE.";

template <size_t N>
struct TgaWriter {
  std::array<uint8_t, N> bytes{};
  size_t at = 0;
  constexpr void Put(uint8_t value) { bytes[at++] = value; }
  constexpr void Put16(int value) {
    Put(static_cast<uint8_t>(value & 0xFF));
    Put(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
};

// A run-length-coded true-colour TGA (image type 10) of width x height whose pixel (x, y)
// is grey(x) in every channel (alpha 255 at 32 bits); rows are coded bottom-up, each run
// within its row.
template <size_t N, typename Grey>
constexpr std::array<uint8_t, N> RleGreyTga(int width, int height, int bits, Grey grey) {
  TgaWriter<N> w;
  w.Put(0);   // no image id
  w.Put(0);   // no colour map
  w.Put(10);  // run-length-coded true colour
  for (int i = 0; i < 5; ++i) w.Put(0);
  w.Put16(0);
  w.Put16(0);
  w.Put16(width);
  w.Put16(height);
  w.Put(static_cast<uint8_t>(bits));
  w.Put(static_cast<uint8_t>(bits == 32 ? 8 : 0));  // alpha bits, bottom-left origin
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 128 && grey(x + run) == grey(x)) ++run;
      w.Put(static_cast<uint8_t>(0x80 | (run - 1)));
      const uint8_t g = static_cast<uint8_t>(grey(x));
      w.Put(g);
      w.Put(g);
      w.Put(g);
      if (bits == 32) w.Put(255);
      x += run;
    }
  }
  for (int i = 0; i < 8; ++i) w.Put(0);  // no extension area, no developer area
  for (size_t i = 0; i + 1 < sizeof kFooterSignature; ++i) w.Put(static_cast<uint8_t>(kFooterSignature[i]));
  w.Put(0);
  return w.bytes;
}

constexpr int White(int) { return 255; }
constexpr int FourSteps(int x) { return x / 64 * 85; }

// 8 rows of one 32-bit packet; 8 rows of four 24-bit packets.
constexpr size_t kWhiteBytes = kHeaderBytes + 8 * (1 + 4) + kFooterBytes;
constexpr size_t kRampBytes = kHeaderBytes + 8 * 4 * (1 + 3) + kFooterBytes;
static_assert(kWhiteBytes == 84 && kRampBytes == 172, "the carried textures' sizes");

constexpr std::array<uint8_t, kWhiteBytes> kWhiteTga = RleGreyTga<kWhiteBytes>(8, 8, 32, White);
constexpr std::array<uint8_t, kRampBytes> kRampTga = RleGreyTga<kRampBytes>(256, 8, 24, FourSteps);

}  // namespace

const uint8_t* WhiteModelTextureTga(int* size) {
  if (size != nullptr) *size = static_cast<int>(kWhiteTga.size());
  return kWhiteTga.data();
}

const uint8_t* StepRampModelTextureTga(int* size) {
  if (size != nullptr) *size = static_cast<int>(kRampTga.size());
  return kRampTga.data();
}
