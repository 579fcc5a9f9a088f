// Fields that the game's own binary files (maps, saves, results) share: the signature at
// the head of a file and zero-terminated texts in fields of a fixed width.
#pragma once

#include <cstddef>
#include <cstdint>

// The head of such a file: a three-letter magic and its terminator, then from offset 4
// an identification text and its terminator.
struct ZVFileSignature {
  const char* magic;
  const char* identification;
};

// Writes the signature into a zero-filled header.
void WriteFileSignature(uint8_t* header, const ZVFileSignature& signature);
// 0 when the header opens with the signature; -1 when the magic differs, -2 when the
// identification does.
int CompareFileSignature(const uint8_t* header, const ZVFileSignature& signature);

// True when a zero byte ends the text within the field.
bool IsTextFieldTerminated(const uint8_t* field, size_t width);
// Clears the field and copies the text into it, cut to width - 1 bytes (null: empty).
void StoreTextField(uint8_t* field, size_t width, const char* text);
