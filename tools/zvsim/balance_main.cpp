// zvbalance: plays every scenario with a passive player, the scripted bot and a few
// random bots, prints a table of outcomes and days, and checks the balance:
//   - a passive player does not win;
//   - the scripted bot wins;
//   - random bots win rarely (at most one game in four);
//   - every game is decided by the end of its scenario's limit week;
//   - across the set, the evil army takes colonies from a passive player somewhere (it
//     marches without the player's help), and the scripted bot's hero carries weapons
//     from an armoury somewhere.
//
//   zvbalance --data <data folder> [--random <seeds>] <map.zvm>...
//
// The exit code is 0 when every scenario passes.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

Outcome Play(const std::string& map, const std::string& bot, uint64_t seed) {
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
  std::unique_ptr<SimBot> player;
  if (bot == "scripted")
    player = std::make_unique<ScriptedBot>();
  else if (bot == "random")
    player = std::make_unique<RandomBot>(seed);
  CZVGameModel& model = session.GetModel();
  // One week past the limit: a game still open then was never going to be decided.
  const int lastDay = LastDayOfWeek(model.GetVictoryConditions().GetLimitWeek() + 1);
  while (model.GetDay() <= lastDay && !model.IsGameOver()) {
    day = model.GetDay();
    if (player) player->Act(model, nullptr);
    session.StepDay();
    const int bonus = model.GetInvasion().GetHero().attackBonus;
    if (bonus > out.gear) out.gear = bonus;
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

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  int randomSeeds = 6;
  std::vector<std::string> maps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data" && i + 1 < argc)
      data = argv[++i];
    else if (a == "--random" && i + 1 < argc)
      randomSeeds = std::atoi(argv[++i]);
    else
      maps.push_back(a);
  }
  if (data.empty() || maps.empty() || randomSeeds < 1) {
    std::fprintf(stderr, "usage: zvbalance --data <folder> [--random <seeds>] <map.zvm>...\n");
    return 2;
  }
  if (data.back() != '/' && data.back() != '\\') data += '/';
  SetProgramFolderOverride(data);

  int failures = 0;
  bool evilMarchedAlone = false, heroArmed = false;
  std::printf("%-14s %-6s %-18s %-18s %-9s %5s %4s %9s\n", "map", "limit", "player", "result", "war", "gear", "lost",
              "cash");
  for (const std::string& map : maps) {
    const std::string name = map.substr(map.find_last_of("/\\") + 1);
    std::vector<std::string> problems;
    int limitWeek = 0;
    auto row = [&](const std::string& who, const Outcome& o) {
      std::printf("%-14s %-6d %-18s %-18s %-9s %5d %4d %9" PRId64 "\n", name.c_str(), limitWeek, who.c_str(),
                  Describe(o).c_str(), War(o).c_str(), o.gear, o.evilTook, o.cash);
      if (o.decidedDay < 0 || WeekOfDay(o.decidedDay) > limitWeek)
        problems.push_back(who + " was not decided by week " + std::to_string(limitWeek));
    };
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
    const Outcome passive = Play(map, "none", 0);
    row("passive", passive);
    if (IsWin(passive)) problems.push_back("a passive player wins");
    evilMarchedAlone = evilMarchedAlone || passive.evilTook > 0;
    const Outcome scripted = Play(map, "scripted", 0);
    row("scripted", scripted);
    if (!IsWin(scripted)) problems.push_back("the scripted bot does not win");
    heroArmed = heroArmed || scripted.gear > 0;
    int randomWins = 0;
    for (int s = 0; s < randomSeeds; ++s) {
      // Seed 11 first: the game in which a scenario once stayed open after the war.
      const uint64_t seed = s == 0 ? 11 : uint64_t(100 + s);
      const Outcome random = Play(map, "random", seed);
      row("random " + std::to_string(seed), random);
      if (IsWin(random)) ++randomWins;
    }
    if (randomWins * 4 > randomSeeds)
      problems.push_back(std::to_string(randomWins) + " of " + std::to_string(randomSeeds) + " random bots win");
    for (const std::string& p : problems) std::printf("  %s: %s\n", name.c_str(), p.c_str());
    failures += int(problems.size());
  }
  if (!evilMarchedAlone) {
    std::printf("  no scenario lets the evil army march without the player's help\n");
    ++failures;
  }
  if (!heroArmed) {
    std::printf("  in no scenario does the scripted bot's hero carry weapons from an armoury\n");
    ++failures;
  }
  std::printf("%d scenario check(s) failed\n", failures);
  return failures ? 1 : 0;
}
