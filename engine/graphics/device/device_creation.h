// Creation and release of the Direct3D objects behind the hardware path (see
// direct3d_objects.h for what is kept): d3d9.dll, the DirectDraw object for the
// vertical blank, the IDirect3D9 object, the device with its swap chain and back
// buffer, the Z buffer, the sub back buffer and the two shader vertex declarations.
// Every step is logged.
#pragma once

// "d3d9.dll" by name. 0, or -1 (logged).
int LoadD3D9Library();
void FreeD3D9Library();

// 0, or -1 (logged) when the object cannot be made or initialised.
int CreateDirectDrawObject();
void ReleaseDirectDrawObject();

// Direct3DCreate9Ex first (unless a device made from it has failed before), then
// Direct3DCreate9. 0, or -1 (logged).
int CreateD3DObject();
void ReleaseDirect3D();

// The device for the main size: windowed on the desktop's format (the screen takes the
// desktop's colour depth), full screen on the requested one; mixed vertex processing
// when the adapter has vertex and pixel shader 2.0, software otherwise, and software
// once more when that fails. 0; -2 when an Ex device could not be made (Ex is then
// forbidden and creation starts again from CreateD3DObject); -1 otherwise.
int CreateD3DDevice();
// The swap chain and the device.
void ReleaseD3DDevice();

// A new device and everything read from it: the vertical-blank interval, the back
// buffer, the capabilities, the texture formats and the back-buffer read test. 0, -2
// as CreateD3DDevice, or -1 (no Direct3D object, no device, or a format every image
// needs is missing).
int SetupDevice();

// The Z buffer of the index-27 format, powers of two at least the main size, set on the
// device and cleared. 0, or -1 (logged) without a device or when it cannot be made.
int CreateZBuffer();
// A render target of the main size in the back buffer's format. 0, or -1 (logged).
int AllocateSubBackBuffer();

// The surfaces and textures made for the device: Z buffer, sub back buffer, back
// buffer and brightness texture.
void ReleaseDeviceSurfaces();

// The back buffer read by locking it against copying it through a render target, three
// times; the third timing decides whether locking is used. Logged. In back_buffer_reads.cpp.
void MeasureBackBufferReads();
