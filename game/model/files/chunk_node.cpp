#include "game/model/files/chunk_node.h"

#include <climits>
#include <cstring>
#include <utility>

#include "game/model/base/le_bytes.h"

CZVChunkNode::CZVChunkNode(int dataLength) {
  if (dataLength < 0) dataLength = 0;
  m_block.assign(size_t(kHeaderSize) + size_t(dataLength), 0);
  StoreLE32(m_block.data(), uint32_t(dataLength + kHeaderSize));
  StoreLE32(m_block.data() + 4, uint32_t(dataLength));
}

CZVChunkNode::~CZVChunkNode() { DestroyChildren(); }

int CZVChunkNode::GetTotalSize() const { return LoadLEInt32(m_block.data()); }

int CZVChunkNode::GetDataLength() const { return LoadLEInt32(m_block.data() + 4); }

CZVChunkNode* CZVChunkNode::GetChild(size_t index) const {
  return index < m_children.size() ? m_children[index].get() : nullptr;
}

int CZVChunkNode::AddChild(std::unique_ptr<CZVChunkNode> child) {
  if (!child) return -1;
  int64_t total = int64_t(GetTotalSize()) + child->GetTotalSize();
  if (total > INT32_MAX) return -1;
  StoreLE32(m_block.data(), uint32_t(total));
  m_children.push_back(std::move(child));
  return 0;
}

void CZVChunkNode::DestroyChildren() { m_children.clear(); }

int CZVChunkNode::Write(uint8_t* out, size_t capacity) const {
  const int total = GetTotalSize();
  if (capacity < size_t(total)) return -1;
  std::memcpy(out, m_block.data(), m_block.size());
  size_t offset = m_block.size();
  for (const auto& child : m_children) {
    const int childTotal = child->GetTotalSize();
    if (size_t(childTotal) > size_t(total) - offset) return -1;
    if (child->Write(out + offset, size_t(childTotal)) != 0) return -1;
    offset += size_t(childTotal);
  }
  return 0;
}

int CZVChunkNode::Read(const uint8_t* in, size_t size) {
  CZVChunkNode parsed;
  if (parsed.ReadAt(in, size, 0) != 0) return -1;
  m_children.swap(parsed.m_children);
  m_block.swap(parsed.m_block);
  return 0;
}

int CZVChunkNode::ReadAt(const uint8_t* in, size_t size, int depth) {
  if (depth > kMaxDepth || in == nullptr || size < size_t(kHeaderSize)) return -1;
  const int64_t total = LoadLEInt32(in);
  const int64_t length = LoadLEInt32(in + 4);
  if (length < 0 || total < kHeaderSize + length || uint64_t(total) > size) return -1;

  m_block.assign(in, in + kHeaderSize + length);
  m_children.clear();
  int64_t offset = kHeaderSize + length;
  while (offset < total) {
    auto child = std::make_unique<CZVChunkNode>();
    // The child may use only what is left of this node; its own checks then keep
    // its total positive and inside that room, so the loop always advances.
    if (child->ReadAt(in + offset, size_t(total - offset), depth + 1) != 0) return -1;
    offset += child->GetTotalSize();
    m_children.push_back(std::move(child));
  }
  return 0;
}

bool CZVChunkNode::Fits(int cursor, int64_t size) const {
  return cursor >= 0 && size >= 0 && int64_t(cursor) + size <= GetDataLength();
}

int CZVChunkNode::WriteInt(int* cursor, int32_t value) {
  if (!Fits(*cursor, 4)) return -1;
  StoreLE32(GetData() + *cursor, uint32_t(value));
  *cursor += 4;
  return 0;
}

int CZVChunkNode::ReadInt(int* cursor, int32_t* value) const {
  if (!Fits(*cursor, 4)) return -1;
  *value = LoadLEInt32(GetData() + *cursor);
  *cursor += 4;
  return 0;
}

int CZVChunkNode::WriteByte(int* cursor, uint8_t value) {
  if (!Fits(*cursor, 1)) return -1;
  GetData()[*cursor] = value;
  *cursor += 1;
  return 0;
}

int CZVChunkNode::ReadByte(int* cursor, uint8_t* value) const {
  if (!Fits(*cursor, 1)) return -1;
  *value = GetData()[*cursor];
  *cursor += 1;
  return 0;
}

int CZVChunkNode::WriteInt64(int* cursor, int64_t value) {
  if (!Fits(*cursor, 8)) return -1;
  StoreLE64(GetData() + *cursor, uint64_t(value));
  *cursor += 8;
  return 0;
}

int CZVChunkNode::ReadInt64(int* cursor, int64_t* value) const {
  if (!Fits(*cursor, 8)) return -1;
  *value = int64_t(LoadLE64(GetData() + *cursor));
  *cursor += 8;
  return 0;
}

int CZVChunkNode::WriteDouble(int* cursor, double value) {
  if (!Fits(*cursor, 8)) return -1;
  StoreLEDouble(GetData() + *cursor, value);
  *cursor += 8;
  return 0;
}

int CZVChunkNode::ReadDouble(int* cursor, double* value) const {
  if (!Fits(*cursor, 8)) return -1;
  *value = LoadLEDouble(GetData() + *cursor);
  *cursor += 8;
  return 0;
}

int CZVChunkNode::WriteFixedText(int* cursor, const char* text, int width) {
  if (width <= 0 || !Fits(*cursor, width)) return -1;
  uint8_t* p = GetData() + *cursor;
  std::memset(p, 0, size_t(width));
  size_t n = text ? std::strlen(text) : 0;
  if (n > size_t(width) - 1) n = size_t(width) - 1;
  if (n) std::memcpy(p, text, n);
  *cursor += width;
  return 0;
}

int CZVChunkNode::ReadFixedText(int* cursor, char* out, int width) const {
  if (width <= 0 || !Fits(*cursor, width)) return -1;
  const uint8_t* p = GetData() + *cursor;
  if (std::memchr(p, 0, size_t(width)) == nullptr) return -1;
  std::memcpy(out, p, size_t(width));
  *cursor += width;
  return 0;
}

int CZVChunkNode::WriteString(int* cursor, CZVChunkNode* node, const std::string& text) {
  if (text.size() > size_t(INT32_MAX)) return -1;
  if (node->WriteInt(cursor, int32_t(text.size())) != 0) return -1;
  if (!node->Fits(*cursor, int64_t(text.size()))) return -1;
  if (!text.empty()) std::memcpy(node->GetData() + *cursor, text.data(), text.size());
  *cursor += int(text.size());
  return 0;
}

int CZVChunkNode::ReadString(const CZVChunkNode* node, std::string* text, int* cursor) {
  int32_t length = 0;
  node->ReadInt(cursor, &length);
  if (length < 0 || !node->Fits(*cursor, length)) {
    text->clear();
    return -1;
  }
  text->assign(reinterpret_cast<const char*>(node->GetData() + *cursor), size_t(length));
  *cursor += length;
  return 0;
}

int WriteBytesToNode(CZVChunkNode* node, const std::vector<uint8_t>& bytes, int* cursor) {
  const int64_t size = 4 + int64_t(bytes.size());
  if (*cursor < 0 || int64_t(*cursor) + size > node->GetDataLength()) return -1;
  node->WriteInt(cursor, int32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(node->GetData() + *cursor, bytes.data(), bytes.size());
  *cursor += int(bytes.size());
  return 0;
}

int ReadBytesFromNode(const CZVChunkNode* node, std::vector<uint8_t>* bytes, int* cursor) {
  if (!bytes->empty()) return -2;
  if (*cursor < 0) return -1;
  int32_t count = 0;
  node->ReadInt(cursor, &count);
  if (count < 0 || int64_t(*cursor) + count > node->GetDataLength()) return -1;
  const uint8_t* p = node->GetData() + *cursor;
  bytes->assign(p, p + count);
  *cursor += count;
  return 0;
}

int WriteIntVectorToNode(int* cursor, CZVChunkNode* node, const std::vector<int>& values) {
  const int64_t size = 4 + 4 * int64_t(values.size());
  if (*cursor < 0 || int64_t(*cursor) + size > node->GetDataLength()) return -1;
  node->WriteInt(cursor, int32_t(values.size()));
  for (int v : values) node->WriteInt(cursor, v);
  return 0;
}

int ReadIntVectorFromNode(const CZVChunkNode* node, std::vector<int>* values, int* cursor) {
  if (!values->empty()) return -2;
  if (*cursor < 0) return -1;
  int32_t count = 0;
  node->ReadInt(cursor, &count);
  if (count < 0 || int64_t(*cursor) + 4 * int64_t(count) > node->GetDataLength()) return -1;
  values->resize(size_t(count));
  const uint8_t* p = node->GetData() + *cursor;
  for (int32_t i = 0; i < count; ++i) (*values)[size_t(i)] = LoadLEInt32(p + 4 * size_t(i));
  *cursor += 4 * count;
  return 0;
}
