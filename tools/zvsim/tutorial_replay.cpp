#include "tools/zvsim/tutorial_replay.h"

#include "game/model/colonies/colony.h"
#include "game/model/economy/trade_link.h"
#include "game/model/files/csv_table.h"
#include "game/model/game_model.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/tutorial_table.h"
#include "game/model/tables/type_ids.h"

namespace {

constexpr int kSectorSecondary = 1, kSectorTertiary = 2, kSectorWarehouse = 3;

std::string Tile(int column, int row) { return "(" + std::to_string(column) + "," + std::to_string(row) + ")"; }

// The primary facility type each map build tool builds.
int ToolFacilityType(int tool) {
  switch (tool) {
    case TutorialReplay::kFarmTool:
      return kFarmFacilityTypeId;
    case TutorialReplay::kMineTool:
      return kMineFacilityTypeId;
    case TutorialReplay::kLumbermillTool:
      return kLumbermillFacilityTypeId;
    default:
      return -1;
  }
}

bool Handles(const CZVFacility& f, int goods) {
  for (int k = 0; k < f.GetGoodsCount(); ++k)
    if (f.GetGoodsAt(k) == goods) return true;
  return false;
}

}  // namespace

int ReadTutorialSteps(const CZVCsvTable& table, int* mapNumber, std::vector<TutorialStep>* steps, std::string* error) {
  steps->clear();
  // As the program reads it, the same rows held to the same rules; the layouts that make
  // the controls are the program's, so the replay's own refusals judge those.
  std::vector<CZVTutorialStep> read;
  std::vector<std::string> problems;
  if (!ParseTutorialTable(table, nullptr, mapNumber, &read, &problems)) {
    *error = problems.empty() ? "the tutorial's table is refused" : problems.front();
    return -1;
  }
  for (const CZVTutorialStep& cells : read) {
    TutorialStep step;
    step.row = cells.row;
    step.control = cells.control;
    step.valueA = cells.valueA;
    step.valueB = cells.valueB;
    step.clickCode = cells.clickCode;
    step.text = cells.text;
    steps->push_back(step);
  }
  return 0;
}

bool TutorialReplay::Fail(std::string* error, const std::string& why) const {
  *error = why;
  return false;
}

int TutorialReplay::Do(const TutorialStep& step, std::string* error) {
  const int id = step.control;
  auto need = [&](bool open, const char* what) {
    if (open) return true;
    return Fail(error, "control " + std::to_string(id) + " is not at hand: " + what);
  };
  switch (id) {
    case 0:  // a page read with the next button
    case kTutorialNext:
      // The road tool lays its roads without asking the tutorial, so a step that teaches
      // it waits for the next button and names in its values the tile its text asks for.
      if (step.valueA < 0 || step.valueB < 0) return 0;
      if (m_tool != kRoadTool || m_window != kNone) {
        Fail(error, "a tile named on a page without the road tool in hand");
        return -1;
      }
      if (m_model.BuildRoadAt(step.valueA, step.valueB) != 0) {
        Fail(error, "no road at " + Tile(step.valueA, step.valueB));
        return -1;
      }
      return 0;
    case kTutorialHelp:
      return 0;
    case kBriefingClose:
      if (!need(m_window == kBriefing, "the briefing is not open")) return -1;
      m_window = kNone;
      return 0;
    case kCanalTool:
      Fail(error, "the canal tool's button is hidden");
      return -1;
    case kNormalTool:
    case kRoadTool:
    case kFarmTool:
    case kMineTool:
    case kLumbermillTool:
    case kRemoveTransportTool:
    case kRemoveFacilityTool:
      // The tool windows wait while a window of the game is open over them.
      if (!need(m_window == kNone, "a window is open over the build tools")) return -1;
      m_tool = id;
      return 0;
    case kBalanceSheetButton:
    case kProfitAndLossButton:
    case kInvasionButton:
      if (!need(m_window == kNone, "a window is open over the information tools")) return -1;
      m_tool = kNormalTool;
      m_window = id == kInvasionButton ? kInvasion : kStatement;
      m_statement = id;
      return 0;
    case kBalanceSheetClose:
    case kProfitAndLossClose:
      if (!need(m_window == kStatement &&
                    m_statement == (id == kBalanceSheetClose ? kBalanceSheetButton : kProfitAndLossButton),
                "that statement is not open"))
        return -1;
      m_window = kNone;
      return 0;
    case kInvasionClose:
      if (!need(m_window == kInvasion, "the invasion window is not open")) return -1;
      m_window = kNone;
      return 0;
    case kMapSurface:
      if (!need(m_window == kNone, "a window is open over the map")) return -1;
      return Map(step, error);
    case kColonyClose:
    case kOwnedList:
    case kBuildableList:
    case kBuildButton:
      if (!need(m_window == kColony, "the colony window is not open")) return -1;
      return Colony(step, error);
    case kFacilityClose:
    case kGoodsList:
    case kSupplierListA:
    case kSupplierListB:
      if (!need(m_window == kFacility || m_window == kFacilityOverColony, "no facility window is open")) return -1;
      return Facility(step, error);
    default:
      Fail(error, "the replay does not know control " + std::to_string(id));
      return -1;
  }
}

int TutorialReplay::Map(const TutorialStep& step, std::string* error) {
  const int c = step.valueA, r = step.valueB;
  if (c < 0 || r < 0) {
    Fail(error, "a step on the map must name its tile; a player cannot guess which one is meant");
    return -1;
  }
  if (step.clickCode >= 2) {
    m_tool = kNormalTool;  // a right click on the map puts the tool down
    return 0;
  }
  const bool twice = step.clickCode == 1;
  if (m_tool == kRoadTool || m_tool == kRemoveTransportTool) {
    // These tools act on the map without asking the tutorial: no step can wait for them.
    Fail(error, "a step waits for a release of a tool that does not ask the tutorial");
    return -1;
  }
  if (m_tool == kNormalTool) {
    if (!twice) return 0;
    if (const CZVColony* colony = m_model.GetColonyList().FindAt(c, r)) {
      m_window = kColony;
      m_colonyColumn = colony->column;
      m_colonyRow = colony->row;
      m_chosenType = -1;
      return 0;
    }
    const int facility = m_model.GetFacilityList().FindAt(c, r);
    if (facility < 0) {
      Fail(error, "nothing to open at " + Tile(c, r));
      return -1;
    }
    m_window = kFacility;
    m_facility = facility;
    m_chosenGoods = -1;
    return 0;
  }
  if (twice) {
    Fail(error, "a double click with a build tool");
    return -1;
  }
  int result = -1;
  if (m_tool == kRemoveFacilityTool)
    result = m_model.RemoveFacilityAt(c, r);
  else
    result = m_model.BuildFacilityAt(c, r, ToolFacilityType(m_tool));
  if (result != 0) {
    Fail(error, "the tool " + std::to_string(m_tool) + " is refused at " + Tile(c, r));
    return -1;
  }
  return 0;
}

int TutorialReplay::Colony(const TutorialStep& step, std::string* error) {
  const CZVFacilityList& list = m_model.GetFacilityList();
  switch (step.control) {
    case kColonyClose:
      m_window = kNone;
      return 0;
    case kOwnedList: {
      const CZVFacility* f = list.GetAt(step.valueA);
      if (!f || f->GetColumn() != m_colonyColumn || f->GetRow() != m_colonyRow) {
        Fail(error, "the colony's list of facilities has no row " + std::to_string(step.valueA));
        return -1;
      }
      if (step.clickCode == 1) {
        m_window = kFacilityOverColony;
        m_facility = step.valueA;
        m_chosenGoods = -1;
      }
      return 0;
    }
    case kBuildableList: {
      const CZVFacilityType* type = CZVFacilityType::Find(step.valueA);
      const int kinds = kFacilityFlagSecondary | kFacilityFlagMarketA | kFacilityFlagMarketB | kFacilityFlagWarehouse;
      if (!type || !(type->flags & kinds) || list.HasMarketAt(type->id, m_colonyColumn, m_colonyRow)) {
        Fail(error, "the colony's list of what can be built has no row " + std::to_string(step.valueA));
        return -1;
      }
      m_chosenType = type->id;
      if (step.clickCode != 1) return 0;
      [[fallthrough]];
    }
    case kBuildButton: {
      if (m_chosenType < 0) {
        Fail(error, "the build button with no facility chosen builds nothing");
        return -1;
      }
      const int type = m_chosenType;
      m_chosenType = -1;  // the window fills its lists again
      if (m_model.BuildFacilityAt(m_colonyColumn, m_colonyRow, type) != 0) {
        Fail(error, "building " + std::to_string(type) + " at " + Tile(m_colonyColumn, m_colonyRow) + " is refused");
        return -1;
      }
      return 0;
    }
  }
  return -1;
}

int TutorialReplay::Facility(const TutorialStep& step, std::string* error) {
  const CZVFacility* f = m_model.GetFacilityList().GetAt(m_facility);
  if (!f) {
    Fail(error, "the facility of the open window is gone");
    return -1;
  }
  const int sector = f->GetSector();
  switch (step.control) {
    case kFacilityClose:
      m_window = m_window == kFacilityOverColony ? kColony : kNone;
      m_chosenGoods = -1;
      return 0;
    case kGoodsList:
      if (!Handles(*f, step.valueA)) {
        Fail(error, "the facility's list of goods has no row " + std::to_string(step.valueA));
        return -1;
      }
      if (sector == kSectorTertiary) {
        m_chosenGoods = step.valueA;
        return 0;
      }
      if (step.clickCode != 1) return 0;
      if (m_model.SetFacilityProduct(step.valueA, m_facility) != 0) {
        Fail(error, "the product " + std::to_string(step.valueA) + " is refused");
        return -1;
      }
      return 0;
    case kSupplierListA:
    case kSupplierListB: {
      // The goods the list offers suppliers of.
      int goods = -1;
      const CZVGoodsType* product = CZVGoodsType::Find(f->GetOutputGoods());
      if (sector == kSectorSecondary && product)
        goods = step.control == kSupplierListA ? product->inputA : product->inputB;
      else if (sector == kSectorTertiary && step.control == kSupplierListA)
        goods = m_chosenGoods;
      else if (sector == kSectorWarehouse && step.control == kSupplierListA)
        goods = f->GetOutputGoods();
      const CZVFacility* supplier = m_model.GetFacilityList().GetAt(step.valueA);
      if (goods < 0 || !supplier || supplier->GetOutputGoods() != goods || step.valueA == m_facility) {
        Fail(error, "the list of suppliers has no row " + std::to_string(step.valueA));
        return -1;
      }
      if (step.clickCode != 1) return 0;
      m_model.SetLinkTransportCost(goods, step.valueA, m_facility);
      for (int k = 0; k < f->GetLinkCount(); ++k) {
        const CZVTradeLink* link = f->GetLinkAt(k);
        if (link && link->supplier == step.valueA && link->goods == goods) return 0;
      }
      Fail(error, "no trade link from " + std::to_string(step.valueA) + " for goods " + std::to_string(goods));
      return -1;
    }
  }
  return -1;
}
