// AVI movies written by the tests from frames they hold: the frames of a file read back,
// and a file of one video stream written around them, with JUNK chunks before the first
// frame if wanted, each frame in a `LIST rec ` group if wanted, and an index counted, as
// the format says, from the frames' list, or naming the first frames alone, or damaged in
// one of the ways writers and broken copies damage it; or an OpenDML file, its frames in
// a RIFF AVI and a RIFF AVIX, with its index right or damaged.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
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

// Frames for the writers: `count` of them, the pictures in turn, without a copy of each
// (the 100,000 frames of a long movie, say).
struct CyclingFrames {
  const std::vector<std::vector<uint8_t>>* pictures;
  size_t count;
  size_t size() const { return count; }
  const std::vector<uint8_t>& operator[](size_t k) const { return (*pictures)[k % pictures->size()]; }
};

// What the index's offsets say: where each chunk lies, counted from the frames' list's
// type, or, damaged, a position past the file's end, zero, or two bytes past the chunk.
enum class IndexOffsets { kFromList, kPastTheEnd, kZero, kTwoBytesOff };

struct AviLayout {
  std::vector<uint32_t> junkSizes;  // a JUNK chunk of each size before the first frame
  // Each frame in a `LIST rec ` group, whose own entry the index gives before the frame's.
  bool recGroups = false;
  IndexOffsets offsets = IndexOffsets::kFromList;
  // The index names only the first this many frames (and their groups); -1: every one.
  int indexedFrames = -1;
};

inline void PutTag(std::vector<uint8_t>& out, const char* t) { out.insert(out.end(), t, t + 4); }
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32At(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// A chunk's size, whose field lies at `at`: from after that field to the end.
inline void PatchSize(std::vector<uint8_t>& out, size_t at) {
  Put32At(out, at, static_cast<uint32_t>(out.size() - at - 4));
}

// Appends the header list of one video stream of the frames, 10 a second, w x h, coded
// as `coding` at `bits` a pixel (the bitmap header's image size imageBytes, or w * h *
// bits / 8 where it is 0); the main header counts `riffFrames` of them (an OpenDML file's
// first RIFF's), and the stream's list ends with `streamTail` (a super index, say).
template <typename Frames>
void AppendAviHeaders(std::vector<uint8_t>& out, const Frames& frames, const char coding[4], int bits, int w, int h,
                      uint32_t imageBytes, uint32_t riffFrames, const std::vector<uint8_t>& streamTail = {}) {
  const uint32_t count = static_cast<uint32_t>(frames.size());
  uint32_t largest = 0;
  for (size_t k = 0; k < frames.size(); ++k) {
    if (frames[k].size() > largest) largest = static_cast<uint32_t>(frames[k].size());
  }
  PutTag(out, "LIST");
  const size_t hdrl = out.size();
  Put32(out, 0);
  PutTag(out, "hdrl");
  PutTag(out, "avih");
  Put32(out, 56);
  for (uint32_t v : {100000u, 0u, 0u, 0x10u, riffFrames, 0u, 1u, largest, uint32_t(w), uint32_t(h), 0u, 0u, 0u, 0u}) {
    Put32(out, v);
  }
  PutTag(out, "LIST");
  const size_t strl = out.size();
  Put32(out, 0);
  PutTag(out, "strl");
  PutTag(out, "strh");
  Put32(out, 56);
  PutTag(out, "vids");
  out.insert(out.end(), coding, coding + 4);
  for (uint32_t v : {0u, 0u, 0u, 1u, 10u, 0u, count, largest, 0xFFFFFFFFu, 0u}) Put32(out, v);
  for (uint32_t v : {0u, 0u, uint32_t(w), uint32_t(h)}) Put16(out, v);
  PutTag(out, "strf");
  Put32(out, 40);
  for (uint32_t v : {40u, uint32_t(w), uint32_t(h)}) Put32(out, v);
  Put16(out, 1);
  Put16(out, uint32_t(bits));
  out.insert(out.end(), coding, coding + 4);
  if (imageBytes == 0) imageBytes = uint32_t(w * h * bits / 8);
  for (uint32_t v : {imageBytes, 0u, 0u, 0u, 0u}) Put32(out, v);
  out.insert(out.end(), streamTail.begin(), streamTail.end());
  PatchSize(out, strl);
  PatchSize(out, hdrl);
}

// A file of the frames, 10 a second, w x h, coded as `coding` (its FOURCC, "MJPG" say)
// at `bits` a pixel, laid out as `layout` says. The bitmap header's image size is
// imageBytes, or w * h * bits / 8 where it is 0.
template <typename Frames>
std::vector<uint8_t> WriteAviLaidOut(const Frames& frames, const char coding[4], int bits, int w, int h,
                                     const AviLayout& layout, uint32_t imageBytes = 0) {
  std::vector<uint8_t> out;
  auto tag = [&out](const char* t) { PutTag(out, t); };
  auto put32 = [&out](uint32_t v) { Put32(out, v); };
  tag("RIFF");
  const size_t riff = out.size();
  put32(0);
  tag("AVI ");
  AppendAviHeaders(out, frames, coding, bits, w, h, imageBytes, static_cast<uint32_t>(frames.size()));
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
  for (size_t k = 0; k < frames.size(); ++k) {
    const std::vector<uint8_t>& frame = frames[k];
    const uint32_t padded = static_cast<uint32_t>(frame.size() + (frame.size() & 1));
    const bool indexed = layout.indexedFrames < 0 || k < size_t(layout.indexedFrames);
    if (layout.recGroups) {
      if (indexed) entries.push_back({"rec ", static_cast<uint32_t>(out.size() - movi - 4), 4 + 8 + padded});
      tag("LIST");
      put32(4 + 8 + padded);
      tag("rec ");
    }
    if (indexed) {
      entries.push_back({"00dc", static_cast<uint32_t>(out.size() - movi - 4), static_cast<uint32_t>(frame.size())});
    }
    tag("00dc");
    put32(static_cast<uint32_t>(frame.size()));
    out.insert(out.end(), frame.begin(), frame.end());
    if (frame.size() & 1) out.push_back(0);
  }
  PatchSize(out, movi);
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
  PatchSize(out, riff);
  return out;
}

// What an OpenDML file's index says: where each frame lies, or, damaged, a super index
// whose entries point past the file's end, or standard indexes whose entries name each
// frame's data two bytes late.
enum class OpenDmlIndex { kRight, kSuperPastTheEnd, kStandardTwoBytesLate };

struct OpenDmlLayout {
  // The frames of each RIFF, the RIFF AVI's first, then those of one RIFF AVIX after
  // another.
  size_t riffFrames = SIZE_MAX;
  OpenDmlIndex index = OpenDmlIndex::kRight;
  bool oldIndex = true;  // an idx1 of the first RIFF's frames after its list, as writers leave it
  // The first RIFF's standard index names its frames in turn this many times (0: each once).
  uint32_t standardEntries = 0;
  // The super index names the first RIFF's standard index this many times over.
  uint32_t superEntries = 1;
  // The last RIFF's standard index leaves out its last frame.
  bool lastStandardOneShort = false;
};

// An OpenDML file of the frames (as WriteAviLaidOut): each RIFF's frames' list ends with a
// standard index (`ix00`) of its frames, which the stream's super index (`indx`) names.
template <typename Frames>
std::vector<uint8_t> WriteOpenDmlAvi(const Frames& frames, const char coding[4], int bits, int w, int h,
                                     const OpenDmlLayout& layout) {
  const size_t perRiff = layout.riffFrames < frames.size() && layout.riffFrames > 0 ? layout.riffFrames : frames.size();
  const size_t riffs = (frames.size() + perRiff - 1) / perRiff;
  const uint32_t superEntries = layout.superEntries + static_cast<uint32_t>(riffs - 1);
  // The super index, its entries filled in once the standard indexes have their place.
  std::vector<uint8_t> super;
  PutTag(super, "indx");
  Put32(super, 24 + 16 * superEntries);
  Put16(super, 4);
  super.push_back(0);  // an index of indexes
  super.push_back(0);
  Put32(super, superEntries);
  PutTag(super, "00dc");
  super.insert(super.end(), 12 + 16 * size_t(superEntries), 0);
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  const size_t riff = out.size();
  Put32(out, 0);
  PutTag(out, "AVI ");
  AppendAviHeaders(out, frames, coding, bits, w, h, 0, static_cast<uint32_t>(perRiff), super);
  const size_t superEntriesAt = out.size() - 16 * size_t(superEntries);
  PutTag(out, "LIST");
  Put32(out, 4 + 8 + 248);
  PutTag(out, "odml");
  PutTag(out, "dmlh");
  Put32(out, 248);
  Put32(out, static_cast<uint32_t>(frames.size()));
  out.insert(out.end(), 244, 0);
  std::vector<std::pair<uint64_t, uint32_t>> standards;  // position and chunk size
  std::vector<uint32_t> standardFrames;                  // the frames each RIFF holds
  struct OldEntry {
    uint32_t offset;
    uint32_t size;
  };
  std::vector<OldEntry> oldEntries;
  for (size_t r = 0; r < riffs; ++r) {
    size_t riffX = 0;
    if (r > 0) {
      PutTag(out, "RIFF");
      riffX = out.size();
      Put32(out, 0);
      PutTag(out, "AVIX");
    }
    PutTag(out, "LIST");
    const size_t movi = out.size();
    Put32(out, 0);
    PutTag(out, "movi");
    std::vector<std::pair<uint32_t, uint32_t>> data;  // each frame's data: position, size
    const size_t last = (r + 1) * perRiff < frames.size() ? (r + 1) * perRiff : frames.size();
    for (size_t k = r * perRiff; k < last; ++k) {
      const std::vector<uint8_t>& frame = frames[k];
      if (r == 0) oldEntries.push_back({static_cast<uint32_t>(out.size() - movi - 4), uint32_t(frame.size())});
      PutTag(out, "00dc");
      Put32(out, static_cast<uint32_t>(frame.size()));
      data.push_back({static_cast<uint32_t>(out.size()), static_cast<uint32_t>(frame.size())});
      out.insert(out.end(), frame.begin(), frame.end());
      if (frame.size() & 1) out.push_back(0);
    }
    uint32_t entries = r == 0 && layout.standardEntries > 0 ? layout.standardEntries : uint32_t(data.size());
    if (r + 1 == riffs && layout.lastStandardOneShort) --entries;
    const size_t standard = out.size();
    PutTag(out, "ix00");
    Put32(out, 24 + 8 * entries);
    Put16(out, 2);
    out.push_back(0);
    out.push_back(1);  // an index of chunks
    Put32(out, entries);
    PutTag(out, "00dc");
    Put32(out, 0);  // offsets from the file's start
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t i = 0; i < entries; ++i) {
      const auto& [at, size] = data[i % data.size()];
      Put32(out, at + (layout.index == OpenDmlIndex::kStandardTwoBytesLate ? 2 : 0));
      Put32(out, size);
    }
    standards.push_back({standard, 8 + 24 + 8 * entries});
    standardFrames.push_back(uint32_t(data.size()));
    PatchSize(out, movi);
    if (r == 0 && layout.oldIndex) {
      PutTag(out, "idx1");
      Put32(out, static_cast<uint32_t>(16 * oldEntries.size()));
      for (const OldEntry& entry : oldEntries) {
        PutTag(out, "00dc");
        Put32(out, 0x10);
        Put32(out, entry.offset);
        Put32(out, entry.size);
      }
    }
    PatchSize(out, r == 0 ? riff : riffX);
  }
  for (uint32_t i = 0; i < superEntries; ++i) {
    const size_t r = i < layout.superEntries ? 0 : 1 + (i - layout.superEntries);
    const auto& [at, size] = standards[r];
    const uint64_t named = at + (layout.index == OpenDmlIndex::kSuperPastTheEnd ? out.size() : 0);
    const size_t entry = superEntriesAt + 16 * size_t(i);
    Put32At(out, entry, static_cast<uint32_t>(named));
    Put32At(out, entry + 4, static_cast<uint32_t>(named >> 32));
    Put32At(out, entry + 8, size);
    Put32At(out, entry + 12, standardFrames[r]);
  }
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
