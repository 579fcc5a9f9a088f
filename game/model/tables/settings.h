#pragma once
// The three settings files of the program's folder: "files.ini" names the
// data tables and pictures, "consts.ini" gives the tile size, the logical
// screen and the key-repeat intervals, "config.ini" the window, the volumes,
// the last names and the text-table file.
#include <string>
#include <vector>

#include "game/model/base/keep_aside.h"
#include "game/model/files/config_names.h"
#include "game/model/files/ini_file.h"

// Tile sizes of the four zoom steps (100, 75, 50 and 25 %).
extern int ZoomTileWidth[4];
extern int ZoomTileHeight[4];
// Logical screen the game draws in.
extern int LogicalScreenWidth;
extern int LogicalScreenHeight;
// Key auto-repeat: frames before the first repeat and between repeats.
extern int KeyRepeatFirstInterval;
extern int KeyRepeatInterval;

// What "consts.ini" values default to when their key is missing; a value below
// 1 is raised to 1.
constexpr int kDefaultTileWidth = 32;
constexpr int kDefaultTileHeight = 32;
constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;
constexpr int kDefaultKeyRepeatFirst = 60;
constexpr int kDefaultKeyRepeat = 30;

// The "consts.ini" values a data set may give; beyond them a value is a mistake of the
// data (a tile wider than the screen, a screen no window can show).
constexpr int kMinTileSize = 4;
constexpr int kMaxTileSize = 512;
constexpr int kMinScreenWidth = 320;
constexpr int kMinScreenHeight = 240;
constexpr int kMaxScreenExtent = 4096;
constexpr int kMaxKeyRepeat = 10000;

// What "config.ini" values default to when missing or unusable (settings.cpp): a window
// of 1024 x 768, both volumes at 80, no names, the text table "text.ini".
//
// The window sizes a configuration may ask for; anything else is a damaged value.
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;
constexpr int kMaxWindowExtent = 16384;
// The longest firm or player name, in bytes: what the name boxes and the statements
// show (32 double-byte characters). A longer name in "config.ini" is damaged.
constexpr int kMaxNameBytes = 64;

// The window size fitted to a desktop of the given size: a size that does not fit (with
// room for the window's frame and title bar) is shrunk, keeping its proportions, to the
// largest that does; never below the minimum. A desktop size of 0 or less fits anything.
void FitWindowToDesktop(int desktopWidth, int desktopHeight, int* width, int* height);
// A name of at most kMaxNameBytes bytes: one that fits as it is, byte for byte; a longer
// one cut after whole characters, never inside a double-byte one (a byte that starts no
// Shift-JIS character counts as one of its own).
std::string LimitNameLength(const std::string& name);

class CZVSettings {
 public:
  // Loads the three files from the program's folder, then the data tables,
  // the constants and the text table. Missing files or entries leave their
  // part empty (with a message). Every "config.ini" value is then made usable
  // (RepairConfig). 0.
  int Load();
  void LoadTables();
  void LoadConstants();
  void LoadTextFile();

  // The eight zoom tile sizes from the 100 % size.
  static void SetTileSize(int width, int height);

  // The window-mode entry is read but not interpreted: the game always runs
  // in a window.
  bool IsWindowed() const { return true; }
  // Makes every "config.ini" entry usable in the document itself, so that the file is
  // written back whole and sound: a missing, unreadable or out-of-range value (window
  // size, mode, volumes, a name longer than kMaxNameBytes) becomes its default, with a
  // message. A file whose settings section line is lost keeps the values written
  // above any section; a file that cannot be read at all is written anew at exit. A
  // file not read as it was written (refused by its reader, with a byte that is no
  // Shift-JIS among them, there but unreadable, with lines passed over that no setting
  // took, comment lines, or a value a default is written over) is kept aside when the
  // settings are written over it, and GetConfigNotices says so. A missing value is only
  // added, and keeps nothing aside.
  void RepairConfig();
  // What the player is to be told of "config.ini" at the start, one notice for each kind of
  // thing not read as written (one for each unusable value), in the order comment lines,
  // other lines, values; or the file refused whole alone. None when it was read as written
  // (or there was none).
  const std::vector<ZVKeptFileNotice>& GetConfigNotices() const { return m_configNotices; }

  // Window size and volumes from "config.ini" (after RepairConfig, always usable).
  int GetScreenWidth() const;
  int GetScreenHeight() const;
  int GetBgmVolume() const;
  int GetSeVolume() const;
  // Stores both volumes (0-100) in the "config.ini" document; CZVIniFile::Save
  // of GetConfig() writes it.
  void SaveVolumes(int bgmVolume, int seVolume);

  CZVIniFile& GetFiles() { return m_files; }
  CZVIniFile& GetConsts() { return m_consts; }
  CZVIniFile& GetConfig() { return m_config; }
  const CZVIniFile& GetFiles() const { return m_files; }
  const CZVIniFile& GetConsts() const { return m_consts; }
  const CZVIniFile& GetConfig() const { return m_config; }
  // The text table's file as LoadTextFile read it (empty, without a path, when it could
  // not be read; a refusal kept in its GetRefusal), from which the program-wide texts
  // were filled: the start's check looks at what the game took, without reading the
  // file again.
  const CZVIniFile& GetTexts() const { return m_texts; }

 private:
  int GetConfigInt(const char* encodedKey) const;

  CZVIniFile m_files;
  CZVIniFile m_consts;
  CZVIniFile m_config;
  CZVIniFile m_texts;
  std::vector<ZVKeptFileNotice> m_configNotices;
};
