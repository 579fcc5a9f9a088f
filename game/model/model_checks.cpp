#include "game/model/model_checks.h"

#include <cstdarg>
#include <cstdio>
#include <set>

#include "game/model/base/string_utils.h"
#include "game/model/base/wrapping_math.h"
#include "game/model/economy/primary_sector_facility.h"
#include "game/model/economy/secondary_sector_facility.h"
#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/economy/warehouse.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/scenario/vc_val.h"
#include "game/model/scenario/victory_conditions.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/table_rows.h"
#include "game/model/tables/transport_type.h"

namespace {

std::string Problem(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

std::string Problem(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  return line;
}

std::string StockProblem(const char* what, int id, int stock, int capacity) {
  if (stock >= 0 && stock <= capacity) return std::string();
  return Problem("施設 %d の%sの在庫 %d が容量 0..%d の外です", id, what, stock, capacity);
}

}  // namespace

std::string CheckModelBooks(const CZVGameModel& model) {
  const CZVLedger& ledger = model.GetFirm().GetLedger();
  int64_t total = 0;
  for (const auto& entry : ledger.GetBalances()) {
    const CZVAccountBalance& account = entry.second;
    const auto& steps = account.GetSteps();
    // The same wrapping arithmetic as the steps themselves were made with.
    int64_t running = steps.empty() ? 0 : steps.front().balance;
    for (size_t i = 1; i < steps.size(); ++i) {
      running = WrapAdd64(running, WrapMul64(WrapSub64(steps[i].credit, steps[i].debit), account.GetSign()));
      if (running != steps[i].balance)
        return Problem("勘定 %d の残高が記録 %d から合いません", int(entry.first), int(i));
    }
    total = WrapAdd64(total, WrapMul64(account.GetBalance(), account.GetSign()));
  }
  if (total != 0) return Problem("勘定の合計が 0 になりません (%lld)", static_cast<long long>(total));
  const CZVAccountBalance* cash = ledger.FindAccount(0);
  if (!cash) return "現金の勘定がありません";
  if (cash->GetBalance() != model.GetCash())
    return Problem("現金 %lld が現金の勘定 %lld と違います", static_cast<long long>(model.GetCash()),
                   static_cast<long long>(cash->GetBalance()));
  return std::string();
}

std::string CheckModelStocks(const CZVGameModel& model) {
  const CZVFacilityList& list = model.GetFacilityList();
  for (int id = 0; id < list.GetSlotCount(); ++id) {
    const CZVFacility* f = list.GetAt(id);
    if (!f || !f->GetType()) continue;
    const int capacity = f->GetType()->capacity;
    std::string problem;
    switch (f->GetSector()) {
      case CZVFacility::kPrimary:
        problem = StockProblem("一次産業", id, static_cast<const CZVPrimarySectorFacility*>(f)->GetStock(), capacity);
        break;
      case CZVFacility::kSecondary:
        problem = StockProblem("加工", id, static_cast<const CZVSecondarySectorFacility*>(f)->GetStock(), capacity);
        break;
      case CZVFacility::kTertiary:
        for (int stock : static_cast<const CZVTertiarySectorFacility*>(f)->GetStocks()) {
          problem = StockProblem("市場", id, stock, capacity);
          if (!problem.empty()) break;
        }
        break;
      case CZVFacility::kWarehouse: {
        const auto* w = static_cast<const CZVWarehouse*>(f);
        problem = StockProblem("倉庫", id, w->GetStock(), w->GetCapacity());
        break;
      }
      default:
        break;
    }
    if (!problem.empty()) return problem;
  }
  return std::string();
}

std::string CheckModelScenario(const CZVGameModel& model) {
  const CZVVictoryConditions& victory = model.GetVictoryConditions();
  const CZVVCVal& evaluator = model.GetEvaluator();
  if (victory.GetLimitWeek() != evaluator.GetLimitWeek())
    return Problem("勝利条件の期限 %d 週が評価の %d 週と違います", victory.GetLimitWeek(), evaluator.GetLimitWeek());
  // A new game caps the target week at the limit, except in a scenario without goals.
  const int target = evaluator.GetTargetWeek();
  const int capped = target < evaluator.GetLimitWeek() ? target : evaluator.GetLimitWeek();
  if (victory.GetTargetWeek() != target && victory.GetTargetWeek() != capped)
    return Problem("勝利条件の目標 %d 週が評価の %d 週と違います", victory.GetTargetWeek(), target);
  if (victory.IsNoConditions() && victory.GetConditionCount() != 0)
    return Problem("目標のないシナリオに条件が %d 個あります", victory.GetConditionCount());
  if (model.IsGameOver() && victory.IsUndecided()) return "終わったゲームのシナリオが決着していません";
  const int outcome = evaluator.GetOutcome();
  if (outcome < CZVInvasion::kRunning || outcome > CZVInvasion::kEvilWon)
    return Problem("評価の戦争の結果 %d が正しくありません", outcome);
  return std::string();
}

std::string CheckModelColonies(const CZVGameModel& model) {
  const CZVColonyList& colonies = model.GetColonyList();
  if (model.GetCasualties() < 0 || model.GetCasualties() > CZVMapFile::kMaxTotalPopulation)
    return Problem("犠牲者数 %d が範囲外です", model.GetCasualties());
  int64_t total = 0;
  for (int n = 0; n < colonies.GetNationCount(); ++n) {
    const CZVNation* nation = colonies.GetNationAt(n);
    if (!nation) continue;
    for (const auto& c : nation->GetColonies()) {
      if (!c) continue;
      if (c->population < 0 || c->population > CZVMapFile::kMaxColonyPopulation)
        return Problem("植民地 %d の人口 %d が範囲外です", c->id, c->population);
      if (c->levelValue < 0 || c->levelValue > CZVMapFile::kMaxColonyLevelValue)
        return Problem("植民地 %d のレベル %d が範囲外です", c->id, c->levelValue);
      total += c->population;
    }
  }
  if (total > CZVMapFile::kMaxTotalPopulation) return "植民地の人口の合計が大きすぎます";
  return std::string();
}

std::string CheckModel(const CZVGameModel& model) {
  for (auto check : {CheckModelBooks, CheckModelStocks, CheckModelScenario, CheckModelColonies}) {
    std::string problem = check(model);
    if (!problem.empty()) return problem;
  }
  return std::string();
}

namespace {

// The missing ids found so far, each told once; past a few the rest are only counted.
class MissingIds {
 public:
  void Add(const char* what, int id, const char* tableKey, const std::string& where) {
    if (!m_seen.insert(std::string(what) + std::to_string(id)).second) return;
    if (++m_count > kShown) return;
    if (!m_text.empty()) m_text += "、";
    // The player is told this too: the table by its file's name, as the folder shows it.
    std::string table;
    GetFileNamePart(table, DataTableDisplayName(tableKey));
    m_text += Problem("%sID %d が ", what, id) + table + " にありません（" + where + "）";
  }
  std::string GetText() const { return m_count > kShown ? m_text + Problem("、ほか %d 件", m_count - kShown) : m_text; }

 private:
  static constexpr int kShown = 4;
  std::set<std::string> m_seen;
  std::string m_text;
  int m_count = 0;
};

}  // namespace

std::string CheckModelTableIds(const CZVGameModel& model) {
  MissingIds missing;
  const CZVVictoryConditions& victory = model.GetVictoryConditions();
  for (int i = 0; i < victory.GetConditionCount(); ++i) {
    const CZVVictoryCondition* goal = victory.GetCondition(i);
    if (goal && goal->id == CZVVCVal::kGoodsFigure && !CZVGoodsType::Find(goal->extra))
      missing.Add("物資", goal->extra, "goods", Problem("勝利条件 %d", i + 1));
  }
  const CZVTileMap& map = model.GetTileMap();
  for (int row = 0; row < map.GetHeight(); ++row) {
    for (int column = 0; column < map.GetWidth(); ++column) {
      const std::string where = Problem("マス (%d, %d)", column, row);
      const int land = map.GetTerrainAt(column, row);
      if (!CZVLandType::Find(land)) missing.Add("地形", land, "land", where);
      // -1: no road or canal, no building.
      const int transport = map.GetTransportAt(column, row);
      if (transport != -1 && !CZVTransportType::Find(transport)) missing.Add("交通", transport, "transport", where);
      const int building = map.GetBuildingAt(column, row);
      if (building != -1 && !CZVBuildingType::Find(building)) missing.Add("建物", building, "buildings", where);
    }
  }
  return missing.GetText();
}

namespace {

// What each writer gives its node: data length base + stride x n (stride 0: exactly the
// base) and the number of children (-1: any).
struct PartShape {
  const char* name;
  int base;
  int stride;
  int children;
};

const PartShape kRootParts[CZVGameModel::kRootChildren] = {
    {"タイルマップ", 28, 16, 0},
    {"施設の一覧", 16, 4, -1},
    {"会社", 4, 0, 1},
    {"侵攻", CZVInvasion::kFixedDataSize, CZVInvasionStop::kRecordSize, -1},
    {"国の一覧", 8, 1, -1},
    {"勝利条件の評価", CZVVCVal::kNodeSize, 0, 0},
    {"勝利条件", CZVVictoryConditions::kFixedSize, 1, -1},
};

}  // namespace

const char* GetSavePartName(int index) {
  return index >= 0 && index < CZVGameModel::kRootChildren ? kRootParts[index].name : "ルート";
}

std::string CheckSaveTreeShape(const CZVChunkNode& root) {
  if (root.GetChildCount() != size_t(CZVGameModel::kRootChildren))
    return Problem("最上位の部分が %d 個あります (%d 個のはず)", int(root.GetChildCount()),
                   CZVGameModel::kRootChildren);
  for (int i = 0; i < CZVGameModel::kRootChildren; ++i) {
    const PartShape& shape = kRootParts[i];
    const CZVChunkNode* part = root.GetChild(size_t(i));
    const int length = part->GetDataLength();
    const bool lengthFits =
        shape.stride == 0 ? length == shape.base : length >= shape.base && (length - shape.base) % shape.stride == 0;
    const bool childrenFit = shape.children < 0 || part->GetChildCount() == size_t(shape.children);
    if (!lengthFits || !childrenFit) return Problem("%d 番目の部分が%sの形をしていません", i + 1, shape.name);
  }
  return std::string();
}
