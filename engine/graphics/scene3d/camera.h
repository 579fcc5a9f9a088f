// The 3D transforms of drawing and the camera: the world, view, projection and viewport
// matrices of the draw settings, what is derived from them (the combined transform, its
// inverse and the view volume), and the camera given by eye, target and up vector, which
// every change of render screen resets to look straight at the screen.
#pragma once

#include "engine/core/base/matrix_functions.h"

// out = (x, y, z, 1) x m, first three components.
int MultiplyPointByMatrix(Vector3* out, const Vector3* v, const Matrix4* m);
// out = (x, y, z) x the upper 3 x 3 of m (no translation).
int MultiplyDirectionByMatrix(Vector3* out, const Vector3* v, const Matrix4* m);

// Each flushes the vertex batch, stores the matrix and brings the derived transforms up
// to date. On the hardware path the world and view matrices go to the device; the
// projection and viewport matrices go as the device projection (projection.h). 0.
int SetWorldMatrix(const Matrix4* m);
int SetViewMatrix(const Matrix4* m);
int SetProjectionMatrix(const Matrix4* m);
int SetViewportMatrix(const Matrix4* m);

// Builds the combined transforms and the view volume of the draw area when a matrix has
// changed since the last build; nothing otherwise. 0.
int UpdateCombinedTransform();
// The world position of the screen point (x, y) at depth z (0 near, 1 far) under the
// combined transform. Returns out.
Vector3* ScreenPointToWorld(Vector3* out, float x, float y, float z);

// Points the camera from eye at target with up as the upward hint (kept orthogonal to
// the viewing direction and of unit length), sets the view matrix and derives the
// camera's vertical, horizontal and twist angles from it. 0.
int SetCameraLookAt(Vector3 eye, Vector3 target, Vector3 up);

// What a change of render screen does to the transforms: aspect factor 1, identity
// world, the draw-area matrix of the whole screen, the projection centre in its middle,
// and a camera at distance d = (height / 2) / tan 30 degrees before the screen that sees
// it edge to edge with a 60-degree field of view, near d / 10, far d + 20000. A size of 0
// or less is read as the logical screen size. 0.
int ResetCameraForScreen(int width, int height);
