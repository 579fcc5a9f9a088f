#pragma once
// The section and key names of "config.ini". The program holds them only in
// encoded form (CZVIniFile::EncodeName under the settings document key), so
// they are looked up with CZVIniFile::GetValueRaw and stored with
// CZVIniFile::SetSettingValue.

// The document key of every settings document.
constexpr int kSettingsDocumentKey = 0x5A56;

extern const char* const kConfigSection;        // the settings section
extern const char* const kConfigKeyTextFile;    // file name of the text table
extern const char* const kConfigKeyWindowMode;  // read, not interpreted
extern const char* const kConfigKeyWindowWidth;
extern const char* const kConfigKeyWindowHeight;
extern const char* const kConfigKeyBgmVolume;   // 0-100
extern const char* const kConfigKeySeVolume;    // 0-100
extern const char* const kConfigKeyFirmName;    // last used
extern const char* const kConfigKeyPlayerName;  // last used
