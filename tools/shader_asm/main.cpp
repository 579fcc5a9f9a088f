// shader_asm: the Direct3D 9 shader assembler of the build.
//
//   shader_asm [-D NAME=VALUE]... SOURCE OUTPUT     one program: its bytecode into OUTPUT
//   shader_asm --blobs SHADER_FOLDER OUTPUT.cpp      every built-in program, packed into the
//                                                    three blobs, as a C++ source
// Outputs are written to a temporary file next to OUTPUT and moved into place when
// complete. Exit status: 0 done; 1 a source that does not assemble or an output that
// cannot be written; 2 bad arguments.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/shader_asm/shader_assembler.h"
#include "tools/shader_asm/shader_blob_builder.h"
#include "tools/shader_asm/shader_template.h"

namespace {

int Usage(const std::string& reason) {
  std::fprintf(stderr, "shader_asm: %s\n", reason.c_str());
  std::fprintf(stderr,
               "usage: shader_asm [-D NAME=VALUE]... SOURCE OUTPUT\n"
               "       shader_asm --blobs SHADER_FOLDER OUTPUT.cpp\n");
  return 2;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  const std::string temporary = path + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  const bool written = out != nullptr && std::fwrite(data, 1, size, out) == size;
  const bool closed = out != nullptr && std::fclose(out) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "shader_asm: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

int BuildBlobs(const std::string& folder, const std::string& output) {
  std::vector<uint8_t> packed[3];
  std::string error;
  if (!BuildShaderBlobs(folder, packed, &error)) {
    std::fprintf(stderr, "shader_asm: %s\n", error.c_str());
    return 1;
  }
  const std::string source = MakeShaderBlobSource(packed);
  return WriteFile(output, source.data(), source.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, int> defines;
  std::vector<std::string> positional;
  bool blobs = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--blobs") {
      blobs = true;
    } else if (arg == "-D") {
      if (i + 1 >= argc) return Usage("-D needs NAME=VALUE");
      const std::string d = argv[++i];
      const size_t eq = d.find('=');
      char* end = nullptr;
      const long value = eq == std::string::npos ? 0 : std::strtol(d.c_str() + eq + 1, &end, 10);
      if (eq == 0 || eq == std::string::npos || end == d.c_str() + eq + 1 || *end != 0) {
        return Usage("-D needs NAME=VALUE with a decimal value, not '" + d + "'");
      }
      defines[d.substr(0, eq)] = static_cast<int>(value);
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage("give one input and one output");
  if (blobs) {
    if (!defines.empty()) return Usage("-D does not go with --blobs");
    return BuildBlobs(positional[0], positional[1]);
  }

  std::ifstream in(positional[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "shader_asm: cannot read %s\n", positional[0].c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string expanded;
  std::vector<uint32_t> tokens;
  std::string error;
  if (!ExpandShaderTemplate(text.str(), defines, &expanded, &error) || !AssembleShader(expanded, &tokens, &error)) {
    std::fprintf(stderr, "shader_asm: %s: %s\n", positional[0].c_str(), error.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = ShaderTokenBytes(tokens);
  return WriteFile(positional[1], bytes.data(), bytes.size()) ? 0 : 1;
}
