// The graphics system's start-up and shut-down steps and the few graphics operations
// that the library's sequences and the window's events (window_graphics.h) call. The
// graphics system itself is not built yet: these do nothing and report a graphics
// system without a device.
#pragma once

typedef int (*GraphicsRestoreCallback)();

int InitializeGraphics();
int TerminateGraphics();
// Null selects the default restore after device loss.
int SetRestoreCallback(GraphicsRestoreCallback callback);

int RegisterSoftImageType();
int UnregisterSoftImageType();
int DeleteAllSoftImages();

int InitModelSystem();
int EndModelSystem();

// Render screens: -2 the back screen, -4 the front screen.
const int kBackScreen = -2;
const int kFrontScreen = -4;
int SetRenderScreen(int screen);
int GetRenderScreen();
int PresentKeepingBackBuffer();
int IsScreenFlipInProgress();

int HasD3DDevice();
int EndDeviceScene();
// 0 while the device is usable, -1 when it is lost.
int DeviceTestCooperativeLevel();
int RestoreGraphics();
int ReleaseGraphicsSystem();
void* QueryDirectDrawObject();
int IsSoftwareRendering();

int IsVSyncWaitEnabled();
int EnableVSyncWait(int enable);
int IsMaskScreenEnabled();
int EnableMaskScreen(int enable);
int ApplyDialogBoxModeSetting(int on);
int GetDialogBoxModeSetting();
// -1 in any argument but force keeps the current value.
int ApplyScreenMode(int width, int height, int colorBits, int force, int refreshRate);
