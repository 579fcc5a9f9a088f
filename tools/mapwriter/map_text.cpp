#include "tools/mapwriter/map_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "game/model/files/map_file.h"

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A backslash inside a double-byte character is not an escape.
std::string Escape(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (IsLeadByte(*p) && p[1]) {
      out += char(p[0]);
      out += char(p[1]);
      ++p;
    } else if (*p == '\\') {
      out += "\\\\";
    } else if (*p == '\n') {
      out += "\\n";
    } else if (*p == '\r') {
      out += "\\r";
    } else {
      out += char(*p);
    }
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(c) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
    } else if (c == '\\' && i + 1 < text.size()) {
      const char e = text[++i];
      out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    } else {
      out += char(c);
    }
  }
  return out;
}

// The uninterpreted bytes of a record that are not zero, as "<prefix> <offset> <hex>"
// lines, one per run.
void DescribeExtraBytes(std::ostringstream& out, const char* prefix, const uint8_t* bytes, int size,
                        const std::vector<std::pair<int, int>>& fields) {
  auto interpreted = [&](int i) {
    for (auto [from, to] : fields)
      if (i >= from && i < to) return true;
    return false;
  };
  for (int i = 0; i < size;) {
    if (interpreted(i) || bytes[i] == 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < size && !interpreted(j) && bytes[j] != 0) ++j;
    out << prefix << ' ' << i << ' ';
    char hex[3];
    for (int k = i; k < j; ++k) {
      std::snprintf(hex, sizeof hex, "%02x", bytes[k]);
      out << hex;
    }
    out << '\n';
    i = j;
  }
}

bool PutHexBytes(uint8_t* bytes, int size, int offset, const std::string& hex) {
  if (offset < 0 || hex.size() % 2 != 0 || offset + int(hex.size() / 2) > size) return false;
  for (size_t k = 0; k < hex.size(); k += 2) {
    char* end = nullptr;
    const std::string pair = hex.substr(k, 2);
    const long v = std::strtol(pair.c_str(), &end, 16);
    if (*end != 0) return false;
    bytes[offset + int(k / 2)] = uint8_t(v);
  }
  return true;
}

void DescribeGrid(std::ostringstream& out, const char* name, const std::vector<int32_t>& grid, int width) {
  out << name << '\n';
  for (size_t i = 0; i < grid.size(); ++i) {
    out << grid[i];
    out << ((int(i % size_t(width)) == width - 1) ? '\n' : ' ');
  }
}

}  // namespace

std::string DescribeMap(const CZVMapFile& map) {
  std::ostringstream out;
  out << "zvmap 1\n";
  out << "version " << map.GetVersion() << '\n';
  out << "title " << Escape(map.GetTitle()) << '\n';
  out << "position " << map.GetListPosition() << '\n';
  out << "size " << map.GetWidth() << ' ' << map.GetHeight() << '\n';
  out << "weeks " << map.GetLimitWeek() << ' ' << map.GetTargetWeek() << '\n';
  out << "released " << (map.IsEvilReleased() ? 1 : 0) << '\n';
  for (int i = 0; i < CZVMapFile::kTextCount; ++i) out << "text " << i << ' ' << Escape(map.GetText(i)) << '\n';
  for (int s = 0; s < CZVMapFile::kConditionSlots; ++s) {
    out << "condition " << s << ' ' << map.GetConditionId(s) << ' ' << map.GetConditionPerfect(s) << ' '
        << map.GetConditionValue(s) << ' ' << map.GetConditionExtra(s) << '\n';
  }
  for (const CZVMapNation& nation : map.GetNations()) {
    out << "nation " << Escape(nation.GetName()) << '\n';
    DescribeExtraBytes(
        out, "nation-bytes", nation.bytes.data(), CZVMapNation::kSize,
        {{0, CZVMapNation::kNameSize}, {CZVMapNation::kColonyCountOffset, CZVMapNation::kColonyCountOffset + 4}});
    for (const CZVMapColony& c : nation.colonies) {
      out << "colony " << c.GetColumn() << ' ' << c.GetRow() << ' ' << c.GetPopulation() << ' ' << c.GetFlags() << ' '
          << c.GetLevelValue() << ' ' << Escape(c.GetName()) << '\n';
      DescribeExtraBytes(out, "colony-bytes", c.bytes.data(), CZVMapColony::kSize, {{0, 148}});
    }
  }
  if (map.GetWidth() > 0) {
    DescribeGrid(out, "terrain", map.GetTerrainGrid(), map.GetWidth());
    DescribeGrid(out, "transport", map.GetTransportGrid(), map.GetWidth());
    DescribeGrid(out, "nations", map.GetNationGrid(), map.GetWidth());
  }
  return out.str();
}

int ParseMapDescription(const std::string& text, CZVMapFile* map, std::string* error) {
  map->Reset();
  for (int s = 0; s < CZVMapFile::kConditionSlots; ++s) map->SetCondition(s, -1, 0, 0, 0);
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(lineNumber) + ": " + why;
    return -1;
  };
  auto restAfter = [](const std::string& l, int words) {
    size_t pos = 0;
    for (int w = 0; w < words; ++w) {
      pos = l.find(' ', pos);
      if (pos == std::string::npos) return std::string();
      ++pos;
    }
    return Unescape(l.substr(pos));
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "zvmap") {
      int v = 0;
      if (!(words >> v) || v != 1) return fail("unknown description version");
    } else if (key == "version") {
      int v;
      if (!(words >> v)) return fail("version needs a number");
      map->SetVersion(v);
    } else if (key == "title") {
      map->SetTitle(restAfter(line, 1).c_str());
    } else if (key == "position") {
      int v;
      if (!(words >> v)) return fail("position needs a number");
      map->SetListPosition(v);
    } else if (key == "size") {
      int w, h;
      if (!(words >> w >> h) || w < 0 || h < 0 || int64_t(w) * h > CZVMapFile::kMaxTiles)
        return fail("size needs a width and a height of at most 57600 tiles");
      map->SetSize(w, h);
    } else if (key == "weeks") {
      int l, t;
      if (!(words >> l >> t)) return fail("weeks needs two numbers");
      map->SetWeeks(l, t);
    } else if (key == "released") {
      int v;
      if (!(words >> v)) return fail("released needs 0 or 1");
      map->SetEvilReleased(v != 0);
    } else if (key == "text") {
      int i;
      if (!(words >> i) || i < 0 || i >= CZVMapFile::kTextCount) return fail("text needs an index 0-4");
      const std::string t = restAfter(line, 2);
      if (t.size() >= size_t(CZVMapFile::kTextSize)) return fail("text longer than 1023 bytes");
      map->SetText(i, t.c_str());
    } else if (key == "condition") {
      int s, id, perfect, value, extra;
      if (!(words >> s >> id >> perfect >> value >> extra) || s < 0 || s >= CZVMapFile::kConditionSlots)
        return fail("condition needs a slot 0-15 and four numbers");
      map->SetCondition(s, id, perfect, value, extra);
    } else if (key == "nation") {
      const std::string name = restAfter(line, 1);
      if (name.size() >= size_t(CZVMapNation::kNameSize)) return fail("nation name longer than 63 bytes");
      CZVMapNation nation;
      nation.SetName(name.c_str());
      map->Nations().push_back(nation);
    } else if (key == "colony") {
      if (map->Nations().empty()) return fail("colony before any nation");
      int c, r, pop, flags, level;
      if (!(words >> c >> r >> pop >> flags >> level)) return fail("colony needs five numbers and a name");
      const std::string name = restAfter(line, 6);
      if (name.size() >= size_t(CZVMapColony::kNameSize)) return fail("colony name longer than 127 bytes");
      CZVMapColony colony;
      colony.SetName(name.c_str());
      colony.SetColumn(c);
      colony.SetRow(r);
      colony.SetPopulation(pop);
      colony.SetFlags(flags);
      colony.SetLevelValue(level);
      map->Nations().back().colonies.push_back(colony);
    } else if (key == "nation-bytes" || key == "colony-bytes") {
      int offset;
      std::string hex;
      if (!(words >> offset >> hex)) return fail(key + " needs an offset and hex bytes");
      bool ok = false;
      if (key == "nation-bytes" && !map->Nations().empty()) {
        ok = PutHexBytes(map->Nations().back().bytes.data(), CZVMapNation::kSize, offset, hex);
      } else if (key == "colony-bytes" && !map->Nations().empty() && !map->Nations().back().colonies.empty()) {
        ok = PutHexBytes(map->Nations().back().colonies.back().bytes.data(), CZVMapColony::kSize, offset, hex);
      }
      if (!ok) return fail("bad " + key);
    } else if (key == "terrain" || key == "transport" || key == "nations") {
      std::vector<int32_t>& grid = key == "terrain"     ? map->TerrainGrid()
                                   : key == "transport" ? map->TransportGrid()
                                                        : map->NationGrid();
      for (int r = 0; r < map->GetHeight(); ++r) {
        if (!std::getline(in, line)) return fail(key + " ends early");
        ++lineNumber;
        std::istringstream cells(line);
        for (int c = 0; c < map->GetWidth(); ++c) {
          int v;
          if (!(cells >> v)) return fail(key + " row has too few numbers");
          grid[size_t(c + r * map->GetWidth())] = v;
        }
      }
    } else {
      return fail("unknown line '" + key + "'");
    }
  }
  return 0;
}
