#include "game/model/economy/trade_link.h"

#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"

std::unique_ptr<CZVChunkNode> CZVTradeLink::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteInt(&cursor, id);
  node->WriteInt(&cursor, supplier);
  node->WriteInt(&cursor, buyer);
  node->WriteInt(&cursor, goods);
  node->WriteInt(&cursor, ordered);
  node->WriteInt(&cursor, shipped);
  node->WriteInt(&cursor, unitPrice);
  node->WriteInt(&cursor, transportCost);
  node->WriteByte(&cursor, linkClass ? 1 : 0);
  return node;
}

int CZVTradeLink::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) {
    ReportModelMessage("セーブデータの取引路の版 %d は読めません", int(version));
    return -1;
  }
  CZVTradeLink read = *this;
  node->ReadInt(&cursor, &read.id);
  node->ReadInt(&cursor, &read.supplier);
  node->ReadInt(&cursor, &read.buyer);
  node->ReadInt(&cursor, &read.goods);
  node->ReadInt(&cursor, &read.ordered);
  node->ReadInt(&cursor, &read.shipped);
  node->ReadInt(&cursor, &read.unitPrice);
  node->ReadInt(&cursor, &read.transportCost);
  uint8_t linkClass = read.linkClass;
  node->ReadByte(&cursor, &linkClass);
  read.linkClass = linkClass ? kSecondClass : kFirstClass;
  if (read.ordered < 0 || read.shipped < 0 || read.transportCost < 0) {
    ReportModelMessage("セーブデータの取引路 %d の数量か輸送費が負です", int(read.id));
    return -1;
  }
  *this = read;
  return 0;
}
