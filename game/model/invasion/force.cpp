#include "game/model/invasion/force.h"

#include "game/model/files/chunk_node.h"

std::unique_ptr<CZVChunkNode> CZVForce::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(kNodeSize);
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  for (int32_t v : {id, strength, maximum, attack, attackBonus, defence, defenceBonus, speed, state, kind, level})
    node->WriteInt(&cursor, v);
  return node;
}

int CZVForce::LoadFromNode(const CZVChunkNode* node) {
  if (!node || node->GetDataLength() < kNodeSize) return -1;
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;
  int32_t v[11] = {};
  for (int32_t& x : v) node->ReadInt(&cursor, &x);
  if (v[1] < 0 || v[2] < 0) return -1;
  id = v[0];
  strength = v[1];
  maximum = v[2];
  attack = v[3];
  attackBonus = v[4];
  defence = v[5];
  defenceBonus = v[6];
  speed = v[7];
  state = v[8];
  kind = v[9];
  level = v[10];
  return 0;
}
