// The library calls the program does not have yet. Until the Direct3D images and 2D
// drawing are part of the library, these stand in for them: every one refuses (-1) and
// does nothing, so the interface runs and draws nothing. Bind the real functions here as they arrive, and drop this
// file when none is left.
#include "game/ui/win32/library_binding.h"

namespace {

// Images and drawing.
int PendingLoadImageFile(const char*, int) { return -1; }
int PendingGetImageSize(int, int*, int*) { return -1; }
int PendingDrawImage(int, int, int, int) { return -1; }
int PendingDrawImagePart(int, int, int, int, int, int, int, int, int) { return -1; }
int PendingDrawImageStretched(int, int, int, int, int, int) { return -1; }
int PendingDrawImagePartStretched(int, int, int, int, int, int, int, int, int, int) { return -1; }
int PendingCreateBlankImage(int, int, int) { return -1; }
int PendingCreateSoftImage(int, int) { return -1; }
int PendingPutSoftImagePixel(int, int, int, int, int, int, int) { return -1; }
int PendingConvertSoftImageToImage(int) { return -1; }
int PendingFreeSoftImage(int) { return -1; }
int PendingSetRenderScreen(int) { return -1; }
int PendingClearRenderScreen(const int*) { return -1; }
int PendingPresentScreen() { return -1; }
int PendingMakeScreenColor(int, int, int) { return -1; }

}  // namespace

void BindPendingLibraryCalls(CUI_LibraryCalls& calls) {
  calls.LoadImageFile = PendingLoadImageFile;
  calls.GetImageSize = PendingGetImageSize;
  calls.DrawImage = PendingDrawImage;
  calls.DrawImagePart = PendingDrawImagePart;
  calls.DrawImageStretched = PendingDrawImageStretched;
  calls.DrawImagePartStretched = PendingDrawImagePartStretched;
  calls.CreateBlankImage = PendingCreateBlankImage;
  calls.CreateSoftImage = PendingCreateSoftImage;
  calls.PutSoftImagePixel = PendingPutSoftImagePixel;
  calls.ConvertSoftImageToImage = PendingConvertSoftImageToImage;
  calls.FreeSoftImage = PendingFreeSoftImage;
  calls.SetRenderScreen = PendingSetRenderScreen;
  calls.ClearRenderScreen = PendingClearRenderScreen;
  calls.PresentScreen = PendingPresentScreen;
  calls.MakeScreenColor = PendingMakeScreenColor;
}
