#include "game/model/tables/settings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/model/base/atomic_file.h"
#include "game/model/base/keep_aside.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/base/text_encoding.h"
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

// Room the window's frame and title bar take around its client area.
constexpr int kWindowFrameWidth = 16;
constexpr int kWindowFrameHeight = 48;

// A value of "config.ini" as a message quotes it: a long one is cut.
std::string Quoted(const std::string& value) {
  const size_t kShown = 32;
  if (value.size() <= kShown) return "\"" + value + "\"";
  return "\"" + value.substr(0, SjisPrefixLength(value.data(), value.size(), kShown)) + "...\" (" +
         std::to_string(value.size()) + " バイト)";
}

// What a setting takes instead, as a message says it: its default, or nothing.
std::string TakenInstead(const char* fallback) {
  return *fallback ? " \"" + std::string(fallback) + "\" とします" : std::string("空にします");
}

bool HasControlCharacter(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The settings entries and what makes a value of each usable.
enum class ConfigKind { kNumber, kFileName, kName };
struct ConfigEntry {
  const char* const* key;  // encoded
  const char* name;        // plain, for messages
  ConfigKind kind;
  int low, high;
  const char* fallback;
};
const ConfigEntry kConfigEntries[] = {
    {&kConfigKeyTextFile, "textfile", ConfigKind::kFileName, 0, 0, "text.ini"},
    {&kConfigKeyWindowMode, "windowmode", ConfigKind::kNumber, 0, 1, "1"},
    {&kConfigKeyWindowWidth, "width", ConfigKind::kNumber, kMinWindowWidth, kMaxWindowExtent, "1024"},
    {&kConfigKeyWindowHeight, "height", ConfigKind::kNumber, kMinWindowHeight, kMaxWindowExtent, "768"},
    {&kConfigKeyBgmVolume, "bgmvolume", ConfigKind::kNumber, 0, 100, "80"},
    {&kConfigKeySeVolume, "sevolume", ConfigKind::kNumber, 0, 100, "80"},
    {&kConfigKeyFirmName, "firmname", ConfigKind::kName, 0, 0, ""},
    {&kConfigKeyPlayerName, "playername", ConfigKind::kName, 0, 0, ""},
};

bool IsUsable(const ConfigEntry& entry, const std::string& value) {
  switch (entry.kind) {
    case ConfigKind::kNumber: {
      if (IsNumberString(value.c_str()) != 0 || value.size() > 9) return false;
      const int number = TextToInt(value.c_str());
      return number >= entry.low && number <= entry.high;
    }
    case ConfigKind::kFileName:
      return !value.empty() && !HasControlCharacter(value);
    case ConfigKind::kName:
      return int(value.size()) <= kMaxNameBytes && !HasControlCharacter(value);
  }
  return false;
}

}  // namespace

void FitWindowToDesktop(int desktopWidth, int desktopHeight, int* width, int* height) {
  if (desktopWidth <= 0 || desktopHeight <= 0) return;
  const int64_t roomWidth = std::max(kMinWindowWidth, desktopWidth - kWindowFrameWidth);
  const int64_t roomHeight = std::max(kMinWindowHeight, desktopHeight - kWindowFrameHeight);
  const int64_t w = *width, h = *height;
  if (w <= roomWidth && h <= roomHeight) return;
  // The smaller of the two scales, in integers: w * roomHeight against h * roomWidth.
  if (w * roomHeight > h * roomWidth) {
    *width = int(roomWidth);
    *height = int(h * roomWidth / w);
  } else {
    *width = int(w * roomHeight / h);
    *height = int(roomHeight);
  }
  *width = std::max(*width, kMinWindowWidth);
  *height = std::max(*height, kMinWindowHeight);
}

std::string LimitNameLength(const std::string& name) {
  if (name.size() <= size_t(kMaxNameBytes)) return name;
  // Whole characters: a byte that starts none is no part of one, and may end the name.
  size_t end = 0;
  for (size_t i = 0; i < name.size();) {
    i += std::max<size_t>(1, SjisCharacterLength(name.data(), name.size(), i));
    if (i > size_t(kMaxNameBytes)) break;
    end = i;
  }
  return name.substr(0, end);
}

int CZVSettings::Load() {
  m_files = CZVIniFile();
  m_consts = CZVIniFile();
  m_config = CZVIniFile();
  m_files.SetDocumentKey(kSettingsDocumentKey);
  m_consts.SetDocumentKey(kSettingsDocumentKey);
  m_config.SetDocumentKey(kSettingsDocumentKey);
  // The game writes this one back: it must read it as written.
  m_config.SetShiftJisOnly(true);
  m_files.Load(ExePath("files.ini"));
  m_consts.Load(ExePath("consts.ini"));
  m_config.Load(ExePath("config.ini"));
  RepairConfig();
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
  m_texts = CZVIniFile();
  std::string file;
  if (m_config.GetValueRaw(kConfigSection, kConfigKeyTextFile, file) == 0) m_texts.Load(ExePath(file));
  // A file that could not be read, or was refused, has added nothing: no texts.
  FillTextTable(m_texts);
}

void CZVSettings::SetTileSize(int width, int height) {
  for (int i = 0; i < 4; ++i) {
    // In 64 bits: a huge tile size in consts.ini must not overflow.
    ZoomTileWidth[i] = static_cast<int>(int64_t{width} * kZoomPercent[i] / 100);
    ZoomTileHeight[i] = static_cast<int>(int64_t{height} * kZoomPercent[i] / 100);
  }
}

void CZVSettings::RepairConfig() {
  const std::string path = ExePath("config.ini");
  m_configNotices.clear();
  std::string section;
  m_config.DecodeName(kConfigSection, section);
  std::string bytes;
  // A file its reader refused is not read around the refusal: every setting takes its
  // default, and the file is kept aside when the settings are written.
  const bool refused = !m_config.GetRefusal().empty();
  int passedOver = m_config.GetPassedOverCount();
  int firstPassedOver = m_config.GetFirstPassedOverLine();
  if (!refused && m_config.FindSection(kConfigSection) < 0 && ReadWholeFile(path, bytes) == 0) {
    // The section line is lost (or the file was cut before it): the key lines above
    // every section are the settings still. The file was read, so its reader took its
    // bytes, and takes them again.
    const char* data = bytes.data();
    size_t size = bytes.size();
    std::string reason;
    TakeTextBytes(data, size, &reason);
    CZVIniFile recovered;
    recovered.SetDocumentKey(kSettingsDocumentKey);
    const std::string text = "[" + section + "]\r\n" + std::string(data, size);
    recovered.LoadFromMemory(text.data(), text.size());
    // Its lines are one further down than in the file, below the section line it was given.
    passedOver = recovered.GetPassedOverCount();
    firstPassedOver = recovered.GetFirstPassedOverLine() - 1;
    std::vector<bool> carried(size_t(std::max(0, recovered.GetKeyCount(0))), false);
    int kept = 0;
    for (const ConfigEntry& entry : kConfigEntries) {
      const int key = recovered.FindKey(0, *entry.key);
      if (key < 0) continue;
      std::string value;
      recovered.GetValueAt(0, key, value);
      m_config.SetSettingValue(value, *entry.key);
      carried[size_t(key)] = true;
      ++kept;
    }
    // A key line no setting has (or one that says a setting again) would be lost to the
    // settings written: it counts as a line no setting took.
    for (size_t key = 0; key < carried.size(); ++key) {
      if (carried[key]) continue;
      const int line = recovered.GetKeyLine(0, int(key)) - 1;
      if (passedOver++ == 0 || line < firstPassedOver) firstPassedOver = line;
    }
    ReportModelMessage("%s: [%s] の行がありません (%d 個の設定を読み取りました)", path.c_str(), section.c_str(), kept);
  }
  // A file that could not be read is written anew at exit, with the defaults.
  if (m_config.GetPath().empty()) m_config.SetPath(path);
  // A missing value is only added; an unusable one is written over by its default, so the
  // file as it was is kept aside.
  std::vector<std::string> unusable;
  for (const ConfigEntry& entry : kConfigEntries) {
    std::string value;
    if (m_config.GetValueRaw(kConfigSection, *entry.key, value) != 0) {
      if (!refused)
        ReportModelMessage("%s: %s がないため%s", path.c_str(), entry.name, TakenInstead(entry.fallback).c_str());
    } else if (!IsUsable(entry, value)) {
      unusable.push_back(path + ": " + entry.name + " の値 " + Quoted(value) + " は使えないため" +
                         TakenInstead(entry.fallback));
    } else {
      continue;
    }
    m_config.SetSettingValue(entry.fallback, *entry.key);
  }
  const int comments = m_config.GetCommentCount();
  // What the game did not read as written is kept aside before the settings are written
  // over it, and the player is told so at the start.
  m_config.SetKeepAsideOnSave(refused || passedOver > 0 || comments > 0 || !unusable.empty());
  if (!m_config.WillKeepAsideOnSave()) return;
  const std::string keptAs = FreeAsideName(path);
  // The log says what the start's box says of where the file goes.
  const std::string where = keptAs.empty()
                                ? "このファイルを移して残す名前がないため、ゲームはこのファイルに書き込みません"
                                : "書き込むときに、このファイルは " + keptAs + " に残します";
  auto tell = [&](ZVKeptFileNotice::Kind kind, const std::string& reason, const std::string& logged) {
    ZVKeptFileNotice notice;
    notice.kind = kind;
    notice.file = path;
    notice.reason = reason;
    notice.keptAs = keptAs;
    m_configNotices.push_back(notice);
    ReportModelMessage("%s (%s)", logged.c_str(), where.c_str());
  };
  auto more = [](int count) { return count > 1 ? " (ほかに " + std::to_string(count - 1) + " 行)" : std::string(); };
  if (refused) {
    tell(ZVKeptFileNotice::kSettingsReset, m_config.GetRefusal(), path + ": 読めないため、どの設定も既定の値とします");
    return;
  }
  if (comments > 0) {
    const std::string reason =
        path + "(" + std::to_string(m_config.GetFirstCommentLine()) + "): コメントの行です" + more(comments);
    tell(ZVKeptFileNotice::kSettingsCommentLines, reason,
         path + "(" + std::to_string(m_config.GetFirstCommentLine()) +
             "): コメントの行は、ゲームが設定を書き込むときには残りません" + more(comments));
  }
  if (passedOver > 0) {
    const std::string reason =
        path + "(" + std::to_string(firstPassedOver) + "): 設定として読めない行です" + more(passedOver);
    tell(ZVKeptFileNotice::kSettingsLinesPassedOver, reason, reason);
  }
  for (const std::string& reason : unusable) tell(ZVKeptFileNotice::kSettingsValuesReset, reason, reason);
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
