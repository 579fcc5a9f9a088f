// The library's LZ block format, used for packed files inside GLA archives and for the
// built-in shader archives.
//
// A block is a 9-byte header (u32 unpacked size, u32 block size including the header,
// u8 escape byte E, all little-endian) followed by tokens:
//   - a byte other than E is a literal;
//   - E E is the literal byte E;
//   - E c (c != E) is a match: v = c - 1 when c > E, else c. Length = (v >> 3) + 4, plus
//     (next byte << 5) when bit 2 of v is set; bits 0-1 give the width of the offset that
//     follows (1, 2 or 3 bytes, little-endian); distance = offset + 1.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kLzHeaderSize = 9;
constexpr size_t kLzMaxMatchLength = 8195;

// The unpacked size a block announces, or -1 when fewer than 9 bytes are given or the
// block size field lies outside 9..blockBytes.
int64_t GetLZUnpackedSize(const void* block, size_t blockBytes);

// Decodes the block into output. With a null output only the unpacked size is returned
// (after the header checks). Fails with -1 and a log line when the header is bad, when
// the unpacked size exceeds outputCapacity, when a token would write past the unpacked
// size or read past the block, when a distance reaches before the first byte produced,
// when an offset width of 3 appears, or when the tokens end before the unpacked size is
// reached. On success the unpacked size is returned.
int64_t DecodeLZ(const void* block, size_t blockBytes, void* output, size_t outputCapacity);
