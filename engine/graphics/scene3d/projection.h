// The projection of 3D drawing: perspective from a field of view, orthographic from a
// visible height, or a caller's matrix; its near and far distances and aspect factor;
// the projection centre on the render screen; and the device projection, which keeps 3D
// positions in render-screen pixels whatever the draw area.
#pragma once

#include "engine/core/base/matrix_functions.h"

// Stores the centre (pixels) and makes the viewport matrix map clip space onto the
// render screen (scaled by the viewport scale) around it. 0.
int SetProjectionCenter(float x, float y);
// Each stores its values and builds the projection again. SetFieldOfView returns to the
// perspective projection; SetUserProjectionMatrix takes the caller's matrix as it is. 0.
int SetProjectionNearFar(float nearZ, float farZ);
int SetFieldOfView(float angle);
int SetUserProjectionMatrix(const Matrix4* m);
int SetProjectionAspect(float factor);
// Builds the projection of the current mode (aspect = the render screen's height /
// width x the aspect factor; a caller's matrix is used as given) and sets it. 0.
int UpdateProjectionTransform();
// The render screen's size for the projection; 0 or less reads as the logical screen
// size.
void SetProjectionScreen(int width, int height);
// On the hardware path, projection x viewport x the inverse draw-area matrix to the
// device (and the shaders). The draw-area change calls it too. 0.
int SendDeviceProjection();
