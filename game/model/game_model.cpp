#include "game/model/game_model.h"

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/nan_safe.h"
#include "game/model/books/account_chart.h"
#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/map_file.h"
#include "game/model/model_checks.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/type_ids.h"
#include "game/model/tables/type_registries.h"

namespace {

// The registries are program-wide and every facility, colony and tile points into them,
// so they are built once per process: rebuilding them under a running game would leave
// its records dangling.
bool g_registriesBuilt = false;

void BuildRegistries() {
  if (g_registriesBuilt) return;
  LoadTypeRegistries();
  g_registriesBuilt = true;
}

}  // namespace

void CZVGameModel::RebuildRegistries() {
  LoadTypeRegistries();
  g_registriesBuilt = true;
}

CZVGameModel::CZVGameModel() : m_day(GetDayCounter()) {
  // A day posts a handful of events; the reserve keeps the step free of allocations.
  m_events.Reserve(64);
}

CZVGameModel::~CZVGameModel() = default;

int CZVGameModel::Initialize() {
  m_events.Clear();
  if (m_initialized) return 0;
  m_day = GetDayCounter();
  BuildRegistries();
  // The army sprites and their picture belong to the user interface, which loads them
  // itself; a model without a screen has no use for them.
  m_initialized = true;
  m_cashNegativeReported = false;
  return 0;
}

int CZVGameModel::NewGame(const CZVMapFile& map) {
  CZVAccountDefs defs;
  LoadAccountDefs(defs);
  if (m_tileMap.BuildFromMapFile(map) != 0) return -1;
  *m_day = 0;
  m_gameOver = false;
  m_cashNegativeReported = false;
  m_events.Clear();

  m_facilities.DeleteAllLinks();
  m_facilities.NewGame();
  m_facilities.Bind(&CZVGoodsType::GetRegistry(), &CZVFacilityType::GetRegistry());

  const CZVCsvTable* transactions = FindDataTable("transactiondata");
  const CZVCsvTable transactionCopy = transactions ? *transactions : CZVCsvTable();
  m_firm.Init(&m_tileMap, &m_colonies, &m_facilities, transactionCopy, defs, kOpeningCapital, 0);

  m_colonies.NewGame(&m_invasion, map);
  m_invasion.NewGame(m_colonies);

  m_evaluator.Bind(&m_firm, map.GetTargetWeek(), map.GetLimitWeek(), 0);
  m_victory.Setup(&m_evaluator, map.GetTargetWeek(), map.GetTitle(), map.GetText(1), map.GetText(3), map.GetText(2),
                  map.GetText(4), map.GetLimitWeek());
  if (map.GetConditionId(0) == CZVVCVal::kNoGoals && m_victory.GetConditionCount() == 0) {
    m_victory.SetNoConditions(map.GetLimitWeek(), map.GetTargetWeek());
  } else {
    for (int slot = 0; slot < CZVMapFile::kConditionSlots; ++slot) {
      const int id = map.GetConditionId(slot);
      if (id == -1) continue;
      m_victory.Add(id, map.GetConditionValue(slot), map.GetConditionExtra(slot), map.GetConditionPerfect(slot) == 1);
    }
  }

  UpdateInvasionDistances();
  m_casualties = 0;
  if (map.IsEvilReleased()) m_invasion.SetSealed(false);
  return 0;
}

int CZVGameModel::GetEvent(int index, int* code, int* first, int* second) const {
  return m_events.Get(index, code, first, second);
}

void CZVGameModel::EquipHero() {
  const int h = m_invasion.GetHeroStop();
  if (h == -2 || h + 1 >= m_invasion.GetStopCount()) return;
  const CZVColony* c = m_colonies.FindById(m_invasion.GetStopColonyId(h + 1));
  if (!c || !c->IsHeroHeld()) {
    if (h < 0) return;
    c = m_colonies.FindById(m_invasion.GetStopColonyId(h));
  }
  if (!c) return;
  for (int id = 0; id < m_facilities.GetSlotCount(); ++id) {
    const CZVFacility* f = m_facilities.GetAt(id);
    if (!f || !f->GetType() || f->GetType()->id != kArmouryFacilityTypeId) continue;
    if (f->GetColumn() != c->column || f->GetRow() != c->row) continue;
    if (f->GetSector() != CZVFacility::kTertiary) return;
    const auto* market = static_cast<const CZVTertiarySectorFacility*>(f);
    m_invasion.SetStopGear(c->id, market->GetBestWeapon(c->levelValue), market->GetBestArmour(c->levelValue));
    return;
  }
}

bool CZVGameModel::HasSuppliedTheHero() const { return m_invasion.HasHeroCarriedGear(); }

void CZVGameModel::UpdateInvasionDistances() {
  // From the last leg back: the army markers walk the legs from the first next, and with
  // more legs than the tile map caches trees, the first ones are then still cached.
  for (int i = m_invasion.GetStopCount() - 1; i >= 1; --i) {
    const CZVColony* a = m_colonies.FindById(m_invasion.GetStopColonyId(i - 1));
    const CZVColony* b = m_colonies.FindById(m_invasion.GetStopColonyId(i));
    if (!a || !b) continue;
    const CZVPathTree* tree = m_tileMap.GetInvasionPathTree(a->column, a->row);
    if (!tree || !m_tileMap.IsInside(b->column, b->row)) continue;
    const int tile = b->column + b->row * m_tileMap.GetWidth();
    m_invasion.SetLegLength(m_invasion.FindStopIndex(b->id), TruncToInt(tree->GetDistance(tile)));
  }
}

// The root of the save tree: the model's own figures in the data part, its parts as the
// seven children.
std::unique_ptr<CZVChunkNode> CZVGameModel::SaveToNode() const {
  auto root = std::make_unique<CZVChunkNode>(kRootDataSize);
  int cursor = 0;
  root->WriteInt(&cursor, kVersion);
  root->WriteInt(&cursor, m_casualties);
  root->WriteByte(&cursor, m_initialized ? 1 : 0);
  root->WriteByte(&cursor, m_cashNegativeReported ? 1 : 0);
  root->WriteByte(&cursor, m_gameOver ? 1 : 0);
  root->WriteInt(&cursor, *m_day);

  std::unique_ptr<CZVChunkNode> children[kRootChildren] = {
      m_tileMap.SaveToNode(),  m_facilities.SaveToNode(), m_firm.SaveToNode(),    m_invasion.SaveToNode(),
      m_colonies.SaveToNode(), m_evaluator.SaveToNode(),  m_victory.SaveToNode(),
  };
  for (auto& child : children) {
    if (!child || root->AddChild(std::move(child)) != 0) return nullptr;
  }
  return root;
}

int CZVGameModel::LoadFromNode(const CZVChunkNode* root) {
  if (!root) return -1;
  int cursor = 0;
  int32_t version = 0;
  const char* problem = nullptr;
  if (root->ReadInt(&cursor, &version) == 0 && version > kVersion) problem = "版が新しすぎます";
  std::string shape;
  if (!problem) {
    shape = CheckSaveTreeShape(*root);
    if (!shape.empty()) problem = shape.c_str();
  }

  int32_t casualties = 0, day = 0;
  uint8_t initialized = 0, negative = 0, over = 0;
  root->ReadInt(&cursor, &casualties);
  root->ReadByte(&cursor, &initialized);
  root->ReadByte(&cursor, &negative);
  root->ReadByte(&cursor, &over);
  root->ReadInt(&cursor, &day);
  if (!problem && (day < 0 || day > kMaxDay)) problem = "日付が範囲外です";
  if (!problem && (casualties < 0 || casualties > CZVMapFile::kMaxTotalPopulation)) problem = "犠牲者数が範囲外です";
  if (problem) {
    ReportModelMessage("セーブデータの%sを読めません（%s）", GetSavePartName(-1), problem);
    return -1;
  }

  Initialize();
  CZVAccountDefs defs;
  LoadAccountDefs(defs);
  int failed = -1;
  if (m_tileMap.LoadFromNode(root->GetChild(0)) != 0)
    failed = 0;
  else if (m_facilities.LoadFromNode(root->GetChild(1)) != 0)
    failed = 1;
  else if (m_firm.LoadFromNode(root->GetChild(2), &m_colonies, &m_facilities, defs) != 0)
    failed = 2;
  else if (m_invasion.LoadFromNode(root->GetChild(3)) != 0)
    failed = 3;
  else if (m_colonies.LoadFromNode(root->GetChild(4), &m_invasion) != 0)
    failed = 4;
  else if (m_evaluator.LoadFromNode(root->GetChild(5), &m_firm) != 0)
    failed = 5;
  else if (m_victory.LoadFromNode(root->GetChild(6), &m_evaluator) != 0)
    failed = 6;
  if (failed >= 0) {
    ReportModelMessage("セーブデータの%sを読めません", GetSavePartName(failed));
    return -1;
  }

  m_casualties = casualties;
  m_cashNegativeReported = negative == 1;
  m_gameOver = over == 1;
  m_events.Clear();
  // The day is the program's, so it changes only for a game that is taken.
  const std::string inconsistent = CheckModel(*this);
  if (!inconsistent.empty()) {
    ReportModelMessage("セーブデータが矛盾しています（%s）", inconsistent.c_str());
    return -1;
  }
  *m_day = day;
  return 0;
}
