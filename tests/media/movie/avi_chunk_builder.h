// AVI files built chunk by chunk for the tests of the checks made on AVI files before the
// platform's parsers see them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

// A stream's chunk tag: two digits of its number, then its type ("dc", "wb", "ix").
inline std::string StreamChunkTag(int stream, const char* type) {
  return std::string(1, char('0' + stream / 10)) + char('0' + stream % 10) + type;
}

// An OpenDML standard index chunk tagged `chunkTag` (`ix00`, say) of the `dataTag` chunks:
// each entry the data's offset from `base` and its size.
inline std::string StandardIndexChunk(const std::string& chunkTag, const std::string& dataTag, uint64_t base,
                                      const std::vector<std::pair<uint32_t, uint32_t>>& entries) {
  std::string index = std::string("\x02\x00\x00\x01", 4) + Le32Of(uint32_t(entries.size())) + dataTag +
                      Le32Of(uint32_t(base)) + Le32Of(uint32_t(base >> 32)) + Le32Of(0);
  for (const auto& [offset, size] : entries) index += Le32Of(offset) + Le32Of(size);
  return Chunk(chunkTag, index);
}

// An OpenDML super index (`indx`) of the `dataTag` chunks naming standard indexes by
// their chunk header's position and their chunk's size.
inline std::string SuperIndexChunk(const std::string& dataTag,
                                   const std::vector<std::pair<uint64_t, uint32_t>>& entries) {
  std::string index =
      std::string("\x04\x00\x00\x00", 4) + Le32Of(uint32_t(entries.size())) + dataTag + std::string(12, '\0');
  for (const auto& [at, size] : entries)
    index += Le32Of(uint32_t(at)) + Le32Of(uint32_t(at >> 32)) + Le32Of(size) + Le32Of(1);
  return Chunk("indx", index);
}

// A motion-JPEG file whose OpenDML super index names one standard index `superEntries`
// times over; that standard index has `standardEntries` entries, naming the file's
// `frames` frames in turn, and an old index after the frames' list names each frame once.
// With one super entry it is the plain file of as many standard-index entries.
inline std::string SuperIndexNamingOneStandardIndex(int superEntries, int standardEntries, int frames = 16) {
  const std::string strh = "vids" + std::string("MJPG") + std::string(48, '\0');
  auto headers = [&](uint64_t standardAt, uint32_t standardSize) {
    const std::vector<std::pair<uint64_t, uint32_t>> names(size_t(superEntries), {standardAt, standardSize});
    return List("hdrl", Chunk("avih", std::string(56, '\0')) +
                            List("strl", Chunk("strh", strh) + Chunk("strf", std::string(40, '\x01')) +
                                             SuperIndexChunk("00dc", names)));
  };
  const size_t listType = 12 + headers(0, 0).size() + 8;
  std::string body;
  std::string oldIndex;
  std::vector<std::pair<uint32_t, uint32_t>> dataOf;  // each frame's data: position, size
  for (int k = 0; k < frames; ++k) {
    const std::string payload = Frame(30 + 2 * size_t(k % 8), char('a' + k % 26));
    const size_t at = listType + 4 + body.size();
    oldIndex += "00dc" + Le32Of(0x10) + Le32Of(uint32_t(at - listType)) + Le32Of(uint32_t(payload.size()));
    dataOf.push_back({uint32_t(at + 8), uint32_t(payload.size())});
    body += Chunk("00dc", payload);
  }
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  for (int i = 0; i < standardEntries; ++i) entries.push_back(dataOf[size_t(i % frames)]);
  const std::string standard = StandardIndexChunk("ix00", "00dc", 0, entries);
  const size_t standardAt = listType + 4 + body.size();
  body += standard;
  return Riff(headers(standardAt, uint32_t(standard.size())) + List("movi", body) + Chunk("idx1", oldIndex));
}

// A motion-JPEG file of `frames` copies of one small frame, its old index, from the list,
// naming the first `indexed` of them.
inline std::string LongMovie(int frames, int indexed) {
  const std::string head = Headers();
  const std::string chunk = Chunk("00dc", Frame(300, 'f'));
  std::string body;
  body.reserve(chunk.size() * size_t(frames));
  std::string index;
  index.reserve(16 * size_t(indexed));
  for (int k = 0; k < frames; ++k) {
    if (k < indexed) {
      index += "00dc" + Le32Of(0x10) + Le32Of(uint32_t(4 + body.size())) + Le32Of(300);
    }
    body += chunk;
  }
  return Riff(head + List("movi", body) + Chunk("idx1", index));
}

}  // namespace avi_build
