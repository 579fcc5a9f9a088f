#include "game/model/files/save_header.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "game/model/base/le_bytes.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/file_fields.h"

namespace {

const ZVFileSignature kSaveSignature = {"zvs", "zvs file for zelvaran"};
constexpr int kSaveVersionOffset = 132;
constexpr int kDateOffset = 136;
constexpr int kUndecidedOffset = 140;
constexpr int kSaveTitleOffset = 141;
constexpr int kBodySizeOffset = 272;

}  // namespace

void FillSaveHeader(uint8_t* header, int dateCode, bool undecided, const char* title, int32_t bodySize) {
  std::memset(header, 0, kSaveHeaderSize);
  WriteFileSignature(header, kSaveSignature);
  StoreLE32(header + kSaveVersionOffset, uint32_t(kSaveVersion));
  StoreLE32(header + kDateOffset, uint32_t(dateCode));
  header[kUndecidedOffset] = undecided ? 1 : 0;
  StoreTextField(header + kSaveTitleOffset, kSaveTitleSize, title);
  StoreLE32(header + kBodySizeOffset, uint32_t(bodySize));
}

int CheckSaveHeader(const uint8_t* header) {
  if (CompareFileSignature(header, kSaveSignature) != 0) return -1;
  if (GetSaveHeaderVersion(header) > kSaveVersion) return -1;
  if (!IsTextFieldTerminated(header + kSaveTitleOffset, kSaveTitleSize)) return -1;
  return 0;
}

int GetSaveHeaderVersion(const uint8_t* header) { return LoadLEInt32(header + kSaveVersionOffset); }

int GetSaveHeaderDate(const uint8_t* header) { return LoadLEInt32(header + kDateOffset); }

bool GetSaveHeaderUndecided(const uint8_t* header) { return header[kUndecidedOffset] != 0; }

const char* GetSaveHeaderTitle(const uint8_t* header) {
  return reinterpret_cast<const char*>(header + kSaveTitleOffset);
}

int32_t GetSaveHeaderBodySize(const uint8_t* header) { return LoadLEInt32(header + kBodySizeOffset); }

int GetSaveDateCode() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return ((local.tm_year + 1900) * 100 + local.tm_mon + 1) * 100 + local.tm_mday;
}

int ReadSaveHeader(const char* path, uint8_t* header) {
  std::memset(header, 0, kSaveHeaderSize);
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    ReportModelMessage("%s: セーブファイルを開けません", path);
    return -1;
  }
  size_t got = std::fread(header, 1, kSaveHeaderSize, f);
  std::fclose(f);
  if (got != size_t(kSaveHeaderSize)) {
    std::memset(header, 0, kSaveHeaderSize);
    ReportModelMessage("%s: セーブファイルのヘッダーが短すぎます", path);
    return -1;
  }
  if (CheckSaveHeader(header) != 0) {
    ReportModelMessage("%s: セーブファイルではないか、読めない版です", path);
    return -1;
  }
  return 0;
}

int ReadSaveImage(const uint8_t* data, size_t size, CZVChunkNode* root) {
  const char* problem = nullptr;
  if (data == nullptr || size < size_t(kSaveHeaderSize)) {
    problem = "ヘッダーが短すぎます";
  } else if (CheckSaveHeader(data) != 0) {
    problem = "セーブファイルではないか、読めない版です";
  } else {
    const int32_t bodySize = GetSaveHeaderBodySize(data);
    if (bodySize < 0 || bodySize > kMaxSaveBodySize || size_t(bodySize) > size - kSaveHeaderSize)
      problem = "本体の大きさがファイルに合いません";
    else if (root->Read(data + kSaveHeaderSize, size_t(bodySize)) != 0)
      problem = "セーブデータの構造が壊れています";
  }
  if (problem) {
    ReportModelMessage("セーブデータを読めません（%s）", problem);
    return -1;
  }
  return 0;
}
