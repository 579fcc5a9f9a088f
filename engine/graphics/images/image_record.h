// Images: the records behind image handles (type 1), the pixel owner they share, the
// texture tiles of the hardware path and the pieces of them each image covers.
//
// An image never owns its pixels: it names a rectangle of an ImageOrigin, which holds
// them (texture tiles on the hardware path, one MEMIMG on the software path) and is
// shared, reference counted, by every image cut from it. Cutting a sprite sheet into
// frames copies no pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/images/special_screens.h"
#include "engine/softrender/softrender.h"

struct ImageSource;  // image_source.h

// What a creator asked for, byte by byte.
struct TextureFormatRequest {
  uint8_t hardware;     // 1 texture tiles, 0 a MEMIMG
  uint8_t alpha;        // alpha channel wanted
  uint8_t drawable;     // the image can be a render screen
  uint8_t software;     // 1 on the software path
  uint8_t managedPool;  // textures in the managed pool, written directly
  uint8_t dxtType;      // 0 none, 1..5 DXT1..DXT5
  uint8_t mipLevels;
  uint8_t alphaTest;  // 1-bit transparency
  uint8_t isFloat;
  uint8_t colorBits;
  uint8_t channelKind;  // 0 colour, 1 one channel, 2 two channels
  uint8_t channelBits;  // 0: from the colour bits
  uint8_t blendImage;   // a one-channel picture used as blend source
  uint8_t palette;      // software path: an 8-bit paletted MEMIMG
  uint8_t multisampleType;
  uint8_t multisampleQuality;
};
static_assert(sizeof(TextureFormatRequest) == 16, "sixteen one-byte fields");

// One texture of a hardware origin.
struct ImageTile {
  void* texture;
  void* surface;        // level 0 of the texture
  void* renderSurface;  // multisampled drawing goes here and is resolved into the texture
  void* depthSurface;   // drawable images that want a depth surface of their own
  int x;                // the tile's place in the origin
  int y;
  int usedWidth;  // the part of the texture the picture covers
  int usedHeight;
  int textureWidth;
  int textureHeight;
};

// Corners of a tile piece, in the order top-left, top-right, bottom-left, bottom-right.
enum TileCornerIndex : int { kCornerTopLeft = 0, kCornerTopRight = 1, kCornerBottomLeft = 2, kCornerBottomRight = 3 };

struct TileCorner {
  float x;  // image pixels
  float y;
  float u;  // texture coordinates: tile pixel / texture size
  float v;
};

// The part of one tile that one image covers.
struct TileDrawEntry {
  int destX;  // where the piece lies in the image
  int destY;
  int sourceX;  // where it lies in the tile
  int sourceY;
  int width;
  int height;
  TileCorner corners[4];
  // Set for a corner on or above the image's anti-diagonal (y <= height - x * height /
  // width): it falls into the upper triangle of a four-point draw.
  uint8_t upperTriangle[4];
  ImageTile* tile;
};

// The pixel owner.
struct ImageOrigin {
  int refCount;  // 1 at creation, + 1 for every sub image on it
  int format;    // hardware: TextureFormatIndex; software: kSoftwareFormat16 and on
  TextureFormatRequest request;
  uint32_t transparentColor;  // 0xRRGGBB, the colour key when the origin was made
  int width;
  int height;
  int depth;         // drawable and asked for a depth surface of its own
  MEMIMG pixels;     // software: the whole picture
  int levelCount;    // hardware: mip levels of every tile
  int tileCount;     // hardware
  ImageTile* tiles;  // hardware: tileCount tiles, stored right after the origin
};

// Format codes of software origins.
enum SoftwareOriginFormat : int {
  kSoftwareFormat16 = 27,
  kSoftwareFormat16Alpha = 28,
  kSoftwareFormat32 = 29,
  kSoftwareFormat32Alpha = 30,
};

// The record behind an image handle. The tile entries run on past the four the record
// has room for when the record has been enlarged; reach them through ImageTileEntries.
struct ImageRecord {
  HandleHeader header;
  int* deletedFlag;  // the caller's int, set to 1 when the image is deleted
  int movie;         // handle of the movie it shows, -1 for none
  ImageSource* source;
  int sourceX;  // this image's rectangle in its source picture
  int sourceY;
  ImageOrigin* origin;
  int originX;  // this image's rectangle in the origin
  int originY;
  int width;
  int height;
  MEMIMG softwareView;  // software: a view of the rectangle of the origin's MEMIMG
  int tileEntryCount;   // hardware
  int tileEntryRoom;    // entries the record holds
  TileDrawEntry firstTileEntries[4];
};

const int kImageRecordTileEntries = 4;
const int kMaxImageCount = 32768;

inline TileDrawEntry* ImageTileEntries(ImageRecord* record) { return &record->firstTileEntries[0]; }
inline const TileDrawEntry* ImageTileEntries(const ImageRecord* record) { return &record->firstTileEntries[0]; }
// Bytes of a record holding `entries` tile entries.
inline size_t ImageRecordSize(int entries) {
  const int extra = entries > kImageRecordTileEntries ? entries - kImageRecordTileEntries : 0;
  return sizeof(ImageRecord) + static_cast<size_t>(extra) * sizeof(TileDrawEntry);
}

int EndImageType();
// Deletes every image; the type stays. 0.
int DeleteAllImages();

// A new empty image handle, or -1 (the handle manager logs why).
int AllocateImageHandle();
int InitImageRecord(HandleHeader* record);
// The image's own part of its deletion: its movie deleted, its view released, the origin
// and the source lose a reference (freed at 0), the deleted flag set. 0. What draws with
// the image lets go of it first: the handle type's delete callback is ReleaseImage
// (image_system.h at the top of graphics), which tells the drawing side, then calls this.
int ReleaseImageRecord(HandleHeader* record);
// Deletes the image's movie, if it shows one. Also the first step of ReleaseImageRecord.
void ReleaseImageMovie(ImageRecord* record);

// The record, or null for anything but a live image; without the loader flag also null
// while the image's load is pending.
ImageRecord* GetImageRecord(int handle, int loaderFlag);
// 1 for a live, loaded image.
// A failed creation lets go of its image, except one that a loading job fills: deleting
// that would wait for the very job, which deletes it itself once its load has ended.
void DiscardFailedImage(int image);
int IsValidImage(int handle);
// Registers the caller's int (null unregisters) and sets it to 0. -1 for an invalid or
// loading image.
int SetImageDeletedFlag(int handle, int* flag);
// The main screen's size for -2 and -4 (and -3, -5); an image's size, also while its
// load is pending. Either output may be null. -1 for anything else.
int GetImageSize(int handle, int* width, int* height);
// Hardware: the texture size of the origin's first tile; software: the image's size.
// -1 for an invalid or loading image.
int GetImageBackingSize(int handle, int* width, int* height);

// 1 when the image's origin lives in textures.
inline bool IsImageInTextures(const ImageRecord* record) {
  return record->origin != nullptr && record->origin->request.hardware != 0;
}
// 1 for an image whose origin can be a render screen.
inline bool IsImageDrawable(const ImageRecord* record) {
  return record->origin != nullptr && record->origin->request.drawable != 0;
}

// Drops one reference to an origin, releasing its pixels and freeing it at 0.
void ReleaseImageOrigin(ImageOrigin* origin);

// The loader context the main-thread forwarders take for a loader flag.
const void* LoaderContextOf(int loaderFlag);
