#include "tools/gla_writer/gla_writer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

#include "engine/core/base/string_functions.h"
#include "engine/core/files/gla_archive.h"
#include "engine/core/files/gla_cipher.h"
#include "engine/core/files/gla_format.h"
#include "tools/gla_writer/lz_encode.h"

namespace {

struct Node {
  std::string name;
  std::string key;  // the key name bytes, for ordering and duplicate checks
  bool folder = false;
  const GlaSourceEntry* source = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  uint32_t entryOffset = 0;  // of its file entry in the file table
  uint32_t dirOffset = 0;    // folders: of its directory entry
};

std::string KeyOf(const std::string& name, int charSet) {
  ArchiveNameKey key;
  MakeArchiveNameKey(name.data(), name.size(), charSet, &key);
  return std::string(reinterpret_cast<const char*>(key.bytes), key.units * 4u);
}

std::vector<std::string> SplitPath(const std::string& path, int charSet) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    const unsigned char u = static_cast<unsigned char>(c);
    if (IsDoubleByteLead(u, charSet) && i + 1 < path.size()) {
      part += c;
      part += path[++i];
      continue;
    }
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool BuildGlaArchive(const std::vector<GlaSourceEntry>& entries, const GlaWriteOptions& options,
                     std::vector<uint8_t>* archive, std::string* error) {
  const int version = options.version;
  if (version < 0 || version > kGlaMaxVersion) {
    *error = "version must be 0 to 5";
    return false;
  }
  if (options.pack && version < 2) {
    *error = "versions 0 and 1 cannot hold packed files";
    return false;
  }
  const int charSet = GlaCharSetFromCodePage(version, options.codePage);

  // The folder tree.
  Node root;
  root.folder = true;
  for (const GlaSourceEntry& entry : entries) {
    const std::vector<std::string> parts = SplitPath(entry.path, charSet);
    if (parts.empty()) {
      *error = "empty path";
      return false;
    }
    Node* folder = &root;
    for (size_t i = 0; i < parts.size(); ++i) {
      const bool last = i + 1 == parts.size();
      const std::string key = KeyOf(parts[i], charSet);
      if (key.empty() || parts[i].size() >= kFindNameSize) {
        *error = "name too long: " + parts[i];
        return false;
      }
      Node* found = nullptr;
      for (auto& child : folder->children) {
        if (child->key == key) found = child.get();
      }
      if (found != nullptr && (last ? !(entry.folder && found->folder) : !found->folder)) {
        *error = "duplicate name: " + entry.path;
        return false;
      }
      if (found == nullptr) {
        auto node = std::make_unique<Node>();
        node->name = parts[i];
        node->key = key;
        node->folder = !last || entry.folder;
        if (last) node->source = &entry;
        found = node.get();
        folder->children.push_back(std::move(node));
      }
      folder = found;
    }
  }

  // Folders breadth first: each folder's entries are consecutive in the file table, and
  // data follows the same order.
  const size_t headerSize = GlaHeaderSize(version);
  const size_t entrySize = GlaFileEntrySize(version);
  std::vector<uint8_t> data;
  std::vector<uint8_t> names;
  std::vector<uint8_t> files;
  std::vector<uint8_t> dirs(kGlaDirectoryEntrySize, 0);
  struct Extent {
    uint32_t position;  // relative to the data offset
    uint32_t stored;
    uint32_t unpacked;
  };
  std::vector<Extent> extents;                // per file, to encipher in version 5
  std::deque<std::pair<Node*, Node*>> queue;  // folder, parent
  queue.push_back({&root, nullptr});
  root.dirOffset = 0;
  while (!queue.empty()) {
    Node* folder = queue.front().first;
    Node* parent = queue.front().second;
    queue.pop_front();
    std::sort(folder->children.begin(), folder->children.end(),
              [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) { return a->key < b->key; });
    const uint32_t first = static_cast<uint32_t>(files.size());
    PutU32(dirs, folder->dirOffset + 0, folder == &root ? 0 : folder->entryOffset);
    PutU32(dirs, folder->dirOffset + 4, parent == nullptr ? kGlaNoParent : parent->dirOffset);
    PutU32(dirs, folder->dirOffset + 8, static_cast<uint32_t>(folder->children.size()));
    PutU32(dirs, folder->dirOffset + 12, first);
    for (auto& childPtr : folder->children) {
      Node* child = childPtr.get();
      child->entryOffset = static_cast<uint32_t>(files.size());
      files.resize(files.size() + entrySize, 0);
      const size_t at = child->entryOffset;

      // Name entry.
      const uint32_t nameOffset = static_cast<uint32_t>(names.size());
      unsigned sum = 0;
      for (unsigned char c : child->key) sum += c;
      names.resize(names.size() + 4);
      PutU16(names, nameOffset, static_cast<uint32_t>(child->key.size() / 4));
      PutU16(names, nameOffset + 2, sum & 0xFFFF);
      names.insert(names.end(), child->key.begin(), child->key.end());
      names.insert(names.end(), child->name.begin(), child->name.end());
      names.push_back(0);

      const uint64_t created = child->source != nullptr ? child->source->creationTime : 0;
      const uint64_t written = child->source != nullptr ? child->source->writeTime : 0;
      PutU32(files, at + 0, nameOffset);
      PutU32(files, at + 4, child->folder ? kGlaFolderAttribute : 0x20);
      PutU32(files, at + 8, static_cast<uint32_t>(created));
      PutU32(files, at + 12, static_cast<uint32_t>(created >> 32));
      PutU32(files, at + 16, static_cast<uint32_t>(written));
      PutU32(files, at + 20, static_cast<uint32_t>(written >> 32));
      PutU32(files, at + 24, static_cast<uint32_t>(written));
      PutU32(files, at + 28, static_cast<uint32_t>(written >> 32));
      if (child->folder) {
        child->dirOffset = static_cast<uint32_t>(dirs.size());
        dirs.resize(dirs.size() + kGlaDirectoryEntrySize, 0);
        PutU32(files, at + 32, child->dirOffset);
        PutU32(files, at + 36, 0);
        if (entrySize > 40) PutU32(files, at + 40, kGlaNoPackedSize);
        queue.push_back({child, folder});
        continue;
      }
      const std::vector<uint8_t>& bytes = child->source->data;
      const uint32_t position = static_cast<uint32_t>(data.size());
      PutU32(files, at + 32, position);
      PutU32(files, at + 36, static_cast<uint32_t>(bytes.size()));
      if (options.pack) {
        const std::vector<uint8_t> packed = EncodeLZ(bytes.data(), bytes.size());
        PutU32(files, at + 40, static_cast<uint32_t>(packed.size()));
        data.insert(data.end(), packed.begin(), packed.end());
      } else {
        if (entrySize > 40) PutU32(files, at + 40, kGlaNoPackedSize);
        data.insert(data.end(), bytes.begin(), bytes.end());
      }
      extents.push_back({position, static_cast<uint32_t>(data.size() - position), static_cast<uint32_t>(bytes.size())});
    }
  }

  // Header, data, then the table block (names, file table, directory table).
  const uint32_t tableOffset = static_cast<uint32_t>(headerSize + data.size());
  const uint32_t fileTableOffset = static_cast<uint32_t>(names.size());
  const uint32_t dirTableOffset = static_cast<uint32_t>(names.size() + files.size());
  const uint32_t tableSize = static_cast<uint32_t>(names.size() + files.size() + dirs.size());
  std::vector<uint8_t>& out = *archive;
  out.assign(headerSize, 0);
  PutU16(out, 0, kGlaMagic);
  PutU16(out, 2, static_cast<uint32_t>(version));
  PutU32(out, 4, tableSize);
  PutU32(out, 8, static_cast<uint32_t>(headerSize));
  PutU32(out, 12, tableOffset);
  PutU32(out, 16, fileTableOffset);
  PutU32(out, 20, dirTableOffset);
  if (headerSize > 24) PutU32(out, 24, options.codePage);
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), names.begin(), names.end());
  out.insert(out.end(), files.begin(), files.end());
  out.insert(out.end(), dirs.begin(), dirs.end());

  uint8_t key[kGlaKeySize];
  if (options.fallbackKey) {
    MakeFallbackArchiveKey(key);
  } else {
    MakeArchiveKey(options.keyString, key);
  }
  if (version < 5) {
    ApplyArchiveCipher(out.data(), out.size(), key, 0);
  } else {
    ApplyArchiveCipher(out.data(), headerSize, key, 0);
    ApplyArchiveCipher(out.data() + tableOffset, tableSize, key, 0);
    for (const Extent& extent : extents) {
      ApplyArchiveCipher(out.data() + headerSize + extent.position, extent.stored, key, extent.unpacked);
    }
  }
  return true;
}
