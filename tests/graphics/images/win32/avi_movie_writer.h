// AVI movies written by the tests from frames they hold: the frames of a file read back,
// and a file of one video stream written around them, with JUNK chunks before the first
// frame if wanted, each frame in a `LIST rec ` group if wanted, and an index counted, as
// the format says, from the frames' list, or damaged in one of the ways writers and
// broken copies damage it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace avi_writer {

// The payloads of the video frames ('00dc' and '00db' chunks) in an AVI file's frames'
// list, in file order; nothing past a chunk the file cuts short.
inline std::vector<std::vector<uint8_t>> FramesOfAvi(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> frames;
  static const char kMovi[] = "movi";
  size_t at = 0;
  while (at + 4 <= file.size() && std::memcmp(&file[at], kMovi, 4) != 0) ++at;
  for (at += 4; at + 8 <= file.size();) {
    uint32_t size = 0;
    std::memcpy(&size, &file[at + 4], 4);
    if (size > file.size() - at - 8) break;
    if (std::memcmp(&file[at], "00dc", 4) == 0 || std::memcmp(&file[at], "00db", 4) == 0) {
      frames.emplace_back(file.begin() + static_cast<long>(at + 8), file.begin() + static_cast<long>(at + 8 + size));
    }
    if (std::memcmp(&file[at], "idx1", 4) == 0) break;
    at += 8 + size + (size & 1);
  }
  return frames;
}

// What the index's offsets say: where each chunk lies, counted from the frames' list's
// type, or, damaged, a position past the file's end, zero, or two bytes past the chunk.
enum class IndexOffsets { kFromList, kPastTheEnd, kZero, kTwoBytesOff };

struct AviLayout {
  std::vector<uint32_t> junkSizes;  // a JUNK chunk of each size before the first frame
  // Each frame in a `LIST rec ` group, whose own entry the index gives before the frame's.
  bool recGroups = false;
  IndexOffsets offsets = IndexOffsets::kFromList;
};

// A file of the frames, 10 a second, w x h, coded as `coding` (its FOURCC, "MJPG" say)
// at `bits` a pixel, laid out as `layout` says. The bitmap header's image size is
// imageBytes, or w * h * bits / 8 where it is 0.
inline std::vector<uint8_t> WriteAviLaidOut(const std::vector<std::vector<uint8_t>>& frames, const char coding[4],
                                            int bits, int w, int h, const AviLayout& layout, uint32_t imageBytes = 0) {
  std::vector<uint8_t> out;
  auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  auto put32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&out](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto patch = [&out](size_t at) {  // a chunk's size, from after its size field to the end
    const uint32_t size = static_cast<uint32_t>(out.size() - at - 4);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(size >> (8 * i));
  };
  const uint32_t count = static_cast<uint32_t>(frames.size());
  uint32_t largest = 0;
  for (const std::vector<uint8_t>& frame : frames) {
    if (frame.size() > largest) largest = static_cast<uint32_t>(frame.size());
  }
  tag("RIFF");
  const size_t riff = out.size();
  put32(0);
  tag("AVI ");
  tag("LIST");
  const size_t hdrl = out.size();
  put32(0);
  tag("hdrl");
  tag("avih");
  put32(56);
  for (uint32_t v : {100000u, 0u, 0u, 0x10u, count, 0u, 1u, largest, uint32_t(w), uint32_t(h), 0u, 0u, 0u, 0u}) {
    put32(v);
  }
  tag("LIST");
  const size_t strl = out.size();
  put32(0);
  tag("strl");
  tag("strh");
  put32(56);
  tag("vids");
  out.insert(out.end(), coding, coding + 4);
  for (uint32_t v : {0u, 0u, 0u, 1u, 10u, 0u, count, largest, 0xFFFFFFFFu, 0u}) put32(v);
  for (uint32_t v : {0u, 0u, uint32_t(w), uint32_t(h)}) put16(v);
  tag("strf");
  put32(40);
  for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) put32(v);
  put16(1);
  put16(uint32_t(bits));
  out.insert(out.end(), coding, coding + 4);
  if (imageBytes == 0) imageBytes = uint32_t(w * h * bits / 8);
  for (uint32_t v : {imageBytes, 0u, 0u, 0u, 0u}) put32(v);
  patch(strl);
  patch(hdrl);
  tag("LIST");
  const size_t movi = out.size();
  put32(0);
  tag("movi");
  for (uint32_t size : layout.junkSizes) {
    tag("JUNK");
    put32(size);
    out.insert(out.end(), size + (size & 1), 0);
  }
  struct Entry {
    const char* tag;
    uint32_t offset;  // from the list's type
    uint32_t size;
  };
  std::vector<Entry> entries;
  for (const std::vector<uint8_t>& frame : frames) {
    const uint32_t padded = static_cast<uint32_t>(frame.size() + (frame.size() & 1));
    if (layout.recGroups) {
      entries.push_back({"rec ", static_cast<uint32_t>(out.size() - movi - 4), 4 + 8 + padded});
      tag("LIST");
      put32(4 + 8 + padded);
      tag("rec ");
    }
    entries.push_back({"00dc", static_cast<uint32_t>(out.size() - movi - 4), static_cast<uint32_t>(frame.size())});
    tag("00dc");
    put32(static_cast<uint32_t>(frame.size()));
    out.insert(out.end(), frame.begin(), frame.end());
    if (frame.size() & 1) out.push_back(0);
  }
  patch(movi);
  tag("idx1");
  put32(static_cast<uint32_t>(16 * entries.size()));
  for (const Entry& entry : entries) {
    uint32_t offset = entry.offset;
    if (layout.offsets == IndexOffsets::kPastTheEnd) offset += 0x10000000;
    if (layout.offsets == IndexOffsets::kZero) offset = 0;
    if (layout.offsets == IndexOffsets::kTwoBytesOff) offset += 2;
    tag(entry.tag);
    put32(0x10);  // a key frame
    put32(offset);
    put32(entry.size);
  }
  patch(riff);
  return out;
}

// A file of the frames, indexed from the list, with a JUNK chunk of each of junkSizes
// bytes before the first frame.
inline std::vector<uint8_t> WriteAvi(const std::vector<std::vector<uint8_t>>& frames, const char coding[4], int bits,
                                     int w, int h, const std::vector<uint32_t>& junkSizes = {},
                                     uint32_t imageBytes = 0) {
  AviLayout layout;
  layout.junkSizes = junkSizes;
  return WriteAviLaidOut(frames, coding, bits, w, h, layout, imageBytes);
}

}  // namespace avi_writer
