// The 3D pipeline's state beside the four transforms of the draw settings: what is
// derived from them, the projection's parameters and the camera. One of each, inside
// the draw settings (draw_settings.h); camera.h and projection.h change it.
#pragma once

#include "engine/core/base/matrix_functions.h"

// 60 degrees in radians.
const float kDefaultFieldOfView = 1.0471976f;

enum ProjectionMode : int {
  kProjectionPerspective = 0,
  kProjectionOrthographic = 1,
  kProjectionUser = 2,  // the caller's matrix
};

// Faces of the view volume, in this order.
enum ViewVolumePlane : int {
  kPlaneNear = 0,
  kPlaneFar,
  kPlaneLeft,
  kPlaneRight,
  kPlaneTop,
  kPlaneBottom,
  kViewVolumePlanes,
};

struct CameraState {
  // Derived from world, view, projection and viewport; valid until one of them changes.
  int derivedValid;
  Matrix4 full;          // world x view x projection x viewport
  Matrix4 viewToScreen;  // view x projection x viewport
  Matrix4 inverseFull;   // built on demand by ScreenPointToWorld
  int inverseValid;
  Plane planes[kViewVolumePlanes];  // the volume seen through the draw area
  Matrix4 inverseViewRotation;      // the view's 3 x 3 rotation transposed

  // Projection parameters.
  int projectionMode;
  float nearZ;
  float farZ;
  float aspectFactor;  // multiplies the render screen's height / width
  float fieldOfView;   // radians, perspective only
  float orthographicSize;
  Matrix4 projectionStore;  // the built projection, or the caller's matrix
  int screenWidth;          // the render screen's size
  int screenHeight;
  float viewportScale;

  // The camera.
  Vector3 eye;
  Vector3 target;
  Vector3 up;  // orthogonal to the viewing direction, unit length
  Matrix4 cameraView;
  float vertical;  // angles of the camera, radians
  float horizontal;
  float twist;
  float centreX;  // the projection centre, pixels
  float centreY;
};
