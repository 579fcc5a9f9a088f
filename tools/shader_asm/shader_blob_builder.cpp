#include "tools/shader_asm/shader_blob_builder.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/shaders/shader_blob_format.h"
#include "tools/gla_writer/gla_writer.h"
#include "tools/gla_writer/lz_encode.h"
#include "tools/shader_asm/shader_assembler.h"

namespace {

void PutU16(std::vector<uint8_t>& out, size_t at, size_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A size table of entries x slots followed by the programs in table order.
bool BuildTable(const std::vector<const AssembledProgram*>& placed, const std::vector<int>& firstEntry, size_t entries,
                size_t slots, std::vector<uint8_t>* out, std::string* error) {
  std::vector<const AssembledProgram*> table(entries * slots, nullptr);
  for (size_t i = 0; i < placed.size(); ++i) {
    const AssembledProgram* p = placed[i];
    const size_t cell = static_cast<size_t>(firstEntry[i] + p->program.variant) * slots + p->program.slot;
    if (table[cell] != nullptr) {
      *error = p->program.name + " and " + table[cell]->program.name + " share one table place";
      return false;
    }
    if (p->tokens.size() * 4 > 0xFFFF) {
      *error = p->program.name + " is too long for a 16-bit size";
      return false;
    }
    table[cell] = p;
  }
  out->assign(entries * slots * 2, 0);
  for (size_t cell = 0; cell < table.size(); ++cell) {
    if (table[cell] == nullptr) continue;
    PutU16(*out, cell * 2, table[cell]->tokens.size() * 4);
    const std::vector<uint8_t> bytes = ShaderTokenBytes(table[cell]->tokens);
    out->insert(out->end(), bytes.begin(), bytes.end());
  }
  return true;
}

}  // namespace

bool BuildUnpackedShaderBlobs(const std::vector<AssembledProgram>& programs, std::vector<uint8_t> unpacked[3],
                              std::string* error) {
  std::vector<GlaSourceEntry> files;
  std::vector<GlaSourceEntry> filterFiles;
  std::vector<const AssembledProgram*> models;
  std::vector<int> firstEntry;
  std::vector<const AssembledProgram*> blendTable;
  std::vector<int> blendFirst;
  for (const AssembledProgram& p : programs) {
    if (p.program.place == ShaderPlace::kArchiveA || p.program.place == ShaderPlace::kArchiveB) {
      GlaSourceEntry e;
      e.path = p.program.name;
      e.data = ShaderTokenBytes(p.tokens);
      (p.program.place == ShaderPlace::kArchiveA ? files : filterFiles).push_back(e);
      continue;
    }
    if (p.program.place == ShaderPlace::kBlendTable) {
      if (p.program.variant < 0 || p.program.variant >= kBlendTableEntries || p.program.slot < 0 ||
          p.program.slot >= kBlendTableSlots) {
        *error = p.program.name + " lies outside its table";
        return false;
      }
      blendTable.push_back(&p);
      blendFirst.push_back(0);
      continue;
    }
    const bool vertex = p.program.place == ShaderPlace::kModelVertex;
    const int variants = vertex ? kModelVertexVariants : kModelPixelVariants;
    if (p.program.variant < 0 || p.program.variant >= variants || p.program.slot < 0 ||
        p.program.slot >= kModelShaderSlots) {
      *error = p.program.name + " lies outside its table";
      return false;
    }
    models.push_back(&p);
    firstEntry.push_back(vertex ? 0 : kModelVertexVariants);
  }

  // Files are stored unpacked inside the archives: the blob as a whole is packed, and the
  // engine takes each program from the archive image in place.
  GlaWriteOptions options;
  if (!BuildGlaArchive(files, options, &unpacked[kShaderBlobA], error)) return false;

  // Blob B: the table of ready-made programs, then the archive of the filter shaders.
  std::vector<uint8_t> filterArchive;
  if (!BuildGlaArchive(filterFiles, options, &filterArchive, error)) return false;
  if (!BuildTable(blendTable, blendFirst, kBlendTableEntries, kBlendTableSlots, &unpacked[kShaderBlobB], error)) {
    return false;
  }
  unpacked[kShaderBlobB].insert(unpacked[kShaderBlobB].end(), filterArchive.begin(), filterArchive.end());

  return BuildTable(models, firstEntry, kModelVertexVariants + kModelPixelVariants, kModelShaderSlots,
                    &unpacked[kShaderBlobC], error);
}

bool BuildShaderBlobs(const std::string& sourceDir, std::vector<uint8_t> packed[3], std::string* error) {
  std::vector<AssembledProgram> programs;
  for (const BuiltinShaderProgram& p : BuiltinShaderPrograms()) {
    AssembledProgram a;
    a.program = p;
    if (!AssembleBuiltinProgram(p, sourceDir, &a.tokens, error)) return false;
    programs.push_back(a);
  }
  std::vector<uint8_t> unpacked[3];
  if (!BuildUnpackedShaderBlobs(programs, unpacked, error)) return false;
  for (int i = 0; i < kShaderBlobCount; ++i) packed[i] = EncodeLZ(unpacked[i].data(), unpacked[i].size());
  return true;
}

std::string MakeShaderBlobSource(const std::vector<uint8_t> packed[3]) {
  std::string s =
      "// Made at build time by the shader assembler from engine/graphics/shaders; not edited by hand.\n"
      "#include \"engine/graphics/shaders/shader_blob_format.h\"\n\nnamespace {\n";
  static const char* const kNames[] = {"kBlobA", "kBlobB", "kBlobC"};
  char cell[16];
  for (int i = 0; i < kShaderBlobCount; ++i) {
    s += "\nconst uint8_t ";
    s += kNames[i];
    s += "[] = {";
    for (size_t k = 0; k < packed[i].size(); ++k) {
      std::snprintf(cell, sizeof cell, "%s%u,", k % 24 == 0 ? "\n    " : "", packed[i][k]);
      s += cell;
    }
    s += "\n};\n";
  }
  s += "\n}  // namespace\n\nconst ShaderBlob g_BuiltinShaderBlobs[kShaderBlobCount] = {\n";
  for (int i = 0; i < kShaderBlobCount; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "    {%s, sizeof %s, 0x%08Xu},\n", kNames[i], kNames[i],
                  ShaderBlobChecksum(packed[i].data(), packed[i].size()));
    s += line;
  }
  s += "};\n";
  return s;
}
