#include "tools/mapgen/scenario_description.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/model/files/ini_file.h"
#include "game/model/files/map_file.h"
#include "tools/mapgen/map_generator.h"

namespace {

// UTF-8 to the game's code page; false for text the code page cannot hold.
bool ToGameText(const std::string& utf8, std::string* out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == iconv_t(-1)) return false;
  std::vector<char> buffer(utf8.size() * 2 + 16);
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = buffer.data();
  size_t toLeft = buffer.size();
  const size_t r = iconv(cd, &in, &inLeft, &to, &toLeft);
  iconv_close(cd);
  if (r == size_t(-1) || inLeft != 0) return false;
  out->assign(buffer.data(), size_t(to - buffer.data()));
  return true;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool ParseInt(const std::string& text, int low, int high, int* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *out = int(v);
  return true;
}

// Comma-separated numbers; the items must all read.
bool ParseInts(const std::string& text, std::vector<int>* out) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
    item = a == std::string::npos ? "" : item.substr(a, b - a + 1);
    int v = 0;
    if (!ParseInt(item, INT_MIN, INT_MAX, &v)) return false;
    out->push_back(v);
  }
  return true;
}

class Reader {
 public:
  Reader(const CZVIniFile& ini, std::string* error) : m_ini(ini), m_error(error) {}

  bool Int(const char* section, const char* key, int low, int high, int* out) {
    std::string v;
    if (m_ini.GetValue(section, key, v) != 0) return true;
    if (ParseInt(v, low, high, out)) return true;
    return Fail(section, key, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }

  bool Flag(const char* section, const char* key, bool* out) {
    int v = *out ? 1 : 0;
    if (!Int(section, key, 0, 1, &v)) return false;
    *out = v != 0;
    return true;
  }

  // "N" or "LOW-HIGH".
  bool Range(const char* section, const char* key, int high, MapGenRange* out) {
    std::string v;
    if (m_ini.GetValue(section, key, v) != 0) return true;
    const size_t dash = v.find('-');
    MapGenRange r;
    const bool ok = dash == std::string::npos ? ParseInt(v, 0, high, &r.low) && ParseInt(v, 0, high, &r.high)
                                              : ParseInt(v.substr(0, dash), 0, high, &r.low) &&
                                                    ParseInt(v.substr(dash + 1), 0, high, &r.high);
    if (!ok || r.low > r.high)
      return Fail(section, key, "must be N or LOW-HIGH with 0 <= LOW <= HIGH <= " + std::to_string(high));
    *out = r;
    return true;
  }

  bool Size(const char* key, int* width, int* height) {
    std::string v;
    if (m_ini.GetValue("map", key, v) != 0) return true;
    const size_t x = v.find('x');
    if (x == std::string::npos || !ParseInt(v.substr(0, x), 1, 10000, width) ||
        !ParseInt(v.substr(x + 1), 1, 10000, height))
      return Fail("map", key, "must be WIDTHxHEIGHT");
    return true;
  }

  // "none" or edge names joined by commas: north, east, south, west.
  bool Edges(const char* section, const char* key, int* out) {
    std::string v;
    if (m_ini.GetValue(section, key, v) != 0) return true;
    int edges = 0;
    std::stringstream in(v);
    std::string item;
    while (std::getline(in, item, ',')) {
      size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
      item = a == std::string::npos ? "" : item.substr(a, b - a + 1);
      if (item == "north")
        edges |= kEdgeNorth;
      else if (item == "east")
        edges |= kEdgeEast;
      else if (item == "south")
        edges |= kEdgeSouth;
      else if (item == "west")
        edges |= kEdgeWest;
      else if (item != "none")
        return Fail(section, key, "must be none or edges out of north, east, south, west");
    }
    *out = edges;
    return true;
  }

  bool Text(const char* key, std::string* out) {
    std::string v;
    if (m_ini.GetValue("text", key, v) != 0) return true;
    std::string converted;
    if (!ToGameText(Unescape(v), &converted)) return Fail("text", key, "is not UTF-8 text of the game's code page");
    if (converted.size() >= size_t(CZVMapFile::kTextSize)) return Fail("text", key, "is longer than 1023 bytes");
    *out = converted;
    return true;
  }

  bool Goals(std::vector<MapGenGoal>* out) {
    if (m_ini.FindSection(Encoded("goals")) < 0) return true;
    std::vector<MapGenGoal> goals;
    for (int slot = 1; slot <= CZVMapFile::kConditionSlots; ++slot) {
      const std::string key = "goal" + std::to_string(slot);
      std::string v;
      if (m_ini.GetValue("goals", key, v) != 0) continue;
      std::string numbers = v;
      bool perfect = false;
      const size_t word = v.find("perfect");
      if (word != std::string::npos) {
        perfect = true;
        numbers = v.substr(0, word);
        while (!numbers.empty() && (numbers.back() == ',' || numbers.back() == ' ')) numbers.pop_back();
        if (v.substr(word) != "perfect") return Fail("goals", key.c_str(), "may end with \"perfect\" only");
      }
      std::vector<int> n;
      if (!ParseInts(numbers, &n) || n.size() < 2 || n.size() > 3 || n[0] <= 0)
        return Fail("goals", key.c_str(), "must be id,value[,extra][,perfect] with an id above 0");
      goals.push_back({n[0], n[1], n.size() > 2 ? n[2] : 0, perfect});
    }
    *out = goals;
    return true;
  }

 private:
  std::string Encoded(const char* name) const {
    std::string out;
    m_ini.EncodeName(name, out);
    return out;
  }
  bool Fail(const char* section, const char* key, const std::string& why) {
    *m_error = std::string("[") + section + "] " + key + " " + why;
    return false;
  }

  const CZVIniFile& m_ini;
  std::string* m_error;
};

}  // namespace

int ParseScenarioDescription(const std::string& text, MapGenOptions* o, std::string* error) {
  CZVIniFile ini;
  // A description is UTF-8, which the game's files never are: its texts are converted
  // one by one.
  ini.SetUtf8Text(true);
  ini.LoadFromMemory(text.data(), text.size());
  if (ini.GetSectionCount() == 0) {
    *error = "no [map], [land], [goals] or [text] section";
    return -1;
  }
  Reader r(ini, error);
  int seed = int(o->seed & 0x7FFFFFFF);
  const bool ok =
      r.Int("map", "position", INT_MIN, INT_MAX, &o->listPosition) && r.Int("map", "seed", 0, INT_MAX, &seed) &&
      r.Size("size", &o->width, &o->height) && r.Size("start_view", &o->startViewColumns, &o->startViewRows) &&
      r.Int("map", "nations", 1, 16, &o->nations) && r.Range("map", "towns", 8, &o->towns) &&
      r.Int("map", "towers", 1, 4, &o->towers) && r.Flag("map", "forts", &o->forts) &&
      r.Range("map", "capital_population", 100000, &o->capitalPopulation) &&
      r.Range("map", "town_population", 100000, &o->townPopulation) &&
      r.Range("map", "fort_population", 100000, &o->fortPopulation) &&
      r.Int("map", "castle_population", 0, 100000, &o->castlePopulation) &&
      r.Int("map", "tower_population", 0, 100000, &o->towerPopulation) && r.Flag("map", "released", &o->evilReleased) &&
      r.Int("map", "level_step", 100, 1000, &o->levelStep) && r.Edges("land", "coasts", &o->coasts) &&
      r.Int("land", "rivers", 0, 50, &o->rivers) && r.Int("land", "forests", 0, 100, &o->forests) &&
      r.Int("land", "highlands", 0, 100, &o->highlands) && r.Int("land", "dryness", 0, 100, &o->dryness) &&
      r.Int("land", "veins_near_towns", 0, 8, &o->veinsNearTowns) &&
      r.Int("land", "canal_length", 0, 1000, &o->canalLength) && r.Int("map", "limit_week", 1, 10000, &o->limitWeek) &&
      r.Int("map", "target_week", 1, 10000, &o->targetWeek) && r.Goals(&o->goals) && r.Text("title", &o->title) &&
      r.Text("description", &o->description) && r.Text("briefing", &o->briefing) &&
      r.Text("victory", &o->victoryText) && r.Text("perfect", &o->perfectText) && r.Text("failure", &o->failureText);
  if (!ok) return -1;
  o->seed = uint32_t(seed);
  if (o->title.size() >= 128) {
    *error = "[text] title is longer than 127 bytes";
    return -1;
  }
  return 0;
}

int ReadScenarioDescription(const std::string& path, MapGenOptions* options, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return -1;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (ParseScenarioDescription(text.str(), options, error) != 0) {
    *error = path + ": " + *error;
    return -1;
  }
  return 0;
}
