#include "game/ui/dialogs/log_box_dlg.h"

#include <algorithm>

#include "game/model/base/event_code.h"
#include "game/model/base/model_messages.h"
#include "game/model/colonies/colony.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/colonies/nation.h"
#include "game/model/files/text_table.h"
#include "game/model/game_model.h"
#include "game/model/invasion/invasion.h"
#include "game/model/scenario/victory_conditions.h"
#include "game/ui/dialogs/text_format.h"
#include "game/ui/dialogs/window_controls.h"
#include "game/ui/toolkit/fitted_text.h"

namespace {

// Below the newest line in the one-line view.
const int kViewMargin = 8;

// An event whose text is the key's text as it stands.
struct PlainEvent {
  int code;
  const char* key;
};
const PlainEvent kPlainEvents[] = {
    {kEventWarWon, "log_finished"},
    {kEventHeroBeatsEvil, "log_hero_beats_evil"},
    {kEventEvilBeatsHero, "log_evil_beats_hero"},
    {kEventLackingFunds, "log_lacking_funds"},
};

// The event's text: the key's text as a format over the values of the signature.
std::string Format(const char* key, const char* signature, const std::string& name, int number = 0) {
  std::string text;
  FormatTableText(text, CZVLogBoxDlg::kEventTextSize, ::GetText(key).c_str(), signature, name.c_str(), number);
  return text;
}

// A line of the log: the date text, " : " and the text.
std::string DatedLine(int day, const std::string& text) { return FormatGameDate(day) + " : " + text; }

// The key of a scenario result's name; null for a value that decides nothing.
const char* OutcomeKey(int result) {
  switch (result) {
    case CZVVictoryConditions::kFailed:
      return "lose";
    case CZVVictoryConditions::kVictory:
      return "victory";
    case CZVVictoryConditions::kPerfect:
      return "perfect_victory";
    default:
      return nullptr;
  }
}

}  // namespace

std::string FormatGameDate(int day) {
  std::string text;
  FormatTableText(text, CZVLogBoxDlg::kDateTextSize, ::GetText("date").c_str(), "dd", day / 7 + 1, day % 7 + 1);
  return text;
}

CZVLogBoxDlg::~CZVLogBoxDlg() = default;

int CZVLogBoxDlg::Setup(CZVGameModel* model) {
  m_model = model;
  m_layoutTitle = GetTitle().GetFullText();
  m_savedX = GetX();
  m_savedY = GetY();
  m_savedWidth = GetWidth();
  // The layout holds the eight-line view whole (a window's children lie inside it); the
  // one-line view ends as far below the newest line as that line lies below the title.
  m_longHeight = GetHeight();
  const CUI_Control* latest = GetChildByID(kLatestText);
  m_shortHeight =
      latest ? std::min(m_longHeight, latest->GetY() - GetY() + latest->GetHeight() + kViewMargin) : m_longHeight;
  SetChildText(*this, kRecentText, "");
  return ShowLatestLine();
}

std::string CZVLogBoxDlg::ColonyName(int colonyId) const {
  const CZVColony* colony = m_model ? m_model->GetColonyList().FindById(colonyId) : nullptr;
  return colony ? colony->name : "";
}

std::string CZVLogBoxDlg::NationName(int nationIndex) const {
  const CZVNation* nation = m_model ? m_model->GetColonyList().GetNationAt(nationIndex) : nullptr;
  return nation ? nation->GetName() : "";
}

std::string CZVLogBoxDlg::FormatEvent(int code, int first, int second) const {
  for (const PlainEvent& event : kPlainEvents)
    if (event.code == code) return ::GetText(event.key);
  switch (code) {
    case kEventWarLost:
      return ::GetText(first == -1 ? "log_bankrupt" : "log_gameover");
    case kEventColonyHeldByHero:
      return Format("log_colonyheld_byhero", "s", ColonyName(first));
    case kEventNationHeldByHero:
      return Format("log_nationheld_byhero", "s", NationName(first));
    case kEventColonyHeldByEvil:
      if (second != 0) return Format("log_colonyheld_byevil", "sd", ColonyName(first), second);
      return Format("log_colonyheld_byevil_novictim", "s", ColonyName(first));
    case kEventNationHeldByEvil:
      return Format("log_nationheld_byevil", "s", NationName(first));
    case kEventHeroReachedColony:
      return Format("log_hero_reached_colony", "sd", ColonyName(first), second);
    case kEventEvilReachedColony:
      return Format("log_evil_reached_colony", "sd", ColonyName(first), second);
    default:
      return "";
  }
}

int CZVLogBoxDlg::AddEvent(int day, int code, int first, int second) {
  const std::string text = FormatEvent(code, first, second);
  if (text.empty()) return -1;
  m_lines.push_back(DatedLine(day, text));
  const std::string clock = WarClockText(code);
  if (!clock.empty()) m_lines.push_back(DatedLine(day, clock));
  return Redraw();
}

int CZVLogBoxDlg::AddLoadedLine(int day, const std::string& fileName) {
  const auto compose = [&](const std::string& name) { return DatedLine(day, Format("log_game_loaded", "s", name)); };
  const CUI_Control* latest = GetChildByID(kLatestText);
  m_lines.push_back(latest ? FitPartToLine(compose, fileName, latest->GetClientWidth(), latest->GetFont())
                           : compose(fileName));
  return Redraw();
}

int CZVLogBoxDlg::AddScenarioResult(int day, int result) {
  const char* outcomeKey = OutcomeKey(result);
  if (!outcomeKey) return -1;
  const std::string line = DatedLine(day, Format("log_scenario_decided", "s", ::GetText(outcomeKey)));
  m_lines.push_back(line);
  // The program's log keeps the line beside the results file's record.
  ReportModelMessage("%s", line.c_str());
  ShowTitle();
  return Redraw();
}

int CZVLogBoxDlg::ShowTitle() {
  // Play goes on after the outcome, and later lines push it out of view: the title keeps
  // it in sight. The lines are not saved, but the outcome is, so the title comes from the
  // model rather than from the line.
  const char* outcomeKey = m_model ? OutcomeKey(m_model->GetVictoryConditions().GetResult()) : nullptr;
  if (!outcomeKey) {
    if (!m_layoutTitle.empty()) SetText(m_layoutTitle.c_str(), -1, -1);
    return 0;
  }
  std::string title;
  FormatTableText(title, kEventTextSize, ::GetText("logbox_title_decided").c_str(), "ss", m_layoutTitle.c_str(),
                  ::GetText(outcomeKey).c_str());
  SetText(title.c_str(), -1, -1);
  return 0;
}

std::string CZVLogBoxDlg::WarClockText(int code) const {
  if (!m_model || !m_model->GetVictoryConditions().IsUndecided()) return "";
  const CZVInvasion& war = m_model->GetInvasion();
  if (war.IsFinished()) return "";
  const char* key = nullptr;
  int left = 0;
  if (code == kEventHeroReachedColony) {
    key = "log_war_clock_hero";
    left = war.GetStopCount() - 1 - war.GetHeroStop();
  } else if (code == kEventEvilReachedColony) {
    key = "log_war_clock_evil";
    left = war.GetEvilStop();
  }
  if (!key || left < 1 || left > kWarClockStops) return "";
  std::string text;
  FormatTableText(text, kEventTextSize, ::GetText(key).c_str(), "d", left);
  return text;
}

int CZVLogBoxDlg::Redraw() {
  if (m_lines.empty()) {
    SetChildText(*this, kLatestText, "");
    SetChildText(*this, kRecentText, "");
    return 0;
  }
  SetChildText(*this, kLatestText, m_lines.back());
  // Always eight line breaks: the newest line at the bottom, empty lines above while
  // there are fewer than eight.
  std::string recent;
  const int count = int(m_lines.size());
  for (int i = count - kVisibleLines; i < count; ++i) {
    if (i >= 0) recent += m_lines[size_t(i)];
    recent += "\n";
  }
  SetChildText(*this, kRecentText, recent);
  return 0;
}

int CZVLogBoxDlg::Clear() {
  m_lines.clear();
  ShowTitle();
  return Redraw();
}

void CZVLogBoxDlg::SetView(bool recent) {
  m_recentView = recent;
  SetRect(m_savedX, m_savedY, m_savedWidth, recent ? m_longHeight : m_shortHeight);
  ShowChild(*this, kShowRecentButton, !recent);
  ShowChild(*this, kLatestText, !recent);
  ShowChild(*this, kShowLatestButton, recent);
  ShowChild(*this, kRecentText, recent);
  ShowChild(*this, kHiddenControl, false);
}

int CZVLogBoxDlg::ShowRecentLines() {
  SetView(true);
  return 0;
}

int CZVLogBoxDlg::ShowLatestLine() {
  SetView(false);
  return 0;
}

int CZVLogBoxDlg::OnCommandHook(CUI_Control* sender, int, int, int, bool) {
  if (!sender) return 0;
  if (sender->GetID() == kShowRecentButton) ShowRecentLines();
  if (sender->GetID() == kShowLatestButton) ShowLatestLine();
  return 0;
}
