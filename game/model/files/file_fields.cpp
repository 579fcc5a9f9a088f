#include "game/model/files/file_fields.h"

#include <cstring>

namespace {

constexpr size_t kMagicSize = 4;
constexpr size_t kIdentificationOffset = 4;

}  // namespace

void WriteFileSignature(uint8_t* header, const ZVFileSignature& signature) {
  std::memcpy(header, signature.magic, kMagicSize);
  std::memcpy(header + kIdentificationOffset, signature.identification, std::strlen(signature.identification));
}

int CompareFileSignature(const uint8_t* header, const ZVFileSignature& signature) {
  if (std::memcmp(header, signature.magic, kMagicSize) != 0) return -1;
  // The identification is compared as zero-terminated text: the bytes and then the
  // terminator.
  if (std::memcmp(header + kIdentificationOffset, signature.identification,
                  std::strlen(signature.identification) + 1) != 0)
    return -2;
  return 0;
}

bool IsTextFieldTerminated(const uint8_t* field, size_t width) { return std::memchr(field, 0, width) != nullptr; }

void StoreTextField(uint8_t* field, size_t width, const char* text) {
  std::memset(field, 0, width);
  if (text) std::memcpy(field, text, strnlen(text, width - 1));
}
