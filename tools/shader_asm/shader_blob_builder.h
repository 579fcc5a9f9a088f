// Builds the three built-in shader blobs (see engine/graphics/shaders/shader_blob_format.h) from
// the assembled programs, and the C++ source that carries them into the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/shader_asm/builtin_programs.h"

struct AssembledProgram {
  BuiltinShaderProgram program;
  std::vector<uint32_t> tokens;
};

// The unpacked blobs. false with a reason when a program does not fit its table (more
// than 65535 bytes, a variant or slot outside the table, two programs in one place) or
// the archive cannot be made.
bool BuildUnpackedShaderBlobs(const std::vector<AssembledProgram>& programs, std::vector<uint8_t> unpacked[3],
                              std::string* error);

// Every built-in program assembled from sourceDir and packed into the three blobs.
bool BuildShaderBlobs(const std::string& sourceDir, std::vector<uint8_t> packed[3], std::string* error);

// The C++ source that defines g_BuiltinShaderBlobs with the packed blobs.
std::string MakeShaderBlobSource(const std::vector<uint8_t> packed[3]);
