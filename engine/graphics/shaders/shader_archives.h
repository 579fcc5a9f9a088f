// The built-in shader archives: the three blobs of shader_blob_format.h unpacked into
// engine allocations, A and B's archive opened from memory, B's and C's tables of
// programs built. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/graphics/shaders/shader_blob_format.h"

struct ArchiveReader;

// Unpacks and opens the blobs built into the program. 1 when open (also when they already
// were); 0 when a blob is damaged (its checksum, its LZ block, its archive or its tables
// do not hold) or memory runs out: the reason is logged, everything made so far is
// freed and the archives stay closed.
int OpenShaderArchives();
// The same from the given blobs (which must stay valid while they are open).
int OpenShaderArchivesFrom(const ShaderBlob blobs[kShaderBlobCount]);
// Closes both archives and frees the four buffers; nothing when closed.
void CloseShaderArchives();
int AreShaderArchivesOpen();

// Archive 1 (blob A, the 2D pixel shaders) and archive 2 (blob B, the filter shaders);
// null while closed.
ArchiveReader* GetBuiltinShaderArchive();
ArchiveReader* GetFilterShaderArchive();

// The bytes of a file of archive 1 or 2 (in place in the unpacked blob) and its size; 0,
// or -1 when closed or the file does not exist.
int FindBuiltinShaderFile(const char* name, const uint8_t** bytes, size_t* size);
int FindFilterShaderFile(const char* name, const uint8_t** bytes, size_t* size);

// A program of blob B's table (entry 0..63, slot 0..3) or of blob C's vertex (variant
// 0..16383) or pixel (variant 0..20735) table (slot 0..5): its bytes and size, or null
// (size 0) for an empty place, a place outside the table or closed archives.
const uint8_t* GetBlendTableProgram(int entry, int slot, size_t* size);
const uint8_t* GetModelVertexProgram(int variant, int slot, size_t* size);
const uint8_t* GetModelPixelProgram(int variant, int slot, size_t* size);
