#pragma once
// The three settings files of the program's folder: "files.ini" names the
// data tables and pictures, "consts.ini" gives the tile size, the logical
// screen and the key-repeat intervals, "config.ini" the window, the volumes,
// the last names and the text-table file.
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

class CZVSettings {
 public:
  // Loads the three files from the program's folder, then the data tables,
  // the constants and the text table. Missing files or entries leave their
  // part empty (with a message). 0.
  int Load();
  void LoadTables();
  void LoadConstants();
  void LoadTextFile();

  // The eight zoom tile sizes from the 100 % size.
  static void SetTileSize(int width, int height);

  // The window-mode entry is read but not interpreted: the game always runs
  // in a window.
  bool IsWindowed() const { return true; }
  // Window size and volumes from "config.ini", 0 when the entry is missing.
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

 private:
  int GetConfigInt(const char* encodedKey) const;

  CZVIniFile m_files;
  CZVIniFile m_consts;
  CZVIniFile m_config;
};
