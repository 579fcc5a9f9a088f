// The built-in shader blobs, whole or damaged, for the tests that open them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/files/lz_decode.h"
#include "engine/graphics/shaders/shader_blob_format.h"
#include "tools/gla_writer/lz_encode.h"

namespace graphics_test {

inline std::vector<uint8_t> Unpacked(const ShaderBlob& blob) {
  std::vector<uint8_t> out(static_cast<size_t>(GetLZUnpackedSize(blob.data, blob.size)));
  EXPECT_EQ(DecodeLZ(blob.data, blob.size, out.data(), out.size()), static_cast<int64_t>(out.size()));
  return out;
}

inline std::vector<uint8_t> Copy(const ShaderBlob& blob) {
  return std::vector<uint8_t>(blob.data, blob.data + blob.size);
}

// The built-in blobs with some of them replaced; owns the replacements' bytes.
struct BlobSet {
  BlobSet() { std::memcpy(blobs, g_BuiltinShaderBlobs, sizeof blobs); }
  // Replaces blob i by bytes, with a checksum that matches them unless told otherwise.
  void Set(int i, std::vector<uint8_t> bytes, bool rightChecksum = true) {
    own[i] = std::move(bytes);
    blobs[i].data = own[i].data();
    blobs[i].size = own[i].size();
    if (rightChecksum) blobs[i].checksum = ShaderBlobChecksum(own[i].data(), own[i].size());
  }
  void Repack(int i, const std::vector<uint8_t>& unpacked) { Set(i, EncodeLZ(unpacked.data(), unpacked.size())); }

  ShaderBlob blobs[kShaderBlobCount];
  std::vector<uint8_t> own[kShaderBlobCount];
};

// One byte of a blob changed; its checksum no longer holds.
inline void FlipByte(BlobSet& s, int blob, size_t at) {
  std::vector<uint8_t> bytes = Copy(s.blobs[blob]);
  bytes[at % bytes.size()] ^= 0x20;
  s.Set(blob, bytes, false);
}

}  // namespace graphics_test
