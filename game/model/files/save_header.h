// The header of a saved game (".zvs") and the check of a whole save image.
//
//   0   4    magic "zvs" with its terminating zero
//   4   128  identification string "zvs file for zelvaran", zero-padded
//   132 4    version (10001 written; up to 10001 read)
//   136 4    save date as the decimal number yyyymmdd (local time)
//   140 1    1 while the scenario is undecided, else 0
//   141 128  map title, zero-padded and terminated
//   269 3    zero
//   272 4    body size: the root chunk's total size
//   276 ...  the serialised save tree
#pragma once

#include <cstddef>
#include <cstdint>

class CZVChunkNode;

constexpr int kSaveHeaderSize = 276;
constexpr int kSaveVersion = 10001;
constexpr int kSaveTitleSize = 128;
// Far above any save a game writes (the largest map's tiles take under 1 MB): a header
// that states a larger body is refused before anything is read.
constexpr int32_t kMaxSaveBodySize = 256 * 1024 * 1024;

// Fills all 276 bytes (unnamed bytes zero); a title longer than 127 bytes is cut.
void FillSaveHeader(uint8_t* header, int dateCode, bool undecided, const char* title, int32_t bodySize);

// 0 when the magic and identification string match exactly, the version is at most
// 10001 and the title is terminated inside its field; else -1.
int CheckSaveHeader(const uint8_t* header);

int GetSaveHeaderVersion(const uint8_t* header);
int GetSaveHeaderDate(const uint8_t* header);
bool GetSaveHeaderUndecided(const uint8_t* header);
// The title of a header that passed CheckSaveHeader.
const char* GetSaveHeaderTitle(const uint8_t* header);
int32_t GetSaveHeaderBodySize(const uint8_t* header);

// Today as (year x 100 + month) x 100 + day of month, in local time.
int GetSaveDateCode();

// Zero-fills the caller's 276-byte header, reads the file's header into it and checks it:
// 0 when it passes, else -1 (also for a file that cannot be opened or is shorter).
int ReadSaveHeader(const char* path, uint8_t* header);

// Checks a save image in memory (header, then body) and reads its tree into root.
// -1 for a refused header, a body size that is negative, above kMaxSaveBodySize or runs
// past the image, or a corrupt tree; root is then unchanged.
int ReadSaveImage(const uint8_t* data, size_t size, CZVChunkNode* root);
