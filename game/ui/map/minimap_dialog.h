// The minimap's window (dialog 2000 of the game screen): a dialog box whose client area
// shows the minimap's picture below a 20-pixel band, with the zoom, view and speed
// buttons of its layout on top. It holds the picture; the map view paints it and the
// default tool turns a drag over it into a scroll.
#pragma once

#include "game/ui/map/minimap_image.h"
#include "game/ui/toolkit/dialog_box.h"

class CZVDlg_MiniMap : public CUI_DialogBox {
 public:
  CZVDlg_MiniMap() = default;
  // Frees the soft image and deletes the image.
  ~CZVDlg_MiniMap() override;

  // The picture's soft image for a map of that size, black, with the map centred in it
  // (see CZVMiniMapImage). 0.
  int ResizeSoftImage(int mapWidth, int mapHeight) { return m_image.ResizeSoftImage(mapWidth, mapHeight); }
  int ClearImage() { return m_image.ClearImage(); }
  int RebuildImage() { return m_image.RebuildImage(); }
  void ReleaseImages() { m_image.ReleaseImages(); }
  // The map cell under a screen point of the picture, from the client area as it is now.
  // It may lie off the map; the caller checks. 0; -1 (outputs untouched) without a
  // picture.
  int ScreenToCell(int x, int y, int* column, int* row) const;

  CZVMiniMapImage& GetImage() { return m_image; }
  const CZVMiniMapImage& GetImage() const { return m_image; }

 protected:
  // The dialog's creation ends with the pictures released and a 10 x 10 soft image made.
  int OnCreate() override;
  // The picture stretched below the band of the client area.
  void OnDraw() override;

 private:
  CZVMiniMapImage m_image;
};
