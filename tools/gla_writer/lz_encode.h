// The packing side of the library's LZ block format (see engine/core/files/lz_decode.h), for
// the archive writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One LZ block holding the bytes: greedy matching over a hash chain, distances up to
// 16 MB, the least frequent byte value as the escape byte.
std::vector<uint8_t> EncodeLZ(const uint8_t* data, size_t size);
