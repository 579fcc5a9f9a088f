#include "game/model/tables/settings.h"

#include <algorithm>
#include <cstdint>

#include "game/model/base/string_utils.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/data_tables.h"

int ZoomTileWidth[4] = {0, 0, 0, 0};
int ZoomTileHeight[4] = {0, 0, 0, 0};
int LogicalScreenWidth = kDefaultScreenWidth;
int LogicalScreenHeight = kDefaultScreenHeight;
int KeyRepeatFirstInterval = kDefaultKeyRepeatFirst;
int KeyRepeatInterval = kDefaultKeyRepeat;

namespace {

constexpr int kZoomPercent[4] = {100, 75, 50, 25};

std::string ExePath(std::string path) {
  MakeExePath(path);
  return path;
}

// A "consts.ini" value: its leading digits, at least 1; the default when the
// key is missing.
int ReadConstant(const CZVIniFile& consts, const char* section, const char* key, int fallback) {
  std::string text;
  if (consts.GetValue(section, key, text) != 0) return fallback;
  return std::max(1, TextToInt(text.c_str()));
}

}  // namespace

int CZVSettings::Load() {
  m_files = CZVIniFile();
  m_consts = CZVIniFile();
  m_config = CZVIniFile();
  m_files.SetDocumentKey(kSettingsDocumentKey);
  m_consts.SetDocumentKey(kSettingsDocumentKey);
  m_config.SetDocumentKey(kSettingsDocumentKey);
  m_files.Load(ExePath("files.ini"));
  m_consts.Load(ExePath("consts.ini"));
  m_config.Load(ExePath("config.ini"));
  LoadTables();
  LoadConstants();
  LoadTextFile();
  return 0;
}

void CZVSettings::LoadTables() {
  for (int i = 0; i < kDataTableCount; ++i) {
    std::string file;
    CZVCsvTable& table = GetDataTable(i);
    if (m_files.GetValue(kDataTableEntries[i].section, kDataTableEntries[i].key, file) != 0) {
      table.Clear();
      continue;
    }
    table.Load(ExePath(file));
  }
}

void CZVSettings::LoadConstants() {
  SetTileSize(ReadConstant(m_consts, "data", "tilewidth", kDefaultTileWidth),
              ReadConstant(m_consts, "data", "tileheight", kDefaultTileHeight));
  LogicalScreenWidth = ReadConstant(m_consts, "ui", "scrwidth", kDefaultScreenWidth);
  LogicalScreenHeight = ReadConstant(m_consts, "ui", "scrheight", kDefaultScreenHeight);
  KeyRepeatFirstInterval = ReadConstant(m_consts, "ui", "keyhit_interval1", kDefaultKeyRepeatFirst);
  KeyRepeatInterval = ReadConstant(m_consts, "ui", "keyhit_interval", kDefaultKeyRepeat);
}

void CZVSettings::LoadTextFile() {
  std::string file;
  if (m_config.GetValueRaw(kConfigSection, kConfigKeyTextFile, file) != 0) {
    FillTextTable(CZVIniFile());
    return;
  }
  LoadTextTable(ExePath(file));
}

void CZVSettings::SetTileSize(int width, int height) {
  for (int i = 0; i < 4; ++i) {
    // In 64 bits: a huge tile size in consts.ini must not overflow.
    ZoomTileWidth[i] = static_cast<int>(int64_t{width} * kZoomPercent[i] / 100);
    ZoomTileHeight[i] = static_cast<int>(int64_t{height} * kZoomPercent[i] / 100);
  }
}

int CZVSettings::GetConfigInt(const char* encodedKey) const {
  std::string text;
  if (m_config.GetValueRaw(kConfigSection, encodedKey, text) != 0) return 0;
  return TextToInt(text.c_str());
}

int CZVSettings::GetScreenWidth() const { return GetConfigInt(kConfigKeyWindowWidth); }

int CZVSettings::GetScreenHeight() const { return GetConfigInt(kConfigKeyWindowHeight); }

int CZVSettings::GetBgmVolume() const { return GetConfigInt(kConfigKeyBgmVolume); }

int CZVSettings::GetSeVolume() const { return GetConfigInt(kConfigKeySeVolume); }

void CZVSettings::SaveVolumes(int bgmVolume, int seVolume) {
  // Volumes outside 0-100 would be written with group commas and read back wrong.
  std::string text;
  FormatMoney(text, std::clamp(bgmVolume, 0, 100));
  m_config.SetSettingValue(text, kConfigKeyBgmVolume);
  FormatMoney(text, std::clamp(seVolume, 0, 100));
  m_config.SetSettingValue(text, kConfigKeySeVolume);
}
