// The text lines of the game screen that the view writes, the switch between the title
// and game screens, and the tool states' marks.
#include <string>

#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/transport_type.h"
#include "game/ui/map/map_view.h"
#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/fitted_text.h"
#include "game/ui/toolkit/library_calls.h"

namespace {

const char kPartSeparator[] = ", ";
// Colony buildings, whose tile names its colony.
const int kNamedColonyBuildings[] = {301, 302, 311, 312};
// Buildings whose tile opens a window on a double click.
const int kInfoBuildings[] = {301, 302, 303, 311, 312, 351, 352, 353};

template <size_t N>
bool IsOneOf(int id, const int (&ids)[N]) {
  for (int candidate : ids)
    if (candidate == id) return true;
  return false;
}

// The text table's format with its one string conversion replaced by the text. The format
// is data, so it is not handed to printf: "%%" gives "%", any other conversion stays as
// written.
std::string FormatWithText(const std::string& format, const std::string& text) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (format[i + 1] == 's' && !used) {
        out += text;
        used = true;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

// A cost in the guide line's words.
std::string CostText(const char* key, int64_t amount) {
  std::string money;
  FormatMoney(money, amount);
  return FormatWithText(GetText(key), money);
}

}  // namespace

CUI_Control* CZVMapView::Line(int id) const { return m_controls ? m_controls->GetControlByID(id) : nullptr; }

int CZVMapView::SetLine(int id, const std::string& text) const {
  CUI_Control* line = Line(id);
  if (!line) return -1;
  // The guide lines stand one above the other: a text wrapped onto a second line would be
  // drawn over the line below, so a longer one is cut.
  std::string shown = text;
  if (id == kGuideLine || id == kSubGuideLine)
    shown = FitPartToLine([](const std::string& part) { return part; }, text, line->GetClientWidth(), line->GetFont());
  line->SetText(shown.c_str(), -1, -1);
  return 0;
}

int CZVMapView::SetGameMode(bool game) {
  static const int kTitleControls[] = {1201, 1202, 1203};
  static const int kGameControls[] = {2000, 4000, 3000, 6000, 15000, 1102, 1103, 1101, 1104};
  for (int id : kTitleControls)
    if (CUI_Control* control = m_controls ? m_controls->GetControlByID(id) : nullptr) control->SetVisible(!game);
  for (int id : kGameControls)
    if (CUI_Control* control = m_controls ? m_controls->GetControlByID(id) : nullptr) control->SetVisible(game);
  return 0;
}

int CZVMapView::RefreshCash() {
  const CZVGameModel* model = Model();
  if ((m_frame && m_frame->IsTitleMode()) || !model) return -1;
  std::string cash;
  FormatMoney(cash, model->GetCash());
  SetLine(kCashLine, cash + " G");
  UpdateArmyMarkers();
  return 0;
}

int CZVMapView::SetGuideKey(const char* key) { return SetGuideText(GetText(key ? key : "").c_str()); }
int CZVMapView::SetSubGuideKey(const char* key) { return SetLine(kSubGuideLine, GetText(key ? key : "")); }
int CZVMapView::SetGuideText(const char* text) {
  if (m_messageShown && g_UILibrary.GetNowMilliseconds) {
    // The clock wraps at 31 bits; the difference does not.
    const int elapsed = (g_UILibrary.GetNowMilliseconds(0) - m_messageTime) & 0x7fffffff;
    if (elapsed < kMessageMilliseconds) return 0;
  }
  m_messageShown = false;
  return SetLine(kGuideLine, text ? text : "");
}

int CZVMapView::ShowGuideMessage(const std::string& text) {
  m_messageShown = g_UILibrary.GetNowMilliseconds != nullptr;
  m_messageTime = m_messageShown ? g_UILibrary.GetNowMilliseconds(0) : 0;
  return SetLine(kGuideLine, text);
}

int CZVMapView::ShowGuideMessage(const std::string& format, const std::string& name) {
  const CUI_Control* line = Line(kGuideLine);
  if (!line) return -1;
  return ShowGuideMessage(FitPartToLine([&](const std::string& part) { return FormatWithText(format, part); }, name,
                                        line->GetClientWidth(), line->GetFont()));
}
int CZVMapView::SetSubGuideText(const char* text) { return SetLine(kSubGuideLine, text ? text : ""); }

CZVGameModel* CZVMapView::ModelForTileText(int column, int row) {
  CZVGameModel* model = ModelOnMap(column, row);
  if (!model) SetSubGuideText("");
  return model;
}

int CZVMapView::ShowTileContents(int column, int row) {
  CZVGameModel* model = ModelForTileText(column, row);
  if (!model) return -1;
  const CZVTileMap& map = model->GetTileMap();
  std::string text;
  auto add = [&](const std::string& part) {
    if (!text.empty()) text += kPartSeparator;
    text += part;
  };
  if (const CZVLandType* land = map.GetLandTypeAt(column, row)) add(land->name);
  // The transport as drawn (a water cell shows the canal of its land neighbour), named by
  // the picture row of its connection picture.
  if (const CZVTransportType* transport = CZVTransportType::Find(m_transport.GetKind(column, row))) {
    const int slot = m_transport.GetConnectionSlot(column, row);
    if (slot >= 0 && slot < int(transport->pictures.size())) add(transport->pictures[size_t(slot)].name);
  }
  if (const CZVBuildingType* building = map.GetBuildingTypeAt(column, row)) {
    std::string part = building->name;
    const CZVColony* colony = model->GetColonyList().FindAt(column, row);
    if (IsOneOf(building->id, kNamedColonyBuildings) && colony) part += "(" + colony->name + ")";
    add(part);
  }
  SetSubGuideText(text.c_str());
  return 0;
}

int CZVMapView::ShowTileGuide(int column, int row) {
  CZVGameModel* model = ModelForTileText(column, row);
  if (!model) return -1;
  const CZVTileMap& map = model->GetTileMap();
  const int building = map.GetBuildingAt(column, row);
  if (IsOneOf(building, kInfoBuildings)) return SetGuideKey("doubleclick_for_moreinfomation");
  if (building != -1) {
    SetGuideText("");
    return -1;
  }
  const CZVNation* nation = model->GetColonyList().GetNationAt(map.GetNationAt(column, row));
  SetGuideText(nation ? nation->GetName() : "");
  return -1;
}

int CZVMapView::ShowConstructionCost(int64_t amount) {
  return SetGuideText(amount < 0 ? "" : CostText("mg_construction_cost", amount).c_str());
}

int CZVMapView::ShowDemolitionCost(int64_t amount) {
  return SetGuideText(amount < 0 ? "" : CostText("mg_demolition_cost", amount).c_str());
}

int CZVMapView::SetOverlayCell(int column, int row, int value) {
  m_overlay.Set(column, row, value);
  return 0;
}

int CZVMapView::ClearOverlay() {
  m_overlay.Fill(-1);
  return 0;
}

void CZVMapView::SetHover(int column, int row, int code) {
  m_hoverColumn = column;
  m_hoverRow = row;
  m_hoverCode = code;
}
