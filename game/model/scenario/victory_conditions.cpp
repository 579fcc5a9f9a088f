#include "game/model/scenario/victory_conditions.h"

#include <algorithm>
#include <cstring>

#include "game/model/files/chunk_node.h"
#include "game/model/scenario/vc_val.h"

namespace {

void CopyText(char* out, const char* text) {
  std::memset(out, 0, CZVVictoryConditions::kTextSize);
  if (!text) return;
  const size_t n = strnlen(text, CZVVictoryConditions::kTextSize - 1);
  std::memcpy(out, text, n);
}

}  // namespace

CZVVictoryConditions::CZVVictoryConditions() { std::memset(m_texts, 0, sizeof m_texts); }

CZVVictoryConditions::~CZVVictoryConditions() = default;

int CZVVictoryConditions::Setup(CZVVictoryConditionVal* evaluator, int targetWeek, const char* title,
                                const char* briefing, const char* victoryText, const char* perfectText,
                                const char* failureText, int limitWeek) {
  Clear();
  m_evaluator = evaluator;
  CopyText(m_texts[kTitle], title);
  CopyText(m_texts[kBriefing], briefing);
  CopyText(m_texts[kBriefing2], briefing);
  CopyText(m_texts[kVictoryText], victoryText);
  CopyText(m_texts[kPerfectText], perfectText);
  CopyText(m_texts[kFailureText], failureText);
  m_limitWeek = limitWeek;
  m_targetWeek = std::min(targetWeek, limitWeek);
  m_undecided = true;
  m_result = kUndecided;
  return 0;
}

int CZVVictoryConditions::Add(int id, int value, int extra, bool onlyForPerfect) {
  if (m_noConditions || id == 0) return -1;
  auto c = std::make_unique<CZVVictoryCondition>();
  c->id = id;
  c->value = value;
  c->extra = extra;
  c->onlyForPerfect = onlyForPerfect;
  m_conditions.push_back(std::move(c));
  return 0;
}

void CZVVictoryConditions::Clear() {
  m_conditions.clear();
  m_noConditions = false;
}

void CZVVictoryConditions::SetNoConditions(int limitWeek, int targetWeek) {
  m_noConditions = true;
  m_limitWeek = limitWeek;
  m_targetWeek = targetWeek;
}

const char* CZVVictoryConditions::GetText(int index) const {
  return index >= 0 && index < kTextCount ? m_texts[index] : "";
}

const CZVVictoryCondition* CZVVictoryConditions::GetCondition(int index) const {
  return index >= 0 && index < int(m_conditions.size()) ? m_conditions[size_t(index)].get() : nullptr;
}

int CZVVictoryConditions::Check(int week, bool invasionEnded) {
  if (!m_undecided) return kUndecided;
  const int w = week, t = m_targetWeek, l = m_limitWeek;
  if (m_noConditions) {
    if (w < l) return kFailed;
    if (w < t) return kVictory;
    if (w == t) return kPerfect;
    return kUndecided;
  }
  bool all = true, required = true;
  for (const auto& c : m_conditions) {
    const bool met = m_evaluator && m_evaluator->Evaluate(w, c->id, c->value, c->extra);
    if (!met) {
      all = false;
      if (!c->onlyForPerfect) required = false;
    }
  }
  if (w < t) {
    if (all) return kPerfect;
    if (invasionEnded) return required ? kVictory : kFailed;
    return kUndecided;
  }
  if (w < l) {
    if (w == t) return all ? kPerfect : required ? kVictory : kUndecided;
    return required ? kVictory : kUndecided;
  }
  if (w == l) {
    if (t == l && all) return kPerfect;
    return required ? kVictory : kFailed;
  }
  return kUndecided;
}

bool CZVVictoryConditions::HasSavedResult() const { return !m_undecided && m_result != kUndecided; }

std::unique_ptr<CZVChunkNode> CZVVictoryConditions::SaveToNode() const {
  const int n = int(m_conditions.size());
  const bool withResult = HasSavedResult();
  auto node = std::make_unique<CZVChunkNode>(kFixedSize + n + (withResult ? 4 : 0));
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteInt(&cursor, m_limitWeek);
  node->WriteInt(&cursor, m_targetWeek);
  node->WriteByte(&cursor, m_undecided ? 1 : 0);
  node->WriteByte(&cursor, m_noConditions ? 1 : 0);
  for (const auto& text : m_texts) node->WriteFixedText(&cursor, text, kTextSize);
  std::vector<uint8_t> slots(size_t(n), 1);
  WriteBytesToNode(node.get(), slots, &cursor);
  if (withResult) node->WriteInt(&cursor, m_result);
  for (const auto& c : m_conditions) {
    auto child = std::make_unique<CZVChunkNode>(CZVVictoryCondition::kNodeSize);
    int at = 0;
    child->WriteInt(&at, kVersion);
    child->WriteInt(&at, c->id);
    child->WriteInt(&at, c->value);
    child->WriteInt(&at, c->extra);
    child->WriteByte(&at, c->onlyForPerfect ? 1 : 0);
    node->AddChild(std::move(child));
  }
  return node;
}

int CZVVictoryConditions::LoadFromNode(const CZVChunkNode* node, CZVVictoryConditionVal* evaluator) {
  if (!node) return -1;
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;
  int32_t limit = m_limitWeek, target = m_targetWeek;
  uint8_t undecided = m_undecided ? 1 : 0, none = m_noConditions ? 1 : 0;
  node->ReadInt(&cursor, &limit);
  node->ReadInt(&cursor, &target);
  node->ReadByte(&cursor, &undecided);
  node->ReadByte(&cursor, &none);
  char texts[kTextCount][kTextSize];
  std::memcpy(texts, m_texts, sizeof texts);
  for (auto& text : texts) {
    const int before = cursor;
    if (node->ReadFixedText(&cursor, text, kTextSize) != 0 && before + kTextSize <= node->GetDataLength())
      return -1;  // present but not terminated
  }
  std::vector<uint8_t> slots;
  if (ReadBytesFromNode(node, &slots, &cursor) < 0) return -1;
  int32_t result = kUndecided;
  const int rest = node->GetDataLength() - cursor;
  if (rest == 4) {
    node->ReadInt(&cursor, &result);
    if (undecided != 0 || (result != kFailed && result != kVictory && result != kPerfect)) return -1;
  } else if (rest != 0) {
    return -1;
  }
  std::vector<std::unique_ptr<CZVVictoryCondition>> conditions;
  size_t child = 0;
  for (uint8_t used : slots) {
    if (!used) continue;
    const CZVChunkNode* c = node->GetChild(child++);
    if (!c) return -1;
    int at = 0;
    int32_t v = 0;
    auto condition = std::make_unique<CZVVictoryCondition>();
    c->ReadInt(&at, &v);
    if (v > kVersion) return -1;
    c->ReadInt(&at, &condition->id);
    c->ReadInt(&at, &condition->value);
    c->ReadInt(&at, &condition->extra);
    uint8_t flag = 0;
    c->ReadByte(&at, &flag);
    condition->onlyForPerfect = flag != 0;
    conditions.push_back(std::move(condition));
  }
  if (child != node->GetChildCount()) return -1;

  m_conditions = std::move(conditions);
  m_evaluator = evaluator;
  m_limitWeek = limit;
  m_targetWeek = target;
  m_undecided = undecided != 0;
  m_result = result;
  m_noConditions = none != 0;
  std::memcpy(m_texts, texts, sizeof texts);
  return 0;
}
