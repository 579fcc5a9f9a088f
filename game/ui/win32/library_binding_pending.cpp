// The library calls the program does not have yet. Until the Direct3D graphics, the
// fonts with their text drawing and the sounds are part of the library, these stand in
// for them: every one refuses (-1) and does nothing, so the interface runs, draws
// nothing and stays silent. Bind the real functions here as they arrive, and drop this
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

// Fonts and text.
int PendingCreateFontToHandle(const char*, int, int, int, int, int, int, int) { return -1; }
int PendingDeleteFontHandle(int) { return -1; }
int PendingGetFontInfo(char*, int*, int*, int) { return -1; }
int PendingDrawTextWithFont(int, int, const char*, int, int, int, int) { return -1; }
int PendingGetTextWidthWithFont(const char*, int, int, int) { return -1; }

// Sounds.
int PendingLoadSoundFile(const char*, int, int) { return -1; }
int PendingPlaySoundHandle(int, int, int) { return -1; }
int PendingSetSoundVolume(int, int) { return -1; }
int PendingPlaySingleSoundFile(const char*, int) { return -1; }
int PendingSetSingleSoundVolume(int) { return -1; }
int PendingStopSingleSound() { return -1; }
int PendingIsSingleSoundPlaying() { return -1; }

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

  calls.CreateFontToHandle = PendingCreateFontToHandle;
  calls.DeleteFontHandle = PendingDeleteFontHandle;
  calls.GetFontInfo = PendingGetFontInfo;
  calls.DrawTextWithFont = PendingDrawTextWithFont;
  calls.GetTextWidthWithFont = PendingGetTextWidthWithFont;

  calls.LoadSoundFile = PendingLoadSoundFile;
  calls.PlaySoundHandle = PendingPlaySoundHandle;
  calls.SetSoundVolume = PendingSetSoundVolume;
  calls.PlaySingleSoundFile = PendingPlaySingleSoundFile;
  calls.SetSingleSoundVolume = PendingSetSingleSoundVolume;
  calls.StopSingleSound = PendingStopSingleSound;
  calls.IsSingleSoundPlaying = PendingIsSingleSoundPlaying;
}
