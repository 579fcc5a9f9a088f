#include "game/ui/dialogs/invasion_info_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/model/colonies/colony.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/ui/dialogs/text_format.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/toolkit/control_style.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/resource_manager.h"
#include "game/ui/toolkit/skin_drawing.h"

namespace {

// The offsets of a force's controls from its first id.
enum ForceControl { kName = 0, kState = 1, kLabels = 2, kValues = 5 };
const char* const kLabelKeys[3] = {"hp", "op", "df"};

// The piece a stop is drawn with, by what the colony is (its flags), wherever it stands
// on the route: the castle, a tower, a fortress, a capital or a town.
enum StopPiece { kTownPiece = 0, kFortPiece = 1, kCapitalPiece = 2, kCastlePiece = 3, kTowerPiece = 4 };

int PieceOfColony(int flags) {
  if (flags & kColonyFlagCastle) return kCastlePiece;
  if (flags & kColonyFlagEvilSide) return kTowerPiece;
  if (flags & kColonyFlagFort) return kFortPiece;
  if (flags & kColonyFlagCapital) return kCapitalPiece;
  return kTownPiece;
}

// Where an army stands as the window counts and draws it: a stop of the route and how far
// it has come from there along its way (0 up to 1). An army that has come the whole leg
// stands at the stop it reached (the hero staying in a town, or fighting its garrison),
// so that the heading and the diagram name the same stop.
struct RoutePlace {
  int stop;
  double along;
};

RoutePlace HeroPlace(const CZVInvasion& war) {
  const int stop = war.GetHeroStop();
  const double along = war.GetHeroProgress();
  if (along >= 1.0 && stop >= 0 && stop + 1 < war.GetStopCount()) return {stop + 1, 0.0};
  return {stop, along};
}

// The evil army marches back towards the route's start. Once destroyed it is counted and
// drawn at the route's last stop, its home.
RoutePlace EvilPlace(const CZVInvasion& war) {
  const int stop = war.GetEvilStop();
  if (stop < 0) return {war.GetStopCount() - 1, 0.0};
  const double along = war.GetEvilProgress();
  if (along >= 1.0 && stop > 0) return {stop - 1, 0.0};
  return {stop, along};
}

// The place of a stop among those of its nation.
int StepInNation(const CZVInvasion& war, int stop) {
  const CZVInvasionStop* record = war.GetStop(stop);
  return record ? stop - war.FindNationStart(record->nationId) : 0;
}

// A nation button: the neighbour's name, or blank and greyed where there is none.
void SetNationButton(CUI_DialogBox& window, int id, const std::string& text) {
  SetChildText(window, id, text);
  if (CUI_Control* button = window.GetChildByID(id)) button->SetEnabled(!text.empty());
}

// A distance times a fraction of a leg, cut toward zero; progress runs 0 to 1.
int Along(int spacing, double progress) {
  const double v = std::trunc(spacing * progress);
  return std::isfinite(v) && std::fabs(v) < 1e9 ? int(v) : 0;
}

// The colonies of a nation, the stops of the diagram, in the nation's order.
std::vector<const CZVColony*> DiagramStops(const CZVNation& nation) {
  std::vector<const CZVColony*> stops;
  for (const auto& colony : nation.GetColonies())
    if (colony) stops.push_back(colony.get());
  return stops;
}

std::string FormatPosition(const char* key, int stops, int place) {
  std::string text;
  FormatTableText(text, 256, ::GetText(key).c_str(), "ddd", stops, place, stops - place);
  return text;
}

// A value right-aligned in three places, then " (" and the detail ")".
std::string Padded(int64_t value, const std::string& detail) {
  char text[64];
  std::snprintf(text, sizeof text, "%3lld", static_cast<long long>(value));
  return std::string(text) + " (" + detail + ")";
}

}  // namespace

std::string GetInvasionStateText(int state) {
  static const char* const kKeys[] = {"ongoing", "staying", "capturing", "in_battle", "withdrawing"};
  return state >= 0 && state < 5 ? GetText(kKeys[state]) : std::string();
}

std::string WarPositionText(const CZVInvasion& war, bool heroView) {
  const int stops = war.GetStopCount();
  if (stops == 0) return std::string();
  if (war.IsFinished()) return ::GetText("invasion_over");
  if (heroView) return FormatPosition("invasion_hero_position", stops, std::max(HeroPlace(war).stop, 0) + 1);
  if (war.IsSealed()) return ::GetText("invasion_evil_sealed");
  return FormatPosition("invasion_evil_position", stops, EvilPlace(war).stop + 1);
}

std::string ForceNameText(const std::string& name, int level) { return name + " (Lv:" + std::to_string(level) + ")"; }

std::string ForceStrengthText(const CZVForce& force) { return Padded(force.strength, std::to_string(force.maximum)); }

std::string ForceAttackText(const CZVForce& force) {
  return Padded(int64_t(force.attack) + force.attackBonus,
                std::to_string(force.attack) + "+" + std::to_string(force.attackBonus));
}

std::string ForceDefenceText(const CZVForce& force) {
  return Padded(int64_t(force.defence) + force.defenceBonus,
                std::to_string(force.defence) + "+" + std::to_string(force.defenceBonus));
}

CZVInvasionInfoDlg::~CZVInvasionInfoDlg() { m_sprites.Clear(); }

int CZVInvasionInfoDlg::SetupSprites() {
  const CZVArmySpriteTable& table = GetArmySpriteTable();
  m_sprites.Reset();
  m_sprites.Bind(table);
  m_heroSlot = m_sprites.Add(kHeroSprite);
  m_evilSlot = m_sprites.Add(kEvilSprite);
  m_connector = FindArmySprite(kConnectorPiece, table.sprites);
  for (int i = 0; i < kStopPieceCount; ++i) m_stopPieces[i] = FindArmySprite(kStopPieces[i], table.sprites);

  const CUI_Control* anchor = GetChildByID(kDiagramAnchor);
  m_originX = anchor ? anchor->GetClientX() : GetClientX();
  m_originY = anchor ? anchor->GetClientY() : GetClientY();
  m_diagramWidth = anchor ? anchor->GetClientWidth() : 0;

  const CUI_ControlStyle* label = nullptr;
  if (m_style && m_style->resources) {
    label = m_style->resources->FindStyle("detect16");
    if (!label) label = m_style->resources->FindStyle("detect");
  }
  m_labelFont = label ? label->font : m_font;
  m_labelColor = label ? SkinTextColor(label->skins[kVisualNormal]) : GetTextColor(kVisualNormal);
  m_labelEdgeColor = label ? SkinEdgeColor(label->skins[kVisualNormal]) : GetEdgeColor(kVisualNormal);
  m_spritesSetUp = true;
  return 0;
}

int CZVInvasionInfoDlg::Open(bool heroView, CZVGameModel* model) {
  if (!model) return -1;
  if (!m_spritesSetUp) SetupSprites();
  if (CZVArmySpriteInstance* evil = Sprite(m_evilSlot)) evil->visible = false;
  m_model = model;
  m_heroView = heroView;

  const CZVInvasion& war = model->GetInvasion();
  const CZVColonyList& colonies = model->GetColonyList();
  // The nation where the army of the view stands.
  const CZVInvasionStop* stop = war.GetStop(heroView ? HeroPlace(war).stop : EvilPlace(war).stop);
  FillKingdom(stop ? colonies.GetNationAt(stop->nationId) : nullptr);

  // How far the war has come, in place of the window's title repeated: the war may decide
  // the scenario before its last week.
  const std::string position = WarPositionText(war, heroView);
  SetChildText(*this, kHeading, position.empty() ? ::GetText("invasion_state") : position);
  SetChildText(*this, kChangeForces, ::GetText("change_forces"));
  const bool meet = war.ArmiesMeet(0);
  if (heroView || meet) {
    FillForce(kLeftForce, ::GetText("hero"), war.GetHero());
    if (const CZVForce* opponent = war.GetEngagedForce())
      FillForce(kRightForce, ::GetText(meet ? "evil" : "monster"), *opponent);
    else
      ClearForce(kRightForce);
  } else {
    ClearForce(kLeftForce);
    FillForce(kRightForce, ::GetText("evil"), war.GetEvilArmy());
  }
  SetVisible(true);
  return 0;
}

void CZVInvasionInfoDlg::FillForce(int first, const std::string& name, const CZVForce& force) {
  for (int i = 0; i < 3; ++i) SetChildText(*this, first + kLabels + i, ::GetText(kLabelKeys[i]));
  SetChildText(*this, first + kName, ForceNameText(name, force.level));
  SetChildText(*this, first + kState, GetInvasionStateText(force.state));
  SetChildText(*this, first + kValues, ForceStrengthText(force));
  SetChildText(*this, first + kValues + 1, ForceAttackText(force));
  SetChildText(*this, first + kValues + 2, ForceDefenceText(force));
}

void CZVInvasionInfoDlg::ClearForce(int first) {
  for (int i = 0; i < 8; ++i) SetChildText(*this, first + i, "");
}

int CZVInvasionInfoDlg::FillKingdom(const CZVNation* nation) {
  m_nation = nation;
  const std::string kingdom = ::GetText("kingdom");
  SetChildText(*this, kShownNation, nation ? nation->GetName() + kingdom : std::string());
  m_previousNation = m_nextNation = -1;
  if (m_model && nation) {
    const CZVInvasion& war = m_model->GetInvasion();
    m_previousNation = war.GetPrevNationId(nation->GetId());
    m_nextNation = war.GetNextNationId(nation->GetId());
  }
  const CZVColonyList* colonies = m_model ? &m_model->GetColonyList() : nullptr;
  const CZVNation* previous = colonies ? colonies->GetNationAt(m_previousNation) : nullptr;
  const CZVNation* next = colonies ? colonies->GetNationAt(m_nextNation) : nullptr;
  if (!previous) m_previousNation = -1;
  if (!next) m_nextNation = -1;
  SetNationButton(*this, kPreviousNation, previous ? "< " + std::string(previous->GetName()) + kingdom : "");
  SetNationButton(*this, kNextNation, next ? next->GetName() + kingdom + " >" : std::string());

  const int nationId = nation && m_model ? nation->GetId() : -1;
  const int stops = nation ? int(DiagramStops(*nation).size()) : 0;
  m_spacing = StopSpacing(stops);
  PlaceHeroSprite(nationId);
  PlaceEvilSprite(nationId, stops);
  return 0;
}

int CZVInvasionInfoDlg::StopSpacing(int stops) const {
  // The room the anchor spans, less an army's width: the army coming in from the next
  // nation stands one step beyond the last stop. An anchor that marks only a point
  // leaves the room of a full route.
  const CZVArmySpriteInstance* hero = m_sprites.GetAt(m_heroSlot);
  const int armyWidth = hero && hero->definition ? hero->definition->width : 0;
  const int room = m_diagramWidth >= kStopSpacing ? m_diagramWidth - armyWidth : kFullStops * kStopSpacing;
  const CZVArmySprite* piece = m_stopPieces[0];
  const int narrowest = piece ? piece->width : 1;
  if (stops <= 0) return kStopSpacing;
  return std::max(std::min(room / stops, int(kStopSpacing)), narrowest);
}

void CZVInvasionInfoDlg::PlaceHeroSprite(int nationId) {
  CZVArmySpriteInstance* hero = Sprite(m_heroSlot);
  if (!hero) return;
  hero->visible = false;
  if (nationId < 0) return;
  const CZVInvasion& war = m_model->GetInvasion();
  const RoutePlace place = HeroPlace(war);
  const CZVInvasionStop* stop = war.GetStop(place.stop);
  if (!stop || stop->nationId != nationId) return;
  hero->x = m_originX + m_spacing * StepInNation(war, place.stop) + Along(m_spacing, place.along);
  hero->y = m_originY;
  hero->visible = true;
}

void CZVInvasionInfoDlg::PlaceEvilSprite(int nationId, int stops) {
  CZVArmySpriteInstance* evil = Sprite(m_evilSlot);
  if (!evil) return;
  evil->visible = false;
  if (nationId < 0) return;
  const CZVInvasion& war = m_model->GetInvasion();
  const RoutePlace place = EvilPlace(war);
  const CZVInvasionStop* stop = war.GetStop(place.stop);
  const CZVInvasionStop* before = war.GetStop(place.stop - 1);
  const double progress = place.along;
  const double along = double(m_spacing) * StepInNation(war, place.stop) - m_spacing * progress;
  const int v = std::isfinite(along) && std::fabs(along) < 1e9 ? int(std::trunc(along)) : 0;
  const bool meet = war.ArmiesMeet(0);
  const CZVArmySpriteInstance* hero = Sprite(m_heroSlot);
  const int heroWidth = hero && hero->definition ? hero->definition->width : 0;
  const int evilWidth = evil->definition ? evil->definition->width : 0;
  if (stop && stop->nationId == nationId && v >= 0) {
    evil->x = meet ? m_originX + evilWidth / 2 + v + 5 : m_originX + v;
  } else if (before && before->nationId == nationId && v < 0) {
    // Leaving the first stop of its own nation, the army enters this one from beyond its
    // last stop.
    const int entry = m_spacing * stops - Along(m_spacing, progress);
    evil->x = meet ? m_originX - heroWidth / 2 + entry - 5 : m_originX + entry;
  } else {
    return;
  }
  evil->y = m_originY;
  evil->visible = true;
}

int CZVInvasionInfoDlg::OnClosing(bool&) {
  if (CZVArmySpriteInstance* hero = Sprite(m_heroSlot)) hero->visible = false;
  if (CZVArmySpriteInstance* evil = Sprite(m_evilSlot)) evil->visible = false;
  return 0;
}

int CZVInvasionInfoDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (!sender || sender == this || !m_model) return -1;
  const CZVColonyList& colonies = m_model->GetColonyList();
  switch (sender->GetID()) {
    case kClose:
      SetVisible(false);
      break;
    case kPreviousNation:
      if (m_previousNation != -1) FillKingdom(colonies.GetNationAt(m_previousNation));
      break;
    case kNextNation:
      if (m_nextNation != -1) FillKingdom(colonies.GetNationAt(m_nextNation));
      break;
    case kChangeForces:
      Open(!m_heroView, m_model);
      break;
    default:
      break;
  }
  return -1;
}

void CZVInvasionInfoDlg::DrawPiece(const CZVArmySprite* piece, int x, int y) const {
  if (!piece || piece->frameX.empty()) return;
  g_UILibrary.DrawImagePart(x, y, piece->frameX[0], piece->frameY[0], piece->width, piece->height, m_sprites.GetSheet(),
                            1, 0);
}

void CZVInvasionInfoDlg::DrawConnectors(int x, int stopWidth, bool bothPlain) const {
  const CZVArmySprite* c = m_connector;
  if (!c || c->frameX.empty()) return;
  const CZVArmySprite* plain = m_stopPieces[0];
  const int plainX = plain && !plain->frameX.empty() ? plain->frameX[0] : c->frameX[0];
  // The two halves fill the gap to the next stop; a closer spacing shows less of each.
  const int gap = std::max(m_spacing - stopWidth, 0);
  const int firstWidth = std::min(gap / 2, c->width), secondWidth = std::min(gap - gap / 2, c->width);
  const int first = x + stopWidth, second = first + firstWidth;
  const int sheet = m_sprites.GetSheet();
  g_UILibrary.DrawImagePart(first, m_originY, bothPlain ? plainX : c->frameX[0], c->frameY[0], firstWidth, c->height,
                            sheet, 1, 0);
  g_UILibrary.DrawImagePart(second, m_originY, plainX, c->frameY[0], secondWidth, c->height, sheet, 1, 0);
}

void CZVInvasionInfoDlg::OnDraw() {
  if (m_nation) {
    // The stops the nation has, as many as there are: a small nation ends its route
    // early, a large one draws them closer together.
    const std::vector<const CZVColony*> stops = DiagramStops(*m_nation);
    int x = m_originX - 20;
    for (size_t k = 0; k < stops.size(); ++k) {
      const CZVArmySprite* piece = m_stopPieces[PieceOfColony(stops[k]->flags)];
      const int width = piece ? piece->width : 0;
      const char* name = stops[k]->name.c_str();
      const int textWidth = g_UILibrary.GetTextWidthWithFont(name, -1, m_labelFont, 0);
      g_UILibrary.DrawTextWithFont(x + width / 2 - textWidth / 2, m_originY - 56, name, m_labelColor, m_labelFont,
                                   m_labelEdgeColor, 0);
      DrawPiece(piece, x, m_originY - 40);
      if (k + 1 < stops.size()) {
        DrawConnectors(x, width, false);
        x += m_spacing;
      } else if (m_nextNation != -1) {
        DrawConnectors(x, width, true);
      }
    }
  }
  m_sprites.DrawAll();
}
