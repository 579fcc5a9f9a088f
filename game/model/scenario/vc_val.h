// The evaluator of the victory conditions: tests one goal against the firm's cash, books,
// sales counters and goods figures and against the invasion's outcome.
#pragma once

#include <memory>

class CZVChunkNode;
class CZVFirm;

class CZVVictoryConditionVal {
 public:
  virtual ~CZVVictoryConditionVal() = default;
  virtual bool Evaluate(int week, int conditionId, int value, int extra) = 0;
};

class CZVVCVal : public CZVVictoryConditionVal {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNodeSize = 16;

  // Goal ids.
  static constexpr int kCash = 100;
  static constexpr int kCapitalAndEarnings = 110;
  static constexpr int kTotalSales = 200;
  static constexpr int kRetainedEarnings = 210;
  static constexpr int kWeaponArmourSales = 220;
  static constexpr int kClass10Sales = 230;
  static constexpr int kClass20Sales = 240;
  static constexpr int kGoodsFigure = 299;
  static constexpr int kHeroWins = 300;
  static constexpr int kNoGoals = 310;

  void Bind(CZVFirm* firm, int targetWeek, int limitWeek, int outcome);
  bool Evaluate(int week, int conditionId, int value, int extra) override;

  void SetOutcome(int outcome) { m_outcome = outcome; }
  int GetOutcome() const { return m_outcome; }
  int GetTargetWeek() const { return m_targetWeek; }
  int GetLimitWeek() const { return m_limitWeek; }
  CZVFirm* GetFirm() const { return m_firm; }

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 (evaluator unchanged) for a newer version or a node without the three values.
  int LoadFromNode(const CZVChunkNode* node, CZVFirm* firm);

 private:
  CZVFirm* m_firm = nullptr;
  int m_targetWeek = 0;
  int m_limitWeek = 0;
  int m_outcome = 0;
};
