#include "game/model/files/ini_file.h"

#include <cstdint>

#include "game/model/base/atomic_file.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/os_seam.h"
#include "game/model/base/string_utils.h"
#include "game/model/base/utf8_mark.h"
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
    ReportModelMessage("%s: INIファイルを読み込めません", path.c_str());
    m_refusal.clear();
    return -1;
  }
  if (!ParseText(bytes.data(), bytes.size(), path)) {
    m_refusedPath = path;
    return -1;
  }
  m_path = path;
  return 0;
}

int CZVIniFile::LoadFromMemory(const char* data, size_t size, const std::string& name) {
  return ParseText(data, size, name) ? 0 : -1;
}

bool CZVIniFile::ParseText(const char* data, size_t size, const std::string& name) {
  m_refusal.clear();
  if (!PassUtf8Mark(data, size)) {
    m_refusal = name + "(1): " + kUtf8MarkRefusal;
    ReportModelMessage("%s", m_refusal.c_str());
    return false;
  }
  // -1 before the first section and after a section line whose name is not
  // allowed: key lines there belong to no section and are ignored.
  int current = -1;
  size_t position = 0;
  std::string line;
  while (NextLine(data, size, &position, line)) {
    if (IsSectionLine(line)) {
      std::string text = Trimmed(line);
      Section section;
      if (EncodeName(text.substr(1, text.size() - 2), section.name) != 0) {
        current = -1;
        continue;
      }
      m_sections.push_back(std::move(section));
      current = static_cast<int>(m_sections.size()) - 1;
    } else if (IsKeyValueLine(line) && current >= 0) {
      std::string key, value, encodedKey, encodedValue;
      SplitKeyValue(line, key, value);
      TrimBlanks(key);
      TrimBlanks(value);
      if (EncodeName(key, encodedKey) != 0) continue;
      EncodeValue(value, encodedValue);
      Section& section = m_sections[static_cast<size_t>(current)];
      section.keys.push_back(std::move(encodedKey));
      section.values.push_back(std::move(encodedValue));
    }
  }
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
  return text;
}

int CZVIniFile::Save() {
  if (m_path.empty()) {
    ReportModelMessage("INIファイルの保存先がありません");
    return -1;
  }
  if (!m_refusedPath.empty() && m_refusedPath == m_path) {
    // The player may want back what could not be read (unless it is gone already).
    const bool kept = OsReplaceFile(m_path, m_path + ".bad") == 0;
    std::string bytes;
    if (!kept && ReadWholeFile(m_path, bytes) == 0) {
      ReportModelMessage("%s: 読めなかったファイルを %s.bad に退避できないため、書き込みません", m_path.c_str(),
                         m_path.c_str());
      return -1;
    }
    if (kept) ReportModelMessage("%s: 読めなかったファイルを %s.bad に残しました", m_path.c_str(), m_path.c_str());
    m_refusedPath.clear();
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
    m_sections.push_back(Section{kConfigSection, {}, {}});
    section = GetSectionCount() - 1;
  }
  Section& target = m_sections[static_cast<size_t>(section)];
  std::string encodedValue;
  EncodeValue(value, encodedValue);
  int key = FindKey(section, encodedKey);
  if (key < 0) {
    target.keys.push_back(encodedKey);
    target.values.push_back(std::move(encodedValue));
  } else {
    target.values[static_cast<size_t>(key)] = std::move(encodedValue);
  }
  return 0;
}
