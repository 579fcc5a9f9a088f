#include "game/model/files/text_table.h"

#include <map>

#include "game/model/base/string_utils.h"
#include "game/model/files/ini_file.h"

const char kTextEscapeLetters[] = "n";

namespace {

// Ordered by byte-wise key comparison; a later entry replaces an earlier one.
std::map<std::string, std::string> g_texts;

}  // namespace

int FillTextTable(const CZVIniFile& document) {
  g_texts.clear();
  int section = document.FindTranslationSection();
  if (section < 0) return 0;
  std::string key, value;
  for (int i = 0; i < document.GetKeyCount(section); ++i) {
    document.GetKeyAt(section, i, key);
    document.GetValueAt(section, i, value);
    ReplaceAll(value, "\\n", "\n");
    g_texts[key] = value;
  }
  return 0;
}

int LoadTextTable(const std::string& path) {
  CZVIniFile document;
  if (document.Load(path) != 0) {
    g_texts.clear();
    return 0;
  }
  return FillTextTable(document);
}

int GetText(const std::string& key, std::string& out) {
  auto found = g_texts.find(key);
  out = found == g_texts.end() ? key : found->second;
  return 0;
}

std::string GetText(const std::string& key) {
  std::string text;
  GetText(key, text);
  return text;
}
