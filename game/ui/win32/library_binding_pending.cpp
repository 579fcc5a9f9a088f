// The library calls the program does not have yet: loading image files, blank and soft
// images, and presenting the back screen. Until they are part of the library, these stand
// in for them: every one refuses (-1) and does nothing, so the interface runs and draws
// only into the back screen. Bind the real functions here as they arrive, and drop this
// file when none is left.
#include "game/ui/win32/library_binding.h"

namespace {

int PendingLoadImageFile(const char*, int) { return -1; }
int PendingCreateBlankImage(int, int, int) { return -1; }
int PendingCreateSoftImage(int, int) { return -1; }
int PendingPutSoftImagePixel(int, int, int, int, int, int, int) { return -1; }
int PendingConvertSoftImageToImage(int) { return -1; }
int PendingFreeSoftImage(int) { return -1; }
int PendingPresentScreen() { return -1; }

}  // namespace

void BindPendingLibraryCalls(CUI_LibraryCalls& calls) {
  calls.LoadImageFile = PendingLoadImageFile;
  calls.CreateBlankImage = PendingCreateBlankImage;
  calls.CreateSoftImage = PendingCreateSoftImage;
  calls.PutSoftImagePixel = PendingPutSoftImagePixel;
  calls.ConvertSoftImageToImage = PendingConvertSoftImageToImage;
  calls.FreeSoftImage = PendingFreeSoftImage;
  calls.PresentScreen = PendingPresentScreen;
}
