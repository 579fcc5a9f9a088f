// The headless simulation: plays a game from a map (or a saved game) for a number of days
// with a scripted or random bot, prints each day's events, checks the books and stocks
// every day, and saves. A test and benchmark tool.
//
//   zvsim --data <data folder> (--map <map.zvm> | --load <save.zvs>) [--days <n>]
//         [--bot <player>|random|none] [--seed <n>] [--save <file>] [--save-at <day> <file>]
//         [--check] [--roundtrip <every n days>] [--date <yyyymmdd>] [--actions] [--quiet]
//         [--results <result.zvr>]
//
// Saves carry the date given by --date (default 20260101), so that the same game gives
// the same bytes on every machine and day. The exit code is 0 when every check passed.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/model/base/atomic_file.h"
#include "game/model/base/string_utils.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/model/save_file.h"
#include "tools/zvsim/sim_bot.h"
#include "tools/zvsim/sim_checks.h"

namespace {

struct Options {
  std::string data, map, load, save, saveAtFile, results, bot = "scripted";
  int days = 0;
  int saveAtDay = -1;
  int roundtrip = 0;
  int date = 20260101;
  uint64_t seed = 1;
  bool check = false;
  bool actions = false;
  bool quiet = false;
};

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

int Usage() {
  std::fprintf(stderr,
               "usage: zvsim --data <folder> (--map <file> | --load <file>) [--days n] [--bot <player>|random|none]\n"
               "             [--seed n] [--save file] [--save-at day file] [--check] [--roundtrip n]\n"
               "             [--date yyyymmdd] [--actions] [--quiet] [--results file]\n");
  return 2;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--check")
      o.check = true;
    else if (a == "--actions")
      o.actions = true;
    else if (a == "--quiet")
      o.quiet = true;
    else if (!(v = value()))
      return false;
    else if (a == "--data")
      o.data = v;
    else if (a == "--map")
      o.map = v;
    else if (a == "--load")
      o.load = v;
    else if (a == "--save")
      o.save = v;
    else if (a == "--results")
      o.results = v;
    else if (a == "--bot")
      o.bot = v;
    else if (a == "--days")
      o.days = std::atoi(v);
    else if (a == "--seed")
      o.seed = std::strtoull(v, nullptr, 10);
    else if (a == "--roundtrip")
      o.roundtrip = std::atoi(v);
    else if (a == "--date")
      o.date = std::atoi(v);
    else if (a == "--save-at") {
      o.saveAtDay = std::atoi(v);
      const char* f = value();
      if (!f) return false;
      o.saveAtFile = f;
    } else
      return false;
  }
  return !o.data.empty() && (o.map.empty() != o.load.empty());
}

// Prints every event the session hands on.
class PrintingHost : public CZVSessionHost {
 public:
  explicit PrintingHost(bool quiet) : m_quiet(quiet) {}
  void LogEvent(int code, int first, int second) override { m_line += Format(code, first, second); }
  void ShowScenarioResult(int result) override { m_line += " result(" + std::to_string(result) + ")"; }
  void OpenGameOver(bool heroWon, bool bankrupt) override {
    m_line += heroWon ? " gameover(hero)" : bankrupt ? " gameover(bankrupt)" : " gameover(evil)";
  }
  void Flush(int day) {
    if (!m_quiet) std::printf("day %d:%s\n", day, m_line.c_str());
    m_line.clear();
  }

 private:
  static std::string Format(int code, int first, int second) {
    char text[64];
    std::snprintf(text, sizeof text, " %d(%d,%d)", code, first, second);
    return text;
  }
  std::string m_line;
  bool m_quiet;
};

int Save(const std::string& path, const CZVGameModel& model, int date) {
  std::vector<uint8_t> image;
  if (BuildSaveImage(model, date, &image) != 0 || WriteFileAtomically(path, image.data(), image.size()) != 0) {
    std::fprintf(stderr, "zvsim: cannot save %s\n", path.c_str());
    return -1;
  }
  std::printf("saved %s day %d hash %016" PRIx64 "\n", path.c_str(), model.GetDay(), Fnv1a(image));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return Usage();

  std::string folder = o.data;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  SetProgramFolderOverride(folder);

  PrintingHost host(o.quiet);
  CZVGameSession session;
  session.GetSettings().Load();
  session.Attach(&host);
  // Results are added to the file as the game adds them to "result.zvr".
  if (!o.results.empty()) session.GetResults().Load(o.results);

  if (!o.map.empty() && session.NewGame(o.map.c_str(), "zvsim", "bot") != 0) {
    std::fprintf(stderr, "zvsim: cannot start a game from %s\n", o.map.c_str());
    return 1;
  }
  if (!o.load.empty() && session.Load(o.load.c_str()) != 0) {
    std::fprintf(stderr, "zvsim: cannot load %s\n", o.load.c_str());
    return 1;
  }

  std::unique_ptr<SimBot> bot = MakeSimBot(o.bot, o.seed);
  if (!bot && o.bot != "none") {
    std::fprintf(stderr, "zvsim: no player called %s\n", o.bot.c_str());
    return 2;
  }

  int failures = 0;
  std::vector<std::string> actions;
  for (int n = 0; n < o.days; ++n) {
    CZVGameModel& model = session.GetModel();
    const int day = model.GetDay();
    if (o.saveAtDay == day && Save(o.saveAtFile, model, o.date) != 0) ++failures;
    actions.clear();
    if (bot && !model.IsGameOver()) bot->Act(model, o.actions ? &actions : nullptr);
    for (const std::string& a : actions) std::printf("  %s\n", a.c_str());
    session.StepDay();
    host.Flush(day);
    if (o.check) {
      for (const std::string& problem : {CheckBooks(session.GetModel()), CheckStocks(session.GetModel())}) {
        if (problem.empty()) continue;
        std::printf("check failed on day %d: %s\n", day, problem.c_str());
        ++failures;
      }
    }
    if (o.roundtrip > 0 && (n + 1) % o.roundtrip == 0) {
      // The game saved, loaded in place of the running one and saved again must give the
      // same bytes; play goes on with the loaded game.
      std::vector<uint8_t> first, second;
      if (BuildSaveImage(session.GetModel(), o.date, &first) != 0 ||
          session.LoadImage(first.data(), first.size()) != 0 ||
          BuildSaveImage(session.GetModel(), o.date, &second) != 0 || first != second) {
        std::printf("round trip failed on day %d\n", day);
        ++failures;
      }
    }
  }
  const CZVGameModel& model = session.GetModel();
  if (o.saveAtDay == model.GetDay() && Save(o.saveAtFile, model, o.date) != 0) ++failures;
  std::printf("end day %d cash %" PRId64 " casualties %d over %d undecided %d\n", model.GetDay(), model.GetCash(),
              model.GetCasualties(), model.IsGameOver() ? 1 : 0, model.GetVictoryConditions().IsUndecided() ? 1 : 0);
  if (!o.save.empty() && Save(o.save, model, o.date) != 0) ++failures;
  if (failures) std::printf("%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
