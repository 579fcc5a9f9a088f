#include "game/ui/map/minimap_image.h"

#include <algorithm>

#include "game/ui/toolkit/library_calls.h"

CZVMiniMapImage::~CZVMiniMapImage() { ReleaseImages(); }

int CZVMiniMapImage::Create() {
  ReleaseImages();
  m_softImage = g_UILibrary.CreateSoftImage(10, 10);
  if (m_softImage != -1) m_width = m_height = 10;
  return 0;
}

int CZVMiniMapImage::ResizeSoftImage(int mapWidth, int mapHeight) {
  const int side = std::max(std::max(mapWidth, mapHeight), 0);
  ReleaseImages();
  if (side > 0) m_softImage = g_UILibrary.CreateSoftImage(side, side);
  if (m_softImage != -1) m_width = m_height = side;
  m_xOffset = (side - mapWidth) / 2;
  m_yOffset = (side - mapHeight) / 2;
  return 0;
}

int CZVMiniMapImage::ClearImage() {
  if (m_softImage == -1) return 0;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) g_UILibrary.PutSoftImagePixel(m_softImage, x, y, 0, 0, 0, 255);
  return 0;
}

int CZVMiniMapImage::PutCell(int column, int row, int red, int green, int blue) {
  const int x = column + m_xOffset, y = row + m_yOffset;
  if (m_softImage == -1 || x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
  return g_UILibrary.PutSoftImagePixel(m_softImage, x, y, red, green, blue, 255);
}

int CZVMiniMapImage::RebuildImage() {
  const int image = g_UILibrary.ConvertSoftImageToImage(m_softImage);
  if (image != -1) {
    g_UILibrary.DeleteHandle(m_image, 0);
    m_image = image;
  }
  return 0;
}

void CZVMiniMapImage::ReleaseImages() {
  if (m_softImage != -1) g_UILibrary.FreeSoftImage(m_softImage);
  if (m_image != -1) g_UILibrary.DeleteHandle(m_image, 0);
  m_softImage = m_image = -1;
  m_width = m_height = 0;
}

int CZVMiniMapImage::Draw(int clientX, int clientY, int clientWidth, int clientHeight) const {
  if (m_image == -1) return -1;
  return g_UILibrary.DrawImageStretched(clientX, clientY + kBandHeight, clientX + clientWidth, clientY + clientHeight,
                                        m_image, 0);
}

int CZVMiniMapImage::ScreenToCell(int x, int y, int clientX, int clientY, int clientWidth, int clientHeight,
                                  int* column, int* row) const {
  const int pictureHeight = clientHeight - kBandHeight;
  if (m_softImage == -1 || clientWidth <= 0 || pictureHeight <= 0) return -1;
  // In double: the quotient of two ints can exceed an int only far outside the client
  // area, where truncating it would be undefined.
  const double c = double(m_width) * (x - clientX) / clientWidth;
  const double r = double(m_height) * (y - clientY - kBandHeight) / pictureHeight;
  const double limit = 1e9;
  int col = int(std::max(-limit, std::min(limit, c))) - m_xOffset;
  int rw = int(std::max(-limit, std::min(limit, r))) - m_yOffset;
  if (x < clientX) --col;
  if (y < clientY + kBandHeight) --rw;
  *column = col;
  *row = rw;
  return 0;
}
