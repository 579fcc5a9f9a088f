// The minimap's picture: the whole map, one pixel per cell, in a square soft image whose
// side is the larger of the map's width and height, with the map centred in it (the
// margin stays black). The minimap dialog draws it stretched into its client area below
// a 20-pixel band and turns points over it back into cells; the map view paints it.
#pragma once

class CZVMiniMapImage {
 public:
  // The band at the top of the client area that the picture leaves free.
  static constexpr int kBandHeight = 20;

  CZVMiniMapImage() = default;
  CZVMiniMapImage(const CZVMiniMapImage&) = delete;
  CZVMiniMapImage& operator=(const CZVMiniMapImage&) = delete;
  // Frees the soft image and deletes the image.
  ~CZVMiniMapImage();

  // The dialog's creation: the pictures released, then a 10 x 10 soft image and no image.
  int Create();
  // A black side x side soft image for a map, side the larger of width and height, and
  // the offsets that centre the map in it (set even when the soft image cannot be made).
  // 0.
  int ResizeSoftImage(int mapWidth, int mapHeight);
  // Every pixel of the soft image black and opaque. 0.
  int ClearImage();
  // The pixel of cell (column, row) in the colour, opaque. 0; -1 when the cell's pixel
  // lies outside the soft image.
  int PutCell(int column, int row, int red, int green, int blue);
  // A new image from the soft image's pixels replaces the old one; when it cannot be made
  // the old image stays. 0.
  int RebuildImage();
  // Frees the soft image and deletes the image; handles -1, sizes 0.
  void ReleaseImages();

  // Draws the image stretched into the client rectangle below the band. 0; -1 without an
  // image.
  int Draw(int clientX, int clientY, int clientWidth, int clientHeight) const;
  // The cell under a screen point, for a picture drawn as Draw draws it. Points left of or
  // above the picture give a column or row one less than truncation would (so they never
  // land on the picture's first cell). The cell may lie off the map: the caller checks.
  // 0; -1 (outputs untouched) without a soft image or for a client area with no picture.
  int ScreenToCell(int x, int y, int clientX, int clientY, int clientWidth, int clientHeight, int* column,
                   int* row) const;

  int GetSoftImage() const { return m_softImage; }
  int GetImage() const { return m_image; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetXOffset() const { return m_xOffset; }
  int GetYOffset() const { return m_yOffset; }

 private:
  int m_softImage = -1;
  int m_image = -1;
  int m_width = 0;
  int m_height = 0;
  int m_xOffset = 0;
  int m_yOffset = 0;
};
