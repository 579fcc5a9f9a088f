// zvbalance: plays every scenario with every kind of player (passive, the planned kinds of
// sim_bot.h and random bots), prints a table of outcomes and days, and checks it against
// the table the design note states:
//   - each cell of the expected table ("win" or "lose"; the random column for every seed)
//     is what that player came to on that map;
//   - every game is decided by the end of its scenario's limit week;
//   - across the set, the evil army takes colonies from a passive player somewhere (it
//     marches without the player's help), and the scripted player's hero carries weapons
//     from an armoury somewhere;
//   - in every game whose war ends, the model credits the firm with the hero's arms at the
//     end (what the game-over window tells) exactly when the hero carried gear on some day.
//
//   zvbalance --data <data folder> [--expect <design-note.md>] [--random <seeds>] <map.zvm>...
//
// The expected table is the first Markdown table of the note whose head row starts with
// "map": one column a player kind, one row a map file. Without --expect only the table and
// the general checks are given. The exit code is 0 when every check passes.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/event_code.h"
#include "game/model/base/string_utils.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "tools/zvsim/sim_bot.h"

namespace {

// What one game came to.
struct Outcome {
  int result = 0;         // -1 failure, 1 victory, 2 perfect victory, 0 never decided
  int decidedDay = -1;    // the day of the decision
  int warDay = -1;        // the day the war ended
  int war = 0;            // 1 the hero won, 2 the evil army won
  int gear = 0;           // the largest attack bonus the hero carried
  bool armed = false;     // the hero carried an attack or defence bonus on some day
  int supplied = -1;      // whether the model credits the firm with the hero's arms on the
                          // day the war ended (1 or 0); -1 while it goes on
  int evilTook = 0;       // hero-side colonies the evil army took
  bool bankrupt = false;  // the firm went bankrupt
  int64_t cash = 0;       // cash at the end
};

class RecordingHost : public CZVSessionHost {
 public:
  explicit RecordingHost(Outcome* out, const int* day) : m_out(out), m_day(day) {}
  void LogEvent(int code, int first, int) override {
    if (code == kEventColonyHeldByEvil) ++m_out->evilTook;
    // The war's end (a bankruptcy reports its lost war with -1).
    if ((code == kEventWarWon || code == kEventWarLost) && first == 0 && m_out->warDay < 0) {
      m_out->war = code == kEventWarWon ? 1 : 2;
      m_out->warDay = *m_day;
    }
  }
  void ShowScenarioResult(int result) override {
    if (m_out->decidedDay >= 0) return;
    m_out->result = result;
    m_out->decidedDay = *m_day;
  }
  void OpenGameOver(bool, bool bankrupt) override {
    if (bankrupt) m_out->bankrupt = true;
  }

 private:
  Outcome* m_out;
  const int* m_day;
};

Outcome Play(const std::string& map, const std::string& player, uint64_t seed) {
  Outcome out;
  int day = 0;
  RecordingHost host(&out, &day);
  CZVGameSession session;
  session.GetSettings().Load();
  session.Attach(&host);
  if (session.NewGame(map.c_str(), "balance", "bot") != 0) {
    std::fprintf(stderr, "zvbalance: cannot start a game from %s\n", map.c_str());
    std::exit(1);
  }
  std::unique_ptr<SimBot> bot = MakeSimBot(player, seed);
  CZVGameModel& model = session.GetModel();
  // One week past the limit: a game still open then was never going to be decided.
  const int lastDay = LastDayOfWeek(model.GetVictoryConditions().GetLimitWeek() + 1);
  while (model.GetDay() <= lastDay && !model.IsGameOver()) {
    day = model.GetDay();
    if (bot) bot->Act(model, nullptr);
    session.StepDay();
    const CZVForce& hero = model.GetInvasion().GetHero();
    if (hero.attackBonus > out.gear) out.gear = hero.attackBonus;
    out.armed = out.armed || hero.attackBonus > 0 || hero.defenceBonus > 0;
    if (out.warDay == day && out.supplied < 0) out.supplied = model.HasSuppliedTheHero() ? 1 : 0;
    if (out.decidedDay >= 0 && out.warDay >= 0) break;
  }
  out.cash = model.GetCash();
  return out;
}

std::string Describe(const Outcome& o) {
  char text[96];
  const char* result = o.result == 2 ? "perfect" : o.result == 1 ? "victory" : o.result == -1 ? "failure" : "open";
  if (o.decidedDay >= 0)
    std::snprintf(text, sizeof text, "%s w%d", result, WeekOfDay(o.decidedDay));
  else
    std::snprintf(text, sizeof text, "%s", result);
  return text;
}

std::string War(const Outcome& o) {
  if (o.war == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%s w%d", o.war == 1 ? "hero" : "evil", WeekOfDay(o.warDay));
  return text;
}

bool IsWin(const Outcome& o) { return o.result == 1 || o.result == 2; }

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t`"), b = text.find_last_not_of(" \t`\r");
  return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
  if (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

// Expected outcome by map file name and player kind: true for a win.
using Expectations = std::map<std::string, std::map<std::string, bool>>;

// Reads the first table whose head row starts with "map". false with the reason when
// there is none or a cell is neither "win" nor "lose".
bool ReadExpectations(const std::string& path, Expectations* out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string line;
  std::vector<std::string> players;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '|') {
      if (!players.empty()) break;  // the table has ended
      continue;
    }
    const std::vector<std::string> cells = Cells(line);
    if (players.empty()) {
      if (cells.empty() || cells[0] != "map") continue;
      players.assign(cells.begin() + 1, cells.end());
      continue;
    }
    if (cells.empty() || cells[0].find_first_not_of("-: ") == std::string::npos) continue;  // the rule row
    if (cells.size() != players.size() + 1) {
      *error = "the row of " + cells[0] + " has " + std::to_string(cells.size() - 1) + " outcomes for " +
               std::to_string(players.size()) + " players";
      return false;
    }
    for (size_t k = 0; k < players.size(); ++k) {
      if (cells[k + 1] != "win" && cells[k + 1] != "lose") {
        *error = cells[0] + ", " + players[k] + ": \"" + cells[k + 1] + "\" is neither win nor lose";
        return false;
      }
      (*out)[cells[0]][players[k]] = cells[k + 1] == "win";
    }
  }
  if (out->empty()) {
    *error = "no table headed \"map\" in " + path;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, expectPath;
  int randomSeeds = 6;
  std::vector<std::string> maps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data" && i + 1 < argc)
      data = argv[++i];
    else if (a == "--expect" && i + 1 < argc)
      expectPath = argv[++i];
    else if (a == "--random" && i + 1 < argc)
      randomSeeds = std::atoi(argv[++i]);
    else
      maps.push_back(a);
  }
  if (data.empty() || maps.empty() || randomSeeds < 1) {
    std::fprintf(stderr,
                 "usage: zvbalance --data <folder> [--expect <design-note.md>] [--random <seeds>] <map.zvm>...\n");
    return 2;
  }
  if (data.back() != '/' && data.back() != '\\') data += '/';
  SetProgramFolderOverride(data);

  Expectations expected;
  if (!expectPath.empty()) {
    std::string error;
    if (!ReadExpectations(expectPath, &expected, &error)) {
      std::fprintf(stderr, "zvbalance: %s\n", error.c_str());
      return 2;
    }
  }

  std::vector<std::string> players = {"passive"};
  for (const SimPlayerKind& k : PlayerKinds()) players.push_back(k.name);

  int failures = 0;
  bool evilMarchedAlone = false, heroArmed = false;
  std::printf("%-14s %-6s %-14s %-14s %-9s %5s %4s %9s\n", "map", "limit", "player", "result", "war", "gear", "lost",
              "cash");
  for (const std::string& map : maps) {
    const std::string name = map.substr(map.find_last_of("/\\") + 1);
    std::vector<std::string> problems;
    int limitWeek = 0;
    {
      CZVGameSession probe;
      probe.GetSettings().Load();
      if (probe.NewGame(map.c_str(), "balance", "bot") != 0) {
        std::printf("%s: cannot start a game\n", name.c_str());
        ++failures;
        continue;
      }
      limitWeek = probe.GetModel().GetVictoryConditions().GetLimitWeek();
    }
    const auto expectation = expected.find(name);
    if (!expected.empty() && expectation == expected.end()) problems.push_back("the design note has no row for it");
    auto check = [&](const std::string& player, const std::string& column, const Outcome& o) {
      std::printf("%-14s %-6d %-14s %-14s %-9s %5d %4d %9" PRId64 "\n", name.c_str(), limitWeek, player.c_str(),
                  Describe(o).c_str(), War(o).c_str(), o.gear, o.evilTook, o.cash);
      if (o.decidedDay < 0 || WeekOfDay(o.decidedDay) > limitWeek)
        problems.push_back(player + " was not decided by week " + std::to_string(limitWeek));
      // The end of the war credits the firm with the hero's arms exactly when he carried
      // some on some day of the game.
      if (o.supplied >= 0 && o.armed != (o.supplied == 1))
        problems.push_back(player + ": the end of the war says the firm " + (o.supplied ? "armed" : "did not arm") +
                           " the hero, who " + (o.armed ? "carried" : "never carried") + " its arms");
      if (expectation == expected.end()) return;
      const auto cell = expectation->second.find(column);
      if (cell == expectation->second.end())
        problems.push_back("the design note has no column for " + column);
      else if (cell->second != IsWin(o))
        problems.push_back(player + (cell->second ? " should win" : " should lose") + " but came to " + Describe(o));
    };
    for (const std::string& player : players) {
      const Outcome o = Play(map, player == "passive" ? "none" : player, 0);
      check(player, player, o);
      if (player == "passive") evilMarchedAlone = evilMarchedAlone || o.evilTook > 0;
      if (player == "scripted") heroArmed = heroArmed || o.gear > 0;
    }
    for (int s = 0; s < randomSeeds; ++s) {
      // Seed 11 first: the game in which a scenario once stayed open after the war.
      const uint64_t seed = s == 0 ? 11 : uint64_t(100 + s);
      check("random " + std::to_string(seed), "random", Play(map, "random", seed));
    }
    for (const std::string& p : problems) std::printf("  %s: %s\n", name.c_str(), p.c_str());
    failures += int(problems.size());
  }
  for (const auto& row : expected) {
    bool played = false;
    for (const std::string& map : maps) played = played || map.substr(map.find_last_of("/\\") + 1) == row.first;
    if (!played) {
      std::printf("  the design note's row %s names no map that was played\n", row.first.c_str());
      ++failures;
    }
  }
  if (!evilMarchedAlone) {
    std::printf("  no scenario lets the evil army march without the player's help\n");
    ++failures;
  }
  if (!heroArmed) {
    std::printf("  in no scenario does the scripted player's hero carry weapons from an armoury\n");
    ++failures;
  }
  std::printf("%d scenario check(s) failed\n", failures);
  return failures ? 1 : 0;
}
