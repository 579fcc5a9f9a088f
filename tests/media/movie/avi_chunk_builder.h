// AVI files built chunk by chunk for the tests of the checks made on AVI files before the
// platform's parsers see them.
#pragma once

#include <cstdint>
#include <string>

namespace avi_build {

inline std::string Le32Of(uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (8 * i));
  return out;
}

// A chunk with its pad byte after an odd body.
inline std::string Chunk(const std::string& tag, const std::string& body) {
  return tag + Le32Of(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 != 0 ? std::string(1, '\0') : "");
}
inline std::string List(const std::string& type, const std::string& body) { return Chunk("LIST", type + body); }
inline std::string Riff(const std::string& body) { return Chunk("RIFF", "AVI " + body); }

// The header list of one motion-JPEG stream.
inline std::string Headers() {
  const std::string strh = "vids" + std::string("MJPG") + std::string(48, '\0');
  return List("hdrl", Chunk("avih", std::string(56, '\0')) +
                          List("strl", Chunk("strh", strh) + Chunk("strf", std::string(40, '\x01'))));
}

// A frame's payload: a JPEG's start and end markers round bytes that no header holds.
inline std::string Frame(size_t bytes, char fill) { return "\xff\xd8" + std::string(bytes - 4, fill) + "\xff\xd9"; }

}  // namespace avi_build
