#include "tools/shader_asm/shader_assembler.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Register types as the bytecode numbers them.
enum RegisterType : uint32_t {
  kTemp = 0,
  kInput = 1,
  kConst = 2,
  kAddrOrTexture = 3,
  kRastOut = 4,
  kAttrOut = 5,
  kTexCoordOut = 6,
  kConstInt = 7,
  kColorOut = 8,
  kDepthOut = 9,
  kSampler = 10,
  kConstBool = 14,
};

constexpr uint32_t kParamBit = 0x80000000u;
constexpr uint32_t kIdentitySwizzle = 0xE4;  // x y z w, two bits each
constexpr uint32_t kOpDcl = 31;
constexpr uint32_t kOpDefb = 47;
constexpr uint32_t kOpDefi = 48;
constexpr uint32_t kOpTexkill = 65;
constexpr uint32_t kOpTexld = 66;
constexpr uint32_t kOpDef = 81;
constexpr uint32_t kTexldProject = 1u << 16;
constexpr uint32_t kTexldBias = 2u << 16;
constexpr uint32_t kEndToken = 0x0000FFFFu;

struct Opcode {
  const char* name;
  uint32_t code;
  int sources;  // every listed instruction has one destination but nop
  bool pixelOnly;
  bool vertexOnly;
};

const Opcode kOpcodes[] = {
    {"nop", 0, 0, false, false},
    {"mov", 1, 1, false, false},
    {"add", 2, 2, false, false},
    {"sub", 3, 2, false, false},
    {"mad", 4, 3, false, false},
    {"mul", 5, 2, false, false},
    {"rcp", 6, 1, false, false},
    {"rsq", 7, 1, false, false},
    {"dp3", 8, 2, false, false},
    {"dp4", 9, 2, false, false},
    {"min", 10, 2, false, false},
    {"max", 11, 2, false, false},
    {"slt", 12, 2, false, true},
    {"sge", 13, 2, false, true},
    {"exp", 14, 1, false, false},
    {"log", 15, 1, false, false},
    {"lit", 16, 1, false, true},
    {"dst", 17, 2, false, true},
    {"lrp", 18, 3, false, false},
    {"frc", 19, 1, false, false},
    {"m4x4", 20, 2, false, false},
    {"m4x3", 21, 2, false, false},
    {"m3x4", 22, 2, false, false},
    {"m3x3", 23, 2, false, false},
    {"m3x2", 24, 2, false, false},
    {"pow", 32, 2, false, false},
    {"crs", 33, 2, false, false},
    {"abs", 35, 1, false, false},
    {"nrm", 36, 1, false, false},
    {"mova", 46, 1, false, true},
    {"expp", 78, 1, false, true},
    {"logp", 79, 1, false, true},
    {"cmp", 88, 3, true, false},
    {"dp2add", 90, 3, true, false},
    {"texld", kOpTexld, 2, true, false},
    {"texldp", kOpTexld | kTexldProject, 2, true, false},
    {"texldb", kOpTexld | kTexldBias, 2, true, false},
};

struct DeclUsage {
  const char* name;
  uint32_t usage;
};

const DeclUsage kUsages[] = {
    {"position", 0}, {"blendweight", 1}, {"blendindices", 2}, {"normal", 3}, {"psize", 4}, {"texcoord", 5},
    {"tangent", 6},  {"binormal", 7},    {"positiont", 9},    {"color", 10}, {"fog", 11},  {"depth", 12},
};

struct SamplerType {
  const char* name;
  uint32_t type;
};

const SamplerType kSamplerTypes[] = {{"2d", 2}, {"cube", 3}, {"volume", 4}};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> SplitOperands(const std::string& text) {
  std::vector<std::string> parts;
  if (Trim(text).empty()) return parts;
  std::string part;
  for (char c : text) {
    if (c == ',') {
      parts.push_back(Trim(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(Trim(part));
  return parts;
}

bool ParseIndex(const std::string& digits, uint32_t* value) {
  if (digits.empty() || digits.size() > 4) return false;
  uint32_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  if (v > 2047) return false;
  *value = v;
  return true;
}

class Assembler {
 public:
  Assembler(std::vector<uint32_t>* out, std::string* error) : out_(out), error_(error) {}

  bool Run(const std::string& source) {
    std::istringstream in(source);
    std::string line;
    bool ended = false;
    while (std::getline(in, line)) {
      ++line_;
      const std::string text = Trim(StripComment(line));
      if (text.empty()) continue;
      if (ended) return Fail("text after the end of the program");
      if (!versioned_) {
        if (!ParseVersion(Lower(text))) return false;
        versioned_ = true;
        continue;
      }
      if (!Statement(text)) return false;
    }
    if (!versioned_) {
      line_ = 0;
      return Fail("no version statement");
    }
    // Declarations and definitions go first, in a fixed order whatever their place in the
    // source: inputs, samplers, then float, bool and integer constants. Direct3D's own
    // assembler lays programs out this way.
    for (const std::vector<uint32_t>& section : sections_) out_->insert(out_->end(), section.begin(), section.end());
    out_->push_back(kEndToken);
    return true;
  }

 private:
  static std::string StripComment(const std::string& line) {
    size_t cut = line.find(';');
    const size_t slashes = line.find("//");
    if (slashes != std::string::npos && slashes < cut) cut = slashes;
    return cut == std::string::npos ? line : line.substr(0, cut);
  }

  bool Fail(const std::string& reason) {
    *error_ = "line " + std::to_string(line_) + ": " + reason;
    return false;
  }

  bool ParseVersion(const std::string& text) {
    if (text == "ps_2_0") {
      pixel_ = true;
      out_->push_back(0xFFFF0200u);
      return true;
    }
    if (text == "vs_2_0") {
      pixel_ = false;
      out_->push_back(0xFFFE0200u);
      return true;
    }
    return Fail("the program must begin with vs_2_0 or ps_2_0, not '" + text + "'");
  }

  bool Statement(const std::string& text) {
    size_t split = 0;
    while (split < text.size() && !std::isspace(static_cast<unsigned char>(text[split]))) ++split;
    const std::string mnemonic = Lower(text.substr(0, split));
    const std::vector<std::string> operands = SplitOperands(text.substr(split));
    for (const std::string& o : operands) {
      if (o.empty()) return Fail("empty operand");
    }

    // The mnemonic is the instruction name followed by modifiers: mul_sat, dcl_2d.
    const size_t underscore = mnemonic.find('_');
    const std::string name = mnemonic.substr(0, underscore);
    std::vector<std::string> modifiers;
    for (size_t at = underscore; at != std::string::npos;) {
      const size_t next = mnemonic.find('_', at + 1);
      modifiers.push_back(mnemonic.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
      at = next;
    }

    if (name == "dcl") return Declaration(modifiers, operands);
    if (name == "def" || name == "defi" || name == "defb") {
      if (!modifiers.empty()) return Fail("'" + name + "' takes no modifier");
      return Definition(name, operands);
    }
    if (name == "texkill") {
      if (!modifiers.empty()) return Fail("'texkill' takes no modifier");
      if (!pixel_) return Fail("'texkill' is an instruction of pixel shaders");
      if (operands.size() != 1) return Fail("'texkill' takes one operand");
      uint32_t token = 0;
      if (!Destination(operands[0], 0, &token)) return false;
      Emit(kOpTexkill, {token});
      return true;
    }
    for (const Opcode& op : kOpcodes) {
      if (name != op.name) continue;
      if (op.pixelOnly && !pixel_) return Fail("'" + name + "' is an instruction of pixel shaders");
      if (op.vertexOnly && pixel_) return Fail("'" + name + "' is an instruction of vertex shaders");
      uint32_t destinationModifiers = 0;
      for (const std::string& m : modifiers) {
        if (m == "sat") {
          destinationModifiers |= 1;
        } else if (m == "pp") {
          destinationModifiers |= 2;
        } else if (m == "centroid") {
          destinationModifiers |= 4;
        } else {
          return Fail("unknown modifier '_" + m + "'");
        }
      }
      if (op.code == 0) {
        if (!operands.empty() || !modifiers.empty()) return Fail("'nop' takes no operand");
        Emit(0, {});
        return true;
      }
      const size_t wanted = static_cast<size_t>(op.sources) + 1;
      if (operands.size() != wanted) {
        return Fail("'" + name + "' takes " + std::to_string(wanted) + " operands, not " +
                    std::to_string(operands.size()));
      }
      std::vector<uint32_t> params(wanted);
      if (!Destination(operands[0], destinationModifiers, &params[0])) return false;
      for (size_t i = 1; i < wanted; ++i) {
        if (!Source(operands[i], &params[i])) return false;
      }
      Emit(op.code, params);
      return true;
    }
    return Fail("unknown instruction '" + mnemonic + "'");
  }

  enum Section { kInputs, kSamplers, kFloatDefinitions, kBoolDefinitions, kIntDefinitions, kInstructions, kSections };

  void Emit(uint32_t opcode, const std::vector<uint32_t>& params, Section section = kInstructions) {
    std::vector<uint32_t>& out = sections_[section];
    out.push_back(opcode | (static_cast<uint32_t>(params.size()) << 24));
    out.insert(out.end(), params.begin(), params.end());
  }

  // Splits "r0.xyz" into the register and its suffix; the register's type and number.
  bool Register(const std::string& text, uint32_t* type, uint32_t* number, std::string* suffix) {
    const size_t dot = text.find('.');
    const std::string reg = Lower(text.substr(0, dot));
    *suffix = dot == std::string::npos ? std::string() : Lower(text.substr(dot + 1));
    if (dot != std::string::npos && suffix->empty()) return Fail("empty component list in '" + text + "'");
    struct Named {
      const char* name;
      RegisterType type;
      uint32_t number;
      int model;  // 1 pixel, 2 vertex, 3 both
    };
    static const Named kNamed[] = {{"opos", kRastOut, 0, 2},
                                   {"ofog", kRastOut, 1, 2},
                                   {"opts", kRastOut, 2, 2},
                                   {"odepth", kDepthOut, 0, 1},
                                   {"a0", kAddrOrTexture, 0, 2}};
    for (const Named& n : kNamed) {
      if (reg == n.name) {
        if ((n.model & (pixel_ ? 1 : 2)) == 0) return Fail("no register '" + reg + "' in this shader model");
        *type = n.type;
        *number = n.number;
        return true;
      }
    }
    struct Prefixed {
      const char* prefix;
      RegisterType type;
      int model;
    };
    // Longest prefixes first, so that "oc0" is not read as "o" + "c0".
    static const Prefixed kPrefixed[] = {{"oc", kColorOut, 1},    {"od", kAttrOut, 2},  {"ot", kTexCoordOut, 2},
                                         {"r", kTemp, 3},         {"v", kInput, 3},     {"c", kConst, 3},
                                         {"i", kConstInt, 3},     {"b", kConstBool, 3}, {"s", kSampler, 1},
                                         {"t", kAddrOrTexture, 1}};
    for (const Prefixed& p : kPrefixed) {
      const size_t n = std::strlen(p.prefix);
      if (reg.compare(0, n, p.prefix) != 0) continue;
      uint32_t index = 0;
      if (!ParseIndex(reg.substr(n), &index)) continue;
      if ((p.model & (pixel_ ? 1 : 2)) == 0) return Fail("no register '" + reg + "' in this shader model");
      *type = p.type;
      *number = index;
      return true;
    }
    return Fail("unknown register '" + text + "'");
  }

  static uint32_t RegisterBits(uint32_t type, uint32_t number) {
    return kParamBit | ((type & 7) << 28) | (((type >> 3) & 3) << 11) | number;
  }

  static int Component(char c) {
    switch (c) {
      case 'x':
      case 'r':
        return 0;
      case 'y':
      case 'g':
        return 1;
      case 'z':
      case 'b':
        return 2;
      case 'w':
      case 'a':
        return 3;
      default:
        return -1;
    }
  }

  bool WriteMask(const std::string& suffix, const std::string& text, uint32_t* mask) {
    if (suffix.empty()) {
      *mask = 0xF;
      return true;
    }
    if (suffix.size() > 4) return Fail("bad write mask in '" + text + "'");
    *mask = 0;
    int last = -1;
    for (char c : suffix) {
      const int k = Component(c);
      if (k <= last) return Fail("bad write mask in '" + text + "' (components in order x y z w)");
      *mask |= 1u << k;
      last = k;
    }
    return true;
  }

  bool Destination(const std::string& text, uint32_t modifiers, uint32_t* token) {
    if (text[0] == '-') return Fail("a destination cannot be negated: '" + text + "'");
    uint32_t type = 0;
    uint32_t number = 0;
    std::string suffix;
    if (!Register(text, &type, &number, &suffix)) return false;
    uint32_t mask = 0;
    if (!WriteMask(suffix, text, &mask)) return false;
    *token = RegisterBits(type, number) | (mask << 16) | (modifiers << 20);
    return true;
  }

  bool Source(const std::string& operand, uint32_t* token) {
    uint32_t modifier = 0;
    std::string text = operand;
    if (text[0] == '-') {
      modifier = 1;
      text = Trim(text.substr(1));
      if (text.empty()) return Fail("'-' without a register");
    }
    uint32_t type = 0;
    uint32_t number = 0;
    std::string suffix;
    if (!Register(text, &type, &number, &suffix)) return false;
    uint32_t swizzle = kIdentitySwizzle;
    if (!suffix.empty()) {
      if (suffix.size() > 4) return Fail("bad swizzle in '" + operand + "'");
      swizzle = 0;
      int k = 0;
      for (size_t i = 0; i < 4; ++i) {
        if (i < suffix.size()) {
          k = Component(suffix[i]);
          if (k < 0) return Fail("bad swizzle in '" + operand + "'");
        }
        swizzle |= static_cast<uint32_t>(k) << (2 * i);
      }
    }
    *token = RegisterBits(type, number) | (swizzle << 16) | (modifier << 24);
    return true;
  }

  bool Declaration(const std::vector<std::string>& modifiers, const std::vector<std::string>& operands) {
    if (operands.size() != 1) return Fail("'dcl' takes one register");
    uint32_t type = 0;
    uint32_t number = 0;
    std::string suffix;
    if (!Register(operands[0], &type, &number, &suffix)) return false;
    uint32_t mask = 0;
    if (!WriteMask(suffix, operands[0], &mask)) return false;
    uint32_t usageToken = kParamBit;
    uint32_t destinationModifiers = 0;
    if (type == kSampler) {
      if (modifiers.size() != 1) return Fail("a sampler is declared as dcl_2d, dcl_cube or dcl_volume");
      bool found = false;
      for (const SamplerType& s : kSamplerTypes) {
        if (modifiers[0] == s.name) {
          usageToken |= s.type << 27;
          found = true;
        }
      }
      if (!found) return Fail("unknown sampler type '_" + modifiers[0] + "'");
      if (!suffix.empty()) return Fail("a sampler takes no write mask");
    } else if (pixel_) {
      if (modifiers.size() > 1 || (modifiers.size() == 1 && modifiers[0] != "pp")) {
        return Fail("pixel shader inputs are declared as dcl or dcl_pp");
      }
      if (type != kInput && type != kAddrOrTexture) return Fail("only v# and t# are declared in a pixel shader");
      if (!modifiers.empty()) destinationModifiers = 2;
    } else {
      if (type != kInput) return Fail("only v# inputs are declared in a vertex shader");
      if (modifiers.size() != 1) return Fail("a vertex input is declared with its usage: dcl_position v0");
      const std::string& m = modifiers[0];
      size_t digits = m.size();
      while (digits > 0 && std::isdigit(static_cast<unsigned char>(m[digits - 1]))) --digits;
      const std::string usageName = m.substr(0, digits);
      uint32_t usageIndex = 0;
      if (digits < m.size() && (!ParseIndex(m.substr(digits), &usageIndex) || usageIndex > 15)) {
        return Fail("bad usage index in 'dcl_" + m + "'");
      }
      bool found = false;
      for (const DeclUsage& u : kUsages) {
        if (usageName == u.name) {
          usageToken |= u.usage | (usageIndex << 16);
          found = true;
        }
      }
      if (!found) return Fail("unknown usage 'dcl_" + m + "'");
    }
    Emit(kOpDcl, {usageToken, RegisterBits(type, number) | (mask << 16) | (destinationModifiers << 20)},
         type == kSampler ? kSamplers : kInputs);
    return true;
  }

  bool Definition(const std::string& name, const std::vector<std::string>& operands) {
    const size_t values = name == "defb" ? 1 : 4;
    if (operands.size() != values + 1) {
      return Fail("'" + name + "' takes a register and " + std::to_string(values) + " value(s)");
    }
    uint32_t type = 0;
    uint32_t number = 0;
    std::string suffix;
    if (!Register(operands[0], &type, &number, &suffix)) return false;
    const uint32_t wantedType = name == "def" ? kConst : name == "defi" ? kConstInt : kConstBool;
    if (type != wantedType || !suffix.empty()) return Fail("'" + name + "' cannot define '" + operands[0] + "'");
    std::vector<uint32_t> params = {RegisterBits(type, number) | (0xFu << 16)};
    for (size_t i = 1; i <= values; ++i) {
      const std::string& v = operands[i];
      char* end = nullptr;
      errno = 0;
      if (name == "def") {
        const float f = std::strtof(v.c_str(), &end);
        if (end == v.c_str() || *end != 0 || errno != 0) return Fail("bad number '" + v + "'");
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        params.push_back(bits);
      } else if (name == "defi") {
        const long n = std::strtol(v.c_str(), &end, 10);
        if (end == v.c_str() || *end != 0 || errno != 0 || n < INT32_MIN || n > INT32_MAX) {
          return Fail("bad integer '" + v + "'");
        }
        params.push_back(static_cast<uint32_t>(static_cast<int32_t>(n)));
      } else {
        const std::string b = Lower(v);
        if (b != "true" && b != "false") return Fail("'defb' takes true or false, not '" + v + "'");
        params.push_back(b == "true" ? 1u : 0u);
      }
    }
    if (name == "def") {
      Emit(kOpDef, params, kFloatDefinitions);
    } else if (name == "defb") {
      Emit(kOpDefb, params, kBoolDefinitions);
    } else {
      Emit(kOpDefi, params, kIntDefinitions);
    }
    return true;
  }

  std::vector<uint32_t>* out_;
  std::string* error_;
  std::vector<uint32_t> sections_[kSections];
  int line_ = 0;
  bool versioned_ = false;
  bool pixel_ = false;
};

}  // namespace

bool AssembleShader(const std::string& source, std::vector<uint32_t>* tokens, std::string* error) {
  std::vector<uint32_t> out;
  std::string reason;
  Assembler assembler(&out, &reason);
  if (!assembler.Run(source)) {
    if (error) *error = reason;
    return false;
  }
  *tokens = std::move(out);
  return true;
}

std::vector<uint8_t> ShaderTokenBytes(const std::vector<uint32_t>& tokens) {
  std::vector<uint8_t> bytes(tokens.size() * 4);
  for (size_t i = 0; i < tokens.size(); ++i) {
    for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<uint8_t>(tokens[i] >> (8 * k));
  }
  return bytes;
}
