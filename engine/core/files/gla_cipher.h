// The archive cipher: byte i of a region is XORed with key byte (p + i) mod 12, where p
// is the region's key position. Enciphering and deciphering are the same operation.
#pragma once

#include <cstddef>
#include <cstdint>

// The 12-byte key made from a key string; null gives the built-in default key.
void MakeArchiveKey(const char* keyString, uint8_t key[12]);
// The built-in key tried once when the header does not read under the first one.
void MakeFallbackArchiveKey(uint8_t key[12]);

void ApplyArchiveCipher(void* bytes, size_t n, const uint8_t key[12], uint64_t keyPosition);
