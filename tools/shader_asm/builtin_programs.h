// The built-in shader programs: where each one goes in the blobs, which source file in
// engine/graphics/shaders it is made from and with which values of the source's names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class ShaderPlace {
  kArchiveA,     // a file of blob A's archive, by name
  kArchiveB,     // a file of blob B's archive (the filter shaders), by name
  kBlendTable,   // blob B's table of 64 x 4 programs at (variant, slot)
  kModelVertex,  // blob C's vertex table at (variant, slot)
  kModelPixel,   // blob C's pixel table at (variant, slot)
};

struct BuiltinShaderProgram {
  std::string name;  // the file name in blob A; a label for the others
  ShaderPlace place;
  int variant;
  int slot;
  std::string sourceFile;
  std::map<std::string, int> defines;
};

std::vector<BuiltinShaderProgram> BuiltinShaderPrograms();

// Reads the program's source from sourceDir, expands it with its values and assembles it.
// false with the file, line and reason in error.
bool AssembleBuiltinProgram(const BuiltinShaderProgram& program, const std::string& sourceDir,
                            std::vector<uint32_t>* tokens, std::string* error);
