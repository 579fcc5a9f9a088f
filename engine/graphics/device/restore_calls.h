// What the rebuild after a lost device needs of the system beyond Direct3D: the loading
// jobs still queued, the main-thread requests those jobs wait on, and the input devices
// started again (they hold the window and go stale with the display). Bound to the
// library's loaders and input in the product (win32/restore_binding.cpp), to a system
// with neither on Linux; tests bind a fake.
#pragma once

struct RestoreCalls {
  // Jobs queued or running on the loading workers.
  int (*countLoadingJobs)();
  // Runs the calls the workers wait for on the main thread.
  void (*serveMainThreadRequests)();
  // Ends the input devices and starts them again.
  void (*restartInput)();
};

// The platform's table (win32/restore_binding.cpp, posix/restore_binding_posix.cpp).
const RestoreCalls* GetPlatformRestoreCalls();
// Binds the table; null binds the platform's again. The table must outlive its use.
void SetRestoreCalls(const RestoreCalls* calls);
const RestoreCalls* GetRestoreCalls();
