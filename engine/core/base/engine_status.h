// The library's process-wide status: whether it is started or starting, the quitting
// flag, the load-asynchronously switch, whether COM is up, the facts about the machine
// that start-up measures and other modules read (Windows version, processor count,
// MMX), the main thread and the end sequence that a fatal stop runs.
#pragma once

#include <cstdint>

// 1 between a successful start-up and the beginning of the end sequence.
int IsEngineStarted();
void SetEngineStarted(int flag);
// 1 while the start-up sequence runs.
int IsEngineStarting();
void SetEngineStarting(int flag);

// Set with the window's quit flag, cleared at start-up. While it is set the screen flip
// and the vertex-batch flush do nothing.
int IsQuitting();
void SetQuittingFlag();
void ClearQuittingFlag();

// Whether loaders queue their work on the loading threads (0 by default).
void SetAsyncLoadOn(int flag);
int IsAsyncLoadOn();

int IsComStarted();
void SetComStarted(int flag);

// The Windows version as start-up classifies it (see system_information.h); 0 until
// then. Compared numerically: at least kOsWindows2000 means Windows 2000 or later.
int GetOsVersionCode();
void SetOsVersionCode(int code);

// Logical processors; 1 until start-up has counted them.
int GetProcessorCount();
void SetProcessorCount(int count);

int IsMmxAvailable();
void SetMmxAvailable(int flag);

// The current folder when the library started; the end sequence returns to it.
const int kStartingFolderSize = 260;
const char* GetStartingFolder();
// 0, or -1 (folder unchanged) for a path that does not fit.
int SetStartingFolder(const char* folder);

// The thread that created the library's window (the main thread); 0 before any window.
uint32_t GetMainThreadId();
void SetMainThreadId(uint32_t threadId);

// The end sequence a fatal stop runs on the main thread. The library registers it at
// start-up; while none is registered (a program of the core alone) a fatal stop ends
// nothing.
typedef int (*EndSequence)();
void SetEndSequence(EndSequence sequence);
EndSequence GetEndSequence();
