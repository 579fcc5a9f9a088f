#include "game/model/files/config_names.h"

// Encoded forms; the plain names appear nowhere in the program.
const char* const kConfigSection = "k8b4ba";
const char* const kConfigKeyTextFile = "1yle-c6p";
const char* const kConfigKeyWindowMode = "42b2hq7zqb";
const char* const kConfigKeyWindowWidth = "425ea";
const char* const kConfigKeyWindowHeight = "py 5an";
const char* const kConfigKeyBgmVolume = "j0aghfbxr";
const char* const kConfigKeySeVolume = "0yj_eo7p";
const char* const kConfigKeyFirmName = "n2f+g87p";
const char* const kConfigKeyPlayerName = "x52j+l8lzb";
