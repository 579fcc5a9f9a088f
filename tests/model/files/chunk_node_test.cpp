#include "game/model/files/chunk_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/model/base/le_bytes.h"

namespace {

std::vector<uint8_t> Serialise(const CZVChunkNode& node) {
  std::vector<uint8_t> out(size_t(node.GetTotalSize()), 0xCD);
  EXPECT_EQ(node.Write(out.data(), out.size()), 0);
  return out;
}

std::unique_ptr<CZVChunkNode> NodeOfTotal(int total, uint8_t fill) {
  auto node = std::make_unique<CZVChunkNode>(total - 8);
  std::memset(node->GetData(), fill, size_t(total - 8));
  return node;
}

void PutInt(std::vector<uint8_t>& v, int32_t x) {
  uint8_t b[4];
  StoreLE32(b, uint32_t(x));
  v.insert(v.end(), b, b + 4);
}

}  // namespace

TEST(ChunkNode, EmptyNodeIsEightBytes) {
  CZVChunkNode node(0);
  EXPECT_EQ(Serialise(node), (std::vector<uint8_t>{8, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ChunkNode, TreeLayoutAndRoundTrip) {
  CZVChunkNode root(15);
  for (int i = 0; i < 15; ++i) root.GetData()[i] = uint8_t(i + 1);
  auto first = NodeOfTotal(30, 0xA1);
  auto grandchild = NodeOfTotal(12, 0xB2);
  auto second = NodeOfTotal(28, 0xC3);
  ASSERT_EQ(second->AddChild(std::move(grandchild)), 0);
  ASSERT_EQ(second->GetTotalSize(), 40);
  ASSERT_EQ(root.AddChild(std::move(first)), 0);
  ASSERT_EQ(root.AddChild(std::move(second)), 0);
  ASSERT_EQ(root.GetTotalSize(), 93);

  std::vector<uint8_t> bytes = Serialise(root);
  ASSERT_EQ(bytes.size(), 93u);
  EXPECT_EQ(LoadLEInt32(&bytes[0]), 93);
  EXPECT_EQ(LoadLEInt32(&bytes[4]), 15);
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes[22], 15);
  EXPECT_EQ(LoadLEInt32(&bytes[23]), 30);  // first child right after the data
  EXPECT_EQ(LoadLEInt32(&bytes[53]), 40);  // the second child starts at 53
  EXPECT_EQ(LoadLEInt32(&bytes[53 + 4]), 20);
  EXPECT_EQ(LoadLEInt32(&bytes[53 + 28]), 12);  // its own child, depth-first
  EXPECT_EQ(bytes[92], 0xB2);

  CZVChunkNode back;
  ASSERT_EQ(back.Read(bytes.data(), bytes.size()), 0);
  ASSERT_EQ(back.GetChildCount(), 2u);
  EXPECT_EQ(back.GetChild(1)->GetChildCount(), 1u);
  EXPECT_EQ(back.GetChild(1)->GetChild(0)->GetData()[3], 0xB2);
  EXPECT_EQ(Serialise(back), bytes);
}

TEST(ChunkNode, ReadReplacesExistingChildren) {
  CZVChunkNode node(4);
  node.AddChild(std::make_unique<CZVChunkNode>(2));
  node.AddChild(std::make_unique<CZVChunkNode>(2));
  CZVChunkNode single(3);
  std::vector<uint8_t> bytes = Serialise(single);
  ASSERT_EQ(node.Read(bytes.data(), bytes.size()), 0);
  EXPECT_EQ(node.GetChildCount(), 0u);
  EXPECT_EQ(node.GetTotalSize(), 11);
}

TEST(ChunkNode, WriteRefusesShortBuffer) {
  CZVChunkNode node(10);
  std::vector<uint8_t> out(17);
  EXPECT_EQ(node.Write(out.data(), out.size()), -1);
}

TEST(ChunkNode, CorruptTreesAreRefusedAndLeaveNodeUnchanged) {
  struct Case {
    const char* what;
    std::vector<int32_t> words;
    size_t cut;  // bytes actually available, 0 = all
  };
  const std::vector<Case> cases = {
      {"shorter than a header", {8}, 0},
      {"negative data length", {8, -1}, 0},
      {"data longer than the total", {12, 8, 0}, 0},
      {"total beyond the input", {16, 0, 8, 0}, 12},
      {"child of total zero (would never advance)", {16, 0, 0, 0}, 0},
      {"child of negative total", {16, 0, -8, 0}, 0},
      {"child running past its parent", {16, 0, 12, 0}, 0},
      {"child data past its own total", {16, 0, 8, 4}, 0},
      {"leftover shorter than a child header", {12, 0, 8}, 0},
      {"huge data length", {8, 0x7FFFFFF0}, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    for (int32_t w : c.words) PutInt(bytes, w);
    const size_t size = c.cut ? c.cut : bytes.size();
    CZVChunkNode node(5);
    node.GetData()[0] = 0x77;
    node.AddChild(std::make_unique<CZVChunkNode>(1));
    EXPECT_EQ(node.Read(bytes.data(), size), -1) << c.what;
    EXPECT_EQ(node.GetTotalSize(), 22) << c.what;
    EXPECT_EQ(node.GetData()[0], 0x77) << c.what;
    EXPECT_EQ(node.GetChildCount(), 1u) << c.what;
  }
}

TEST(ChunkNode, NestingDeeperThanTheLimitIsRefused) {
  auto nested = [](int depth) {
    std::vector<uint8_t> bytes;
    for (int d = 0; d <= depth; ++d) {
      PutInt(bytes, 8 * (depth - d + 1));
      PutInt(bytes, 0);
    }
    return bytes;
  };
  std::vector<uint8_t> ok = nested(CZVChunkNode::kMaxDepth);
  std::vector<uint8_t> deep = nested(CZVChunkNode::kMaxDepth + 1);
  CZVChunkNode node;
  EXPECT_EQ(node.Read(ok.data(), ok.size()), 0);
  EXPECT_EQ(node.Read(deep.data(), deep.size()), -1);
}

TEST(ChunkNode, FieldThatDoesNotFitIsSkippedAndCursorStays) {
  CZVChunkNode node(11);
  int cursor = 8;
  EXPECT_EQ(node.WriteInt64(&cursor, 1), -1);
  EXPECT_EQ(node.WriteDouble(&cursor, 1.0), -1);
  EXPECT_EQ(cursor, 8);
  EXPECT_EQ(node.WriteInt(&cursor, 0x01020304), -1);  // would end one byte past
  EXPECT_EQ(cursor, 8);
  EXPECT_EQ(node.WriteByte(&cursor, 9), 0);
  EXPECT_EQ(cursor, 9);

  int32_t target = 55;
  cursor = 8;
  EXPECT_EQ(node.ReadInt(&cursor, &target), -1);
  EXPECT_EQ(target, 55);
  EXPECT_EQ(cursor, 8);
  int badCursor = -1;
  EXPECT_EQ(node.ReadInt(&badCursor, &target), -1);
}

TEST(ChunkNode, FieldsRoundTrip) {
  CZVChunkNode node(4 + 1 + 8 + 8 + 16);
  int cursor = 0;
  ASSERT_EQ(node.WriteInt(&cursor, -123456), 0);
  ASSERT_EQ(node.WriteByte(&cursor, 1), 0);
  ASSERT_EQ(node.WriteInt64(&cursor, -5000000000LL), 0);
  ASSERT_EQ(node.WriteDouble(&cursor, 2.75), 0);
  ASSERT_EQ(node.WriteFixedText(&cursor, "a text longer than sixteen", 16), 0);
  EXPECT_EQ(cursor, node.GetDataLength());

  cursor = 0;
  int32_t i = 0;
  uint8_t b = 0;
  int64_t l = 0;
  double d = 0;
  char text[16];
  ASSERT_EQ(node.ReadInt(&cursor, &i), 0);
  ASSERT_EQ(node.ReadByte(&cursor, &b), 0);
  ASSERT_EQ(node.ReadInt64(&cursor, &l), 0);
  ASSERT_EQ(node.ReadDouble(&cursor, &d), 0);
  ASSERT_EQ(node.ReadFixedText(&cursor, text, 16), 0);
  EXPECT_EQ(i, -123456);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(l, -5000000000LL);
  EXPECT_EQ(d, 2.75);
  EXPECT_STREQ(text, "a text longer t");  // cut to keep the terminator
}

TEST(ChunkNode, UnterminatedFixedTextIsRefused) {
  CZVChunkNode node(8);
  std::memset(node.GetData(), 'x', 8);
  char out[8] = "keep";
  int cursor = 0;
  EXPECT_EQ(node.ReadFixedText(&cursor, out, 8), -1);
  EXPECT_STREQ(out, "keep");
  EXPECT_EQ(cursor, 0);
}

TEST(ChunkNode, StringTakesLengthThenBytes) {
  CZVChunkNode node(7);
  int cursor = 0;
  ASSERT_EQ(CZVChunkNode::WriteString(&cursor, &node, "abc"), 0);
  EXPECT_EQ(cursor, 7);
  const uint8_t expected[7] = {3, 0, 0, 0, 'a', 'b', 'c'};
  EXPECT_EQ(std::memcmp(node.GetData(), expected, 7), 0);

  std::string s = "old";
  cursor = 0;
  ASSERT_EQ(CZVChunkNode::ReadString(&node, &s, &cursor), 0);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(cursor, 7);
}

TEST(ChunkNode, StringReaderCases) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    std::string expected;
    int cursorAfter;
  };
  const std::vector<Case> cases = {
      {"length does not fit: read as 0", {1, 0}, "", 0},
      {"text does not fit", {5, 0, 0, 0, 'a', 'b'}, "", 4},
      {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, "", 4},
      {"empty text", {0, 0, 0, 0}, "", 4},
      {"text with trailing room", {2, 0, 0, 0, 'x', 'y', 'z'}, "xy", 6},
  };
  for (const Case& c : cases) {
    CZVChunkNode node(int(c.data.size()));
    if (!c.data.empty()) std::memcpy(node.GetData(), c.data.data(), c.data.size());
    std::string s = "old";
    int cursor = 0;
    CZVChunkNode::ReadString(&node, &s, &cursor);
    EXPECT_EQ(s, c.expected) << c.what;
    EXPECT_EQ(cursor, c.cursorAfter) << c.what;
  }
}

TEST(ChunkNode, ByteList) {
  CZVChunkNode node(4 + 3);
  int cursor = 0;
  EXPECT_EQ(WriteBytesToNode(&node, {1, 2, 3, 4}, &cursor), -1);
  EXPECT_EQ(cursor, 0);
  ASSERT_EQ(WriteBytesToNode(&node, {1, 0, 1}, &cursor), 0);
  EXPECT_EQ(cursor, 7);

  std::vector<uint8_t> nonEmpty{9};
  cursor = 0;
  EXPECT_EQ(ReadBytesFromNode(&node, &nonEmpty, &cursor), -2);
  std::vector<uint8_t> got;
  ASSERT_EQ(ReadBytesFromNode(&node, &got, &cursor), 0);
  EXPECT_EQ(got, (std::vector<uint8_t>{1, 0, 1}));

  // A count beyond the data is refused instead of sizing a list by it.
  CZVChunkNode lying(4 + 2);
  cursor = 0;
  lying.WriteInt(&cursor, 0x7FFFFFFF);
  cursor = 0;
  got.clear();
  EXPECT_EQ(ReadBytesFromNode(&lying, &got, &cursor), -1);
  EXPECT_TRUE(got.empty());

  CZVChunkNode tooShort(2);
  cursor = 0;
  EXPECT_EQ(ReadBytesFromNode(&tooShort, &got, &cursor), 0);
  EXPECT_TRUE(got.empty());
}

TEST(ChunkNode, IntVectorRecord) {
  CZVChunkNode node(4 + 12);
  int cursor = 0;
  EXPECT_EQ(WriteIntVectorToNode(&cursor, &node, {1, 2, 3, 4}), -1);
  EXPECT_EQ(cursor, 0);
  ASSERT_EQ(WriteIntVectorToNode(&cursor, &node, {7, -8, 9}), 0);
  EXPECT_EQ(cursor, 16);

  std::vector<int> v;
  cursor = 0;
  ASSERT_EQ(ReadIntVectorFromNode(&node, &v, &cursor), 0);
  EXPECT_EQ(v, (std::vector<int>{7, -8, 9}));
  EXPECT_EQ(cursor, 16);
  cursor = 0;
  EXPECT_EQ(ReadIntVectorFromNode(&node, &v, &cursor), -2);

  struct Case {
    const char* what;
    int32_t count;
    int dataLength;
    int expected;
  };
  const std::vector<Case> cases = {
      {"negative count", -1, 8, -1},
      {"values past the end", 3, 12, -1},
      {"huge count", 0x40000000, 8, -1},
      {"exact fit", 2, 12, 0},
  };
  for (const Case& c : cases) {
    CZVChunkNode n(c.dataLength);
    int w = 0;
    n.WriteInt(&w, c.count);
    std::vector<int> out;
    w = 0;
    EXPECT_EQ(ReadIntVectorFromNode(&n, &out, &w), c.expected) << c.what;
    if (c.expected != 0) {
      EXPECT_TRUE(out.empty()) << c.what;
    }
  }
  CZVChunkNode none(3);
  std::vector<int> out;
  cursor = 0;
  EXPECT_EQ(ReadIntVectorFromNode(&none, &out, &cursor), 0);
  EXPECT_TRUE(out.empty());
}
