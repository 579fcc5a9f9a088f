// The device-state cache as a whole: started on a new device, replayed onto it, and the
// texture stages put back to their plain state.
#pragma once

// After device creation: marks everything unsent, prepares the vertex batch, sends the
// defaults, replays the cache and queues one point so that the next flush draws.
int InitDeviceStateCache();
// Every cached value to the device again. Nothing without a device.
void ReapplyDeviceState();
// The texture stages, samplers 0..3 and the shaders back to their plain state.
void ResetStageStates();
// After a device re-creation: every value to the new device. -1 without a device.
int SetDefaultDeviceStates();
