// A node of the save tree: a block of data (total size, data length, data) and the
// child nodes that hold the sub-parts of whatever wrote it.
//
// On disk a node is its block followed by its children, depth-first:
//   int32 total size (8 + data length + the total sizes of all children)
//   int32 data length L
//   L bytes of data
//   each child, serialised the same way
//
// The data part is filled and read at a byte cursor. A field is written or read only when
// it fits entirely inside the data length; the cursor moves only when it was. A field that
// does not fit leaves its target as it was, which is how older and shorter nodes are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CZVChunkNode {
 public:
  static constexpr int kHeaderSize = 8;
  // Saves nest a handful of levels; a deeper tree in a file is corrupt, and refusing it
  // keeps the reader's recursion (and the tree's destruction) shallow.
  static constexpr int kMaxDepth = 64;

  // A fresh node: its data length is fixed now, the data is all zero, no children.
  explicit CZVChunkNode(int dataLength = 0);
  ~CZVChunkNode();
  CZVChunkNode(const CZVChunkNode&) = delete;
  CZVChunkNode& operator=(const CZVChunkNode&) = delete;

  int GetTotalSize() const;
  int GetDataLength() const;
  uint8_t* GetData() { return m_block.data() + kHeaderSize; }
  const uint8_t* GetData() const { return m_block.data() + kHeaderSize; }

  size_t GetChildCount() const { return m_children.size(); }
  CZVChunkNode* GetChild(size_t index) const;
  // Appends a completely built child and grows this node's total size by the child's.
  // -1 (and the child is deleted) when the total would no longer fit in 32 bits.
  int AddChild(std::unique_ptr<CZVChunkNode> child);
  void DestroyChildren();

  // Serialises the node and its descendants; -1 when the buffer is smaller than the
  // total size or a child no longer fits the size recorded for it.
  int Write(uint8_t* out, size_t capacity) const;
  // Replaces this node with the tree serialised at the input. Every size is checked
  // against the bytes available: a node's data must fit inside it, each child must fit
  // inside its parent, and the children must fill the parent exactly. On -1 the node
  // is left unchanged.
  int Read(const uint8_t* in, size_t size);

  // Fixed-size fields at the cursor; 0 when written/read, -1 when the field does not fit.
  int WriteInt(int* cursor, int32_t value);
  int ReadInt(int* cursor, int32_t* value) const;
  int WriteByte(int* cursor, uint8_t value);
  int ReadByte(int* cursor, uint8_t* value) const;
  int WriteInt64(int* cursor, int64_t value);
  int ReadInt64(int* cursor, int64_t* value) const;
  int WriteDouble(int* cursor, double value);
  int ReadDouble(int* cursor, double* value) const;
  // A text of a fixed width: its bytes up to the width, the rest zero. The writer keeps
  // the last byte zero so the text stays terminated. The reader refuses (-1, target
  // untouched) a field that does not fit or whose text is not terminated in its width.
  int WriteFixedText(int* cursor, const char* text, int width);
  int ReadFixedText(int* cursor, char* out, int width) const;

  // int32 length n, then n bytes without terminator. Writing: the length is written
  // when it fits, then the text when it fits. Reading: a length that does not fit reads
  // as 0; a text that does not fit (or a negative length) reads as empty, returning -1.
  static int WriteString(int* cursor, CZVChunkNode* node, const std::string& text);
  static int ReadString(const CZVChunkNode* node, std::string* text, int* cursor);

 private:
  bool Fits(int cursor, int64_t size) const;
  int ReadAt(const uint8_t* in, size_t size, int depth);

  std::vector<std::unique_ptr<CZVChunkNode>> m_children;
  std::vector<uint8_t> m_block;
};

// Byte list: int32 count n, then n bytes.
// Writing refuses (-1) when 4 + n bytes do not fit at the cursor.
// Reading refuses with -2 unless the target is empty; a count that does not fit reads as
// an empty list; a negative count or one larger than the bytes left is refused with -1.
int WriteBytesToNode(CZVChunkNode* node, const std::vector<uint8_t>& bytes, int* cursor);
int ReadBytesFromNode(const CZVChunkNode* node, std::vector<uint8_t>* bytes, int* cursor);

// Integer-vector record: int32 count n, then n int32 values.
// Writing refuses (-1) without writing when the record does not fit.
// Reading refuses with -2 unless the target is empty; a count that does not fit reads as
// an empty vector; a negative count or one whose values run past the data is refused
// with -1 (nothing is allocated for it).
int WriteIntVectorToNode(int* cursor, CZVChunkNode* node, const std::vector<int>& values);
int ReadIntVectorFromNode(const CZVChunkNode* node, std::vector<int>* values, int* cursor);
