#include "engine/core/files/gla_cipher.h"

#include <cstring>

namespace {

// Only the first twelve bytes of a key string reach the key, so the two strings differ
// there: a fallback key equal to the default one would never open anything new.
const char kDefaultKeyString[] = "zelvaran:archive";
const char kFallbackKeyString[] = "zv-first-release";

// Spreads each byte of the repeated key string so that plain-text key strings do not
// show through in archives of zero bytes.
inline uint8_t MixKeyByte(uint8_t byte, size_t index) {
  const uint8_t rotated = static_cast<uint8_t>((byte << 3) | (byte >> 5));
  return static_cast<uint8_t>((rotated ^ 0xA7) + 29 * index);
}

}  // namespace

void MakeArchiveKey(const char* keyString, uint8_t key[12]) {
  if (keyString == nullptr || keyString[0] == 0) keyString = kDefaultKeyString;
  const size_t n = std::strlen(keyString);
  for (size_t i = 0; i < 12; ++i) key[i] = MixKeyByte(static_cast<uint8_t>(keyString[i % n]), i);
}

void MakeFallbackArchiveKey(uint8_t key[12]) { MakeArchiveKey(kFallbackKeyString, key); }

void ApplyArchiveCipher(void* bytes, size_t n, const uint8_t key[12], uint64_t keyPosition) {
  uint8_t* p = static_cast<uint8_t*>(bytes);
  size_t k = static_cast<size_t>(keyPosition % 12);
  for (size_t i = 0; i < n; ++i) {
    p[i] ^= key[k];
    if (++k == 12) k = 0;
  }
}
