#include "game/model/files/ini_file.h"

#include <cstdint>

#include "game/model/base/atomic_file.h"
#include "game/model/base/keep_aside.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/os_seam.h"
#include "game/model/base/string_utils.h"
#include "game/model/base/text_encoding.h"
#include "game/model/files/config_names.h"

namespace {

// The 40 symbols a section or key name may hold, in symbol-number order.
constexpr char kNameSymbols[] = "abcdefghijklmnopqrstuvwxyz0123456789 +-_";
constexpr int kNameSymbolCount = 40;
static_assert(sizeof kNameSymbols - 1 == kNameSymbolCount, "forty name symbols");

int SymbolNumber(char c) {
  for (int i = 0; i < kNameSymbolCount; ++i)
    if (kNameSymbols[i] == c) return i;
  return -1;
}

// The keystream value of position i of a text under a document key: xor-shift
// mixing of their sum. The encoded form never leaves memory, so these
// constants are free to change.
uint32_t Keystream(size_t position, int documentKey) {
  uint32_t x = static_cast<uint32_t>(position) + static_cast<uint32_t>(documentKey);
  x = x * 0x2545F491u + 0x6C8E9CF5u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  x ^= 0x5BD1E995u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

int NameShift(size_t position, int documentKey) {
  return static_cast<int>(Keystream(position, documentKey) % kNameSymbolCount);
}

unsigned char ValueShift(size_t position, int documentKey) {
  return static_cast<unsigned char>(Keystream(position, documentKey) >> 8);
}

std::string Trimmed(std::string text) {
  TrimBlanks(text);
  return text;
}

// The full-width space of Shift-JIS.
constexpr char kFullWidthSpace[] = "\x81\x40";

// Where the first character that is no blank, tab or full-width space stands; the line's
// size when there is none.
size_t FirstNonBlank(const std::string& line) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t')
      ++i;
    else if (line.compare(i, 2, kFullWidthSpace) == 0)
      i += 2;
    else
      break;
  }
  return i;
}

// Blanks, tabs and full-width spaces alone (a line of a full-width space ends a file the
// game writes when its text would otherwise read as UTF-8: see ToText).
bool IsBlankLine(const std::string& line) { return FirstNonBlank(line) == line.size(); }

// A line whose first character but blanks is ";" or "#": a note the player wrote, which
// the format has no place for.
bool IsCommentLine(const std::string& line) {
  const size_t first = FirstNonBlank(line);
  return first < line.size() && (line[first] == ';' || line[first] == '#');
}

}  // namespace

bool CZVIniFile::IsSectionLine(const std::string& line) {
  std::string text = Trimmed(line);
  return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

bool CZVIniFile::IsKeyValueLine(const std::string& line) { return line.find('=') != std::string::npos; }

int CZVIniFile::EncodeName(const std::string& plain, std::string& out) const {
  std::string encoded(plain.size(), ' ');
  for (size_t i = 0; i < plain.size(); ++i) {
    int symbol = SymbolNumber(plain[i]);
    if (symbol < 0) return -1;
    encoded[i] = kNameSymbols[(symbol + NameShift(i, m_documentKey)) % kNameSymbolCount];
  }
  out.swap(encoded);
  return 0;
}

int CZVIniFile::DecodeName(const std::string& encoded, std::string& out) const {
  std::string plain(encoded.size(), ' ');
  for (size_t i = 0; i < encoded.size(); ++i) {
    int symbol = SymbolNumber(encoded[i]);
    if (symbol < 0) return -1;
    plain[i] = kNameSymbols[(symbol - NameShift(i, m_documentKey) + kNameSymbolCount) % kNameSymbolCount];
  }
  out.swap(plain);
  return 0;
}

void CZVIniFile::EncodeValue(const std::string& plain, std::string& out) const {
  std::string encoded(plain.size(), '\0');
  for (size_t i = 0; i < plain.size(); ++i)
    encoded[i] = static_cast<char>(static_cast<unsigned char>(plain[i]) + ValueShift(i, m_documentKey));
  out.swap(encoded);
}

void CZVIniFile::DecodeValue(const std::string& encoded, std::string& out) const {
  std::string plain(encoded.size(), '\0');
  for (size_t i = 0; i < encoded.size(); ++i)
    plain[i] = static_cast<char>(static_cast<unsigned char>(encoded[i]) - ValueShift(i, m_documentKey));
  out.swap(plain);
}

int CZVIniFile::Load(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != 0) {
    m_refusal.clear();
    m_passedOverCount = 0;
    m_firstPassedOver = 0;
    m_commentCount = 0;
    m_firstComment = 0;
    if (!OsPathExists(path)) {
      ReportModelMessage("%s: INIファイルを読み込めません", path.c_str());
      return -1;
    }
    // It is there, but the system would not give its bytes (a folder of that name, a file
    // another program holds): what the game writes in its place must not take its place.
    m_refusal = path + ": ファイルはありますが、読み込めません";
    ReportModelMessage("%s", m_refusal.c_str());
    m_asidePath = path;
    return -1;
  }
  if (!ParseText(bytes.data(), bytes.size(), path)) {
    m_asidePath = path;
    return -1;
  }
  m_path = path;
  // Lines the document does not hold would be lost to a save over the file.
  if (m_passedOverCount > 0 || m_commentCount > 0) m_asidePath = path;
  return 0;
}

int CZVIniFile::LoadFromMemory(const char* data, size_t size, const std::string& name) {
  return ParseText(data, size, name) ? 0 : -1;
}

bool CZVIniFile::Refuse(const std::string& refusal) {
  m_refusal = refusal;
  ReportModelMessage("%s", m_refusal.c_str());
  return false;
}

bool CZVIniFile::ParseText(const char* data, size_t size, const std::string& name) {
  m_refusal.clear();
  m_passedOverCount = 0;
  m_firstPassedOver = 0;
  m_commentCount = 0;
  m_firstComment = 0;
  std::string reason;
  if (!m_utf8Text && !TakeTextBytes(data, size, &reason)) return Refuse(name + "(1): " + reason);
  int badLine = 0;
  if (m_shiftJisOnly && !TakeShiftJisOnly(data, size, &badLine, &reason))
    return Refuse(name + "(" + std::to_string(badLine) + "): " + reason);
  // Nothing is added before every line was found readable.
  std::vector<Section> sections;
  // -1 before the first section and after a section line whose name is not
  // allowed: key lines there belong to no section and are passed over.
  int current = -1;
  size_t position = 0;
  int number = 0;
  std::string line;
  while (NextLine(data, size, &position, line)) {
    ++number;
    const size_t zero = line.find('\0');
    if (zero != std::string::npos)
      return Refuse(name + "(" + std::to_string(number) +
                    "): " + ZeroByteRefusal(std::to_string(zero + 1) + " バイト目"));
    if (IsCommentLine(line)) {
      if (m_commentCount++ == 0) m_firstComment = number;
      continue;
    }
    bool taken = false;
    if (IsSectionLine(line)) {
      std::string text = Trimmed(line);
      Section section;
      if (EncodeName(text.substr(1, text.size() - 2), section.name) != 0) {
        current = -1;
      } else {
        sections.push_back(std::move(section));
        current = static_cast<int>(sections.size()) - 1;
        taken = true;
      }
    } else if (IsKeyValueLine(line) && current >= 0) {
      std::string key, value, encodedKey, encodedValue;
      SplitKeyValue(line, key, value);
      TrimBlanks(key);
      TrimBlanks(value);
      if (EncodeName(key, encodedKey) == 0) {
        EncodeValue(value, encodedValue);
        Section& section = sections[static_cast<size_t>(current)];
        section.keys.push_back(std::move(encodedKey));
        section.values.push_back(std::move(encodedValue));
        section.lines.push_back(number);
        taken = true;
      }
    }
    if (taken || IsBlankLine(line)) continue;
    if (m_passedOverCount++ == 0) m_firstPassedOver = number;
  }
  for (Section& section : sections) m_sections.push_back(std::move(section));
  return true;
}

std::string CZVIniFile::ToText() const {
  std::string text;
  std::string plain;
  for (const Section& section : m_sections) {
    DecodeName(section.name, plain);
    text += "[" + plain + "]\r\n";
    for (size_t i = 0; i < section.keys.size(); ++i) {
      DecodeName(section.keys[i], plain);
      text += plain + "=";
      DecodeValue(section.values[i], plain);
      text += plain + "\r\n";
    }
    text += "\r\n";
  }
  // A few texts of Shift-JIS, names among them, read as UTF-8 Japanese as well (Shift-JIS
  // "縲。" is UTF-8 "、B"), which the readers refuse: such a text ends with a line of a
  // full-width space, whose first byte no UTF-8 character begins with, and which every
  // reader takes as a blank line.
  const char* bytes = text.data();
  size_t size = text.size();
  std::string reason;
  if (!TakeTextBytes(bytes, size, &reason)) text += std::string(kFullWidthSpace) + "\r\n";
  return text;
}

int CZVIniFile::Save() {
  if (m_path.empty()) {
    ReportModelMessage("INIファイルの保存先がありません");
    return -1;
  }
  if (!m_asidePath.empty() && m_asidePath == m_path) {
    // The player may want back what could not be read (unless it is gone already).
    std::string keptAs;
    if (KeepFileAside(m_path, &keptAs) != 0) {
      ReportModelMessage("%s: 読んだとおりには書き戻せないファイルを残せないため、書き込みません", m_path.c_str());
      return -1;
    }
    if (!keptAs.empty())
      ReportModelMessage("%s: 読んだとおりには書き戻せないファイルを %s に残しました", m_path.c_str(), keptAs.c_str());
    m_asidePath.clear();
  }
  return WriteFileAtomically(m_path, ToText());
}

int CZVIniFile::FindSection(const std::string& encodedName) const {
  for (size_t i = 0; i < m_sections.size(); ++i)
    if (m_sections[i].name == encodedName) return static_cast<int>(i);
  return -1;
}

int CZVIniFile::FindKey(int section, const std::string& encodedKey) const {
  if (section < 0 || section >= GetSectionCount()) return -1;
  const auto& keys = m_sections[static_cast<size_t>(section)].keys;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == encodedKey) return static_cast<int>(i);
  return -1;
}

int CZVIniFile::GetKeyCount(int section) const {
  if (section < 0 || section >= GetSectionCount()) return -1;
  return static_cast<int>(m_sections[static_cast<size_t>(section)].keys.size());
}

int CZVIniFile::GetKeyAt(int section, int key, std::string& out) const {
  if (key < 0 || key >= GetKeyCount(section)) return -1;
  return DecodeName(m_sections[static_cast<size_t>(section)].keys[static_cast<size_t>(key)], out);
}

int CZVIniFile::GetKeyLine(int section, int key) const {
  if (key < 0 || key >= GetKeyCount(section)) return 0;
  return m_sections[static_cast<size_t>(section)].lines[static_cast<size_t>(key)];
}

int CZVIniFile::GetValueAt(int section, int key, std::string& out) const {
  if (key < 0 || key >= GetKeyCount(section)) return -1;
  DecodeValue(m_sections[static_cast<size_t>(section)].values[static_cast<size_t>(key)], out);
  return 0;
}

int CZVIniFile::GetValueRaw(const std::string& encodedSection, const std::string& encodedKey, std::string& out) const {
  int section = FindSection(encodedSection);
  int key = FindKey(section, encodedKey);
  if (key < 0) return -1;
  DecodeValue(m_sections[static_cast<size_t>(section)].values[static_cast<size_t>(key)], out);
  return 0;
}

int CZVIniFile::GetValue(const std::string& section, const std::string& key, std::string& out) const {
  std::string encodedSection, encodedKey;
  if (EncodeName(section, encodedSection) != 0 || EncodeName(key, encodedKey) != 0) return -1;
  return GetValueRaw(encodedSection, encodedKey, out);
}

int CZVIniFile::FindTranslationSection() const {
  std::string encoded;
  EncodeName("translation", encoded);
  return FindSection(encoded);
}

int CZVIniFile::SetSettingValue(const std::string& value, const std::string& encodedKey) {
  int section = FindSection(kConfigSection);
  if (section < 0) {
    m_sections.push_back(Section{kConfigSection, {}, {}, {}});
    section = GetSectionCount() - 1;
  }
  Section& target = m_sections[static_cast<size_t>(section)];
  std::string encodedValue;
  EncodeValue(value, encodedValue);
  int key = FindKey(section, encodedKey);
  if (key < 0) {
    target.keys.push_back(encodedKey);
    target.values.push_back(std::move(encodedValue));
    target.lines.push_back(0);
  } else {
    target.values[static_cast<size_t>(key)] = std::move(encodedValue);
  }
  return 0;
}
