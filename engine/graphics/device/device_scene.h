// The device scene: drawing happens between DeviceBeginScene and DeviceEndScene, and
// every screen change, copy and present ends an open scene first.
#pragma once

// Opens the scene unless one is open. 0, or -1 without a device or when the device
// refuses.
int BeginDeviceScene();
// Closes an open scene. 0.
int EndDeviceScene();
