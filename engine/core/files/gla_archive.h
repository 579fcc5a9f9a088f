// Reading GLA archives: one file holding a tree of folders and files, each file stored
// plain or LZ-packed, the whole enciphered with a 12-byte key.
//
// An archive is opened on demand (the file stays open and data is read when a file
// inside is read), whole (read into memory), or from an image the caller holds in
// memory (deciphered in place and enciphered again when the reader is released).
// Opening checks every table offset, count, name and data extent against the table
// block and the file size, so that later lookups and reads stay in bounds; a corrupt
// archive fails with -1 and a log line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/files/file_find_data.h"
#include "engine/core/files/gla_format.h"

struct WinFileRecord;

// The key name of one path component, built as in the name table.
struct ArchiveNameKey {
  uint8_t bytes[kGlaMaxKeyName];
  uint16_t sum;
  uint16_t units;  // length in 4-byte units; 0 when the component does not fit
};

struct ArchiveReader {
  GlaHeader header;  // deciphered copy
  int charSet;
  WinFileRecord* file;       // on-demand mode
  uint8_t* image;            // whole and memory modes
  uint8_t* tableBlock;       // own allocation, or inside the caller's image
  const uint8_t* fileTable;  // inside the table block
  const uint8_t* dirTable;
  const uint8_t* nameTable;
  uint32_t currentFolder;  // offset of the current GlaDirectoryEntry in the directory table
  char path[1024];
  uint8_t key[kGlaKeySize];
  int wholeInMemory;
  int callerImage;
  uint64_t imageSize;  // whole and memory modes: bytes of the image; on demand: file size
  int backgroundPending;
  WinFileRecord* backgroundFile;
  uint32_t fileEntrySize;
};

struct ArchiveFileStream {
  ArchiveReader* reader;
  const GlaFileEntry* entry;
  uint8_t* unpacked;   // packed files
  uint8_t* packedRaw;  // packed bytes while a deferred decode is pending
  WinFileRecord* file;
  int endFlag;
  int failed;  // a deferred decode failed: reads give nothing
  uint64_t position;
  int asyncFlag;
  int pending;  // 0 none, 1 packed bytes await deciphering and decoding, 2 stored bytes await deciphering
  uint64_t pendingFilePosition;
  uint8_t* pendingDestination;
  size_t pendingLength;
};

struct ArchiveListing {
  ArchiveReader* reader;
  char pattern[kFindNameSize];  // upper-cased name pattern
  uint32_t folder;              // offset of the listed GlaDirectoryEntry
  uint32_t next;                // 0 ".", 1 "..", then 2 + entry index
};

void ClearArchiveReader(ArchiveReader* reader);
int OpenArchiveFromMemory(ArchiveReader* reader, void* image, size_t imageSize, const char* keyString);
int OpenArchiveFileLazy(ArchiveReader* reader, const char* archivePath, const char* keyString);
int OpenArchiveFileWhole(ArchiveReader* reader, const char* archivePath, const char* keyString, int background);
// Waits for a pending background read and deciphers the image.
void FinishArchiveBackgroundRead(ArchiveReader* reader);
void ReleaseArchiveReader(ArchiveReader* reader);
void CloseArchiveReader(ArchiveReader* reader);
const void* GetArchiveMemoryImage(ArchiveReader* reader);

// The key of one component of length n (upper-cased by the archive's character set).
void MakeArchiveNameKey(const char* name, size_t n, int charSet, ArchiveNameKey* key);
// Whether the name entry at nameOffset has the key.
bool ArchiveNameMatches(const ArchiveReader* reader, uint32_t nameOffset, const ArchiveNameKey* key);
// The name as written of the entry.
const char* GetArchiveEntryName(const ArchiveReader* reader, const GlaFileEntry* entry);
const GlaDirectoryEntry* GetArchiveDirectory(const ArchiveReader* reader, uint32_t offset);
const GlaFileEntry* GetArchiveFolderEntry(const ArchiveReader* reader, const GlaDirectoryEntry* folder, uint32_t index);
uint32_t GetArchivePackedSize(const ArchiveReader* reader, const GlaFileEntry* entry);
inline bool IsArchiveFolder(const GlaFileEntry* entry) { return (entry->attributes & kGlaFolderAttribute) != 0; }

// Walks the folders of path from the current folder. With lastKey, the last component is
// not walked but returned as a key; without it every component is walked. "." keeps
// the folder, ".." goes to the parent (failing at the root), a lone separator and an
// empty component go to the root. On failure the folder is put back when
// restoreOnFailure is set. 0 or -1.
int ChangeArchiveDirectory(ArchiveReader* reader, const char* path, int restoreOnFailure, ArchiveNameKey* lastKey);
// The file (not folder) entry of path relative to the current folder, which is kept.
const GlaFileEntry* FindArchiveFileEntry(const char* path, ArchiveReader* reader);
// For archives held whole: absolute position of a file's data in the image and its size.
int GetArchiveFileLocation(ArchiveReader* reader, const char* path, uint64_t* position, uint64_t* size);

int OpenArchiveFileStream(ArchiveFileStream* stream, ArchiveReader* reader, const char* path, int asyncFlag);
int CloseArchiveFileStream(ArchiveFileStream* stream);
// Bytes read (at most n).
size_t ReadArchiveFileStream(ArchiveFileStream* stream, void* buffer, size_t n);
int SeekArchiveFileStream(ArchiveFileStream* stream, int64_t offset, int origin);
int64_t TellArchiveFileStream(ArchiveFileStream* stream);
int ArchiveFileStreamEof(ArchiveFileStream* stream);
uint64_t ArchiveFileStreamSize(const ArchiveFileStream* stream);
// Completes a deferred decipher or decode; 1.
int PollArchiveFileStream(ArchiveFileStream* stream);

// Starts a listing of pattern (folder part and name pattern) in the reader; 0, or -1
// when the folder does not exist. The reader's current folder is kept.
int ArchiveFindFirstEntry(ArchiveListing* listing, ArchiveReader* reader, const char* pattern);
// The next matching entry into data (when given); 0, or -1 when there are no more.
int ArchiveFindNextEntry(ArchiveListing* listing, FileFindData* data);
