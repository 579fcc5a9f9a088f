// The pictures named in section "pic" of "files.ini": the map's four sheets (land,
// transport, buildings, pictograms), the title, the skin picture and the eight colony
// pictures. Their image handles, -1 until loaded (a picture that fails to load stays -1
// and every draw with it draws nothing).
#pragma once

enum ZVMapPicture {
  kPicLand,
  kPicTitle,
  kPicTransport,
  kPicBuildings,
  kPicPictgraph,
  kPicGraphbox,
  kPicTownPeace,
  kPicTownHeld,
  kPicCapitalPeace,
  kPicCapitalHeld,
  kPicTowerPeace,
  kPicTowerHeld,
  kPicCastlePeace,
  kPicCastleHeld,
  kMapPictureCount
};

extern int MapPictures[kMapPictureCount];

// The key of each picture in section "pic".
extern const char* const kMapPictureKeys[kMapPictureCount];

class CZVIniFile;

// Loads one picture of the list from its path in section "pic" under the program's
// folder; its handle, also kept in MapPictures (-1 when the key is missing or the load
// fails).
int LoadMapPicture(const CZVIniFile& files, int picture);
// Loads every picture of the list but the skin picture (the main frame's) and the one
// excepted (-1 for none), in list order. A key the section lacks leaves its picture -1. 0.
int LoadMapPictures(const CZVIniFile& files, int except = -1);
