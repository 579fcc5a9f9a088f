// The scenario's goals and weeks, its texts, whether it has been decided and with which
// result. The daily step asks Check once a day with the current week.
#pragma once

#include <memory>
#include <vector>

class CZVChunkNode;
class CZVVictoryConditionVal;

struct CZVVictoryCondition {
  static constexpr int kNodeSize = 17;
  int id = 0;
  int value = 0;
  int extra = 0;
  bool onlyForPerfect = false;  // failing it does not prevent a plain victory
};

class CZVVictoryConditions {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kTextCount = 6;
  static constexpr int kTextSize = 1024;
  static constexpr int kFixedSize = 14 + kTextCount * kTextSize + 4;  // before the slot bytes

  // Texts.
  static constexpr int kTitle = 0;
  static constexpr int kBriefing = 1;
  static constexpr int kBriefing2 = 2;
  static constexpr int kVictoryText = 3;
  static constexpr int kPerfectText = 4;
  static constexpr int kFailureText = 5;

  // Results of Check.
  static constexpr int kFailed = -1;
  static constexpr int kUndecided = 0;
  static constexpr int kVictory = 1;
  static constexpr int kPerfect = 2;

  CZVVictoryConditions();
  ~CZVVictoryConditions();

  int Setup(CZVVictoryConditionVal* evaluator, int targetWeek, const char* title, const char* briefing,
            const char* victoryText, const char* perfectText, const char* failureText, int limitWeek);
  // -1 in no-conditions mode or for id 0.
  int Add(int id, int value, int extra, bool onlyForPerfect);
  void Clear();
  int Check(int week, bool invasionEnded);

  // Turns the list into a scenario without goals, decided by the two weeks alone.
  void SetNoConditions(int limitWeek, int targetWeek);

  bool IsNoConditions() const { return m_noConditions; }
  bool IsUndecided() const { return m_undecided; }
  // Undecided, or decided without a result (see GetResult).
  void SetUndecided(bool undecided) {
    m_undecided = undecided;
    m_result = kUndecided;
  }
  // The scenario decided with the result (kFailed, kVictory or kPerfect; kUndecided for a
  // decision that names none).
  void Decide(int result) {
    m_undecided = false;
    m_result = result;
  }
  // The result the scenario was decided with; kUndecided while it is open, and for a
  // decision without one: a scenario without goals whose war the evil army ended outside
  // the victory weeks, or a game saved before the saves kept the result.
  int GetResult() const { return m_result; }
  int GetTargetWeek() const { return m_targetWeek; }
  int GetLimitWeek() const { return m_limitWeek; }
  const char* GetText(int index) const;
  int GetConditionCount() const { return int(m_conditions.size()); }
  const CZVVictoryCondition* GetCondition(int index) const;

  // The result follows the slot bytes as a 32-bit int, and only for a scenario decided
  // with one: an undecided game's node is as it always was, and a program that does not
  // know the result reads the node all the same.
  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 (list unchanged) for a newer version, a text not terminated in its field, a slot
  // list that names more conditions than the node has children, or bytes after the slots
  // that are not a result (-1, 1 or 2) of a decided scenario. A node without the result
  // leaves it kUndecided.
  int LoadFromNode(const CZVChunkNode* node, CZVVictoryConditionVal* evaluator);

 private:
  // Whether the node carries the result.
  bool HasSavedResult() const;

  CZVVictoryConditionVal* m_evaluator = nullptr;
  std::vector<std::unique_ptr<CZVVictoryCondition>> m_conditions;
  char m_texts[kTextCount][kTextSize];
  bool m_noConditions = false;
  bool m_undecided = false;
  int m_result = kUndecided;
  int m_targetWeek = 0;
  int m_limitWeek = 0;
};
