// System DLLs loaded by name at the very beginning of start-up and released at its very
// end. Everything else of the library runs between the two: before LoadSystemDlls and
// after FreeSystemDlls the millisecond clock gives -1 and the log writes nothing.
//
// The entry-point table itself is Windows-only (engine/core/base/win32/system_dll_table.h).
// In the native tree there are no DLLs; loading only makes the clock available, so that
// the same start and end order holds in both trees.
#pragma once

// Loads every group whose module is not loaded yet; a missing DLL leaves its group
// empty and is not reported. Returns 0.
int LoadSystemDlls();
// Releases the groups in the order dwmapi, User32, ws2_32, Imm32, winmm, ole32,
// comctl32 and clears their entry points. Returns 0.
int FreeSystemDlls();
// 1 while the system's millisecond clock (winmm's timeGetTime) is loaded.
int IsSystemClockLoaded();
