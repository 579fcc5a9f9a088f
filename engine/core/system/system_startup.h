// Start-up steps of the core that have no module of their own: the system report and
// COM. The library's start-up and end sequences call them. The system report is in
// win32/system_information_log.cpp, COM in win32/com_startup.cpp.
#pragma once

// The system report written to the log at start-up; also fills the Windows version
// code, the processor count and the MMX flag.
int LogSystemInformation();

// COM on the calling thread. -1 when already started (not started) or when it fails.
int InitializeCom();
int TerminateCom();
