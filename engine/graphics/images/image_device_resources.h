// The device objects of images around a device re-creation: every tile's textures and
// surfaces and the staging textures are released and made again; the image handles, their
// records and the staging slots stay. The pixels themselves are written again by the
// restore from each image's source.
#pragma once

void ReleaseImageDeviceResources();
// 0, or -1 when an image's textures could not be made again (logged).
int RecreateImageDeviceResources();
