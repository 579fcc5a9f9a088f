#include "engine/graphics/shaders/shader_archives.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/files/gla_archive.h"
#include "engine/core/files/lz_decode.h"
#include "engine/graphics/shaders/shader_tokens.h"

namespace {

// No blob of this program comes near it; a larger announced size is damage, not a reason
// to ask the heap for gigabytes.
constexpr int64_t kMaxUnpackedBlob = 64 << 20;
constexpr int kModelEntries = kModelVertexVariants + kModelPixelVariants;

struct ShaderArchiveState {
  int open;
  uint8_t* bufferA;
  uint8_t* bufferB;   // B's table and programs
  uint8_t* bufferB2;  // B again, whose tail is archive 2
  uint8_t* bufferC;
  ArchiveReader archive1;
  ArchiveReader archive2;
  int archive1Open;
  int archive2Open;
  uint32_t blendOffsets[kBlendTableEntries * kBlendTableSlots];  // into bufferB; 0 = none
  uint32_t* modelOffsets;  // into bufferC, kModelEntries x kModelShaderSlots; 0 = none
};

ShaderArchiveState g_shaders;

char BlobLetter(int blob) { return static_cast<char>('A' + blob); }

int Damaged(int blob, const char* what) {
  LogPrintf("内蔵シェーダーデータ%cが壊れています(%s)", BlobLetter(blob), what);
  return -1;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Checks the blob and unpacks it into a new engine allocation.
int Unpack(const ShaderBlob& blob, int index, uint8_t** buffer, size_t* size) {
  if (blob.data == nullptr || ShaderBlobChecksum(blob.data, blob.size) != blob.checksum) {
    return Damaged(index, "チェックサムが合いません");
  }
  const int64_t unpacked = GetLZUnpackedSize(blob.data, blob.size);
  if (unpacked <= 0 || unpacked > kMaxUnpackedBlob) return Damaged(index, "展開サイズ");
  uint8_t* out = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(unpacked), "shader_archives", __LINE__));
  if (out == nullptr) {
    LogPrintf("内蔵シェーダーデータ%cを展開するメモリの確保に失敗しました", BlobLetter(index));
    return -1;
  }
  if (DecodeLZ(blob.data, blob.size, out, static_cast<size_t>(unpacked)) != unpacked) {
    MemFree(out);
    return Damaged(index, "圧縮データ");
  }
  *buffer = out;
  *size = static_cast<size_t>(unpacked);
  return 0;
}

// Reads a table of entries x slots 16-bit sizes at the start of buffer and records where
// each program begins. The programs must lie inside buffer and pass the shape check;
// vertexEntries of the entries hold vertex programs, the rest pixel programs (-1: either).
// Returns the offset just after the last program, or 0 on damage.
size_t ReadProgramTable(int blob, const uint8_t* buffer, size_t size, int entries, int slots, int vertexEntries,
                        uint32_t* offsets) {
  const size_t tableBytes = static_cast<size_t>(entries) * slots * 2;
  if (size < tableBytes) {
    Damaged(blob, "表が短すぎます");
    return 0;
  }
  size_t at = tableBytes;
  for (int cell = 0; cell < entries * slots; ++cell) {
    const uint16_t n = ReadU16(buffer + cell * 2);
    offsets[cell] = 0;
    if (n == 0) continue;
    if (n > size - at) {
      Damaged(blob, "プログラムが範囲外です");
      return 0;
    }
    const int entry = cell / slots;
    const bool fits = vertexEntries < 0
                          ? CheckShaderProgram(buffer + at, n, 1) == 0 || CheckShaderProgram(buffer + at, n, 0) == 0
                          : CheckShaderProgram(buffer + at, n, entry < vertexEntries ? 1 : 0) == 0;
    if (!fits) {
      Damaged(blob, "プログラムの形が不正です");
      return 0;
    }
    offsets[cell] = static_cast<uint32_t>(at);
    at += n;
  }
  return at;
}

int OpenAll(const ShaderBlob blobs[kShaderBlobCount]) {
  ShaderArchiveState& s = g_shaders;
  size_t size = 0;

  if (Unpack(blobs[kShaderBlobA], kShaderBlobA, &s.bufferA, &size) != 0) return -1;
  if (OpenArchiveFromMemory(&s.archive1, s.bufferA, size, nullptr) != 0) return Damaged(kShaderBlobA, "アーカイブ");
  s.archive1Open = 1;

  if (Unpack(blobs[kShaderBlobB], kShaderBlobB, &s.bufferB, &size) != 0) return -1;
  const size_t archiveStart =
      ReadProgramTable(kShaderBlobB, s.bufferB, size, kBlendTableEntries, kBlendTableSlots, -1, s.blendOffsets);
  if (archiveStart == 0) return -1;
  size_t sizeB2 = 0;
  if (Unpack(blobs[kShaderBlobB], kShaderBlobB, &s.bufferB2, &sizeB2) != 0) return -1;
  if (OpenArchiveFromMemory(&s.archive2, s.bufferB2 + archiveStart, sizeB2 - archiveStart, nullptr) != 0) {
    return Damaged(kShaderBlobB, "アーカイブ");
  }
  s.archive2Open = 1;

  if (Unpack(blobs[kShaderBlobC], kShaderBlobC, &s.bufferC, &size) != 0) return -1;
  s.modelOffsets = static_cast<uint32_t*>(
      MemAlloc(sizeof(uint32_t) * kModelEntries * kModelShaderSlots, "shader_archives", __LINE__));
  if (s.modelOffsets == nullptr) {
    LogPrintf("内蔵シェーダーの表を作るメモリの確保に失敗しました");
    return -1;
  }
  const size_t end = ReadProgramTable(kShaderBlobC, s.bufferC, size, kModelEntries, kModelShaderSlots,
                                      kModelVertexVariants, s.modelOffsets);
  if (end == 0) return -1;
  // The programs fill the blob to its end: anything after them is damage.
  if (end != size) return Damaged(kShaderBlobC, "余分なデータがあります");
  return 0;
}

void FreeAll() {
  ShaderArchiveState& s = g_shaders;
  if (s.archive1Open) CloseArchiveReader(&s.archive1);
  if (s.archive2Open) CloseArchiveReader(&s.archive2);
  MemFree(s.bufferA);
  MemFree(s.bufferB);
  MemFree(s.bufferB2);
  MemFree(s.bufferC);
  MemFree(s.modelOffsets);
  std::memset(&s, 0, sizeof s);
  ClearArchiveReader(&s.archive1);
  ClearArchiveReader(&s.archive2);
}

int FindFile(ArchiveReader* reader, int isOpen, const char* name, const uint8_t** bytes, size_t* size) {
  if (!g_shaders.open || !isOpen || name == nullptr) return -1;
  const GlaFileEntry* entry = FindArchiveFileEntry(name, reader);
  // The archives hold their programs unpacked, so that they can be used in place.
  if (entry == nullptr || GetArchivePackedSize(reader, entry) != kGlaNoPackedSize) return -1;
  uint64_t position = 0;
  uint64_t length = 0;
  if (GetArchiveFileLocation(reader, name, &position, &length) != 0) return -1;
  const uint8_t* image = static_cast<const uint8_t*>(GetArchiveMemoryImage(reader));
  if (image == nullptr) return -1;
  if (bytes != nullptr) *bytes = image + position;
  if (size != nullptr) *size = static_cast<size_t>(length);
  return 0;
}

const uint8_t* TableProgram(const uint8_t* buffer, const uint32_t* offsets, int cell, size_t* size) {
  if (size != nullptr) *size = 0;
  if (!g_shaders.open || offsets[cell] == 0) return nullptr;
  if (size != nullptr) *size = ReadU16(buffer + static_cast<size_t>(cell) * 2);
  return buffer + offsets[cell];
}

}  // namespace

int OpenShaderArchives() { return OpenShaderArchivesFrom(g_BuiltinShaderBlobs); }

int OpenShaderArchivesFrom(const ShaderBlob blobs[kShaderBlobCount]) {
  if (g_shaders.open) return 1;
  if (OpenAll(blobs) != 0) {
    FreeAll();
    return 0;
  }
  g_shaders.open = 1;
  return 1;
}

void CloseShaderArchives() {
  if (!g_shaders.open) return;
  FreeAll();
}

int AreShaderArchivesOpen() { return g_shaders.open; }

ArchiveReader* GetBuiltinShaderArchive() { return g_shaders.open ? &g_shaders.archive1 : nullptr; }

ArchiveReader* GetFilterShaderArchive() { return g_shaders.open ? &g_shaders.archive2 : nullptr; }

int FindBuiltinShaderFile(const char* name, const uint8_t** bytes, size_t* size) {
  return FindFile(&g_shaders.archive1, g_shaders.archive1Open, name, bytes, size);
}

int FindFilterShaderFile(const char* name, const uint8_t** bytes, size_t* size) {
  return FindFile(&g_shaders.archive2, g_shaders.archive2Open, name, bytes, size);
}

const uint8_t* GetBlendTableProgram(int entry, int slot, size_t* size) {
  if (entry < 0 || entry >= kBlendTableEntries || slot < 0 || slot >= kBlendTableSlots) {
    if (size != nullptr) *size = 0;
    return nullptr;
  }
  return TableProgram(g_shaders.bufferB, g_shaders.blendOffsets, entry * kBlendTableSlots + slot, size);
}

const uint8_t* GetModelVertexProgram(int variant, int slot, size_t* size) {
  if (variant < 0 || variant >= kModelVertexVariants || slot < 0 || slot >= kModelShaderSlots) {
    if (size != nullptr) *size = 0;
    return nullptr;
  }
  return TableProgram(g_shaders.bufferC, g_shaders.modelOffsets, variant * kModelShaderSlots + slot, size);
}

const uint8_t* GetModelPixelProgram(int variant, int slot, size_t* size) {
  if (variant < 0 || variant >= kModelPixelVariants || slot < 0 || slot >= kModelShaderSlots) {
    if (size != nullptr) *size = 0;
    return nullptr;
  }
  return TableProgram(g_shaders.bufferC, g_shaders.modelOffsets,
                      (kModelVertexVariants + variant) * kModelShaderSlots + slot, size);
}
