// The network layer. Nothing in this program turns networking on, so every step takes
// its exit for networking being off; what exists is the set of calls the rest of the
// library makes into it.
#pragma once

#include <cstdint>

// The window message that socket events would arrive with.
const unsigned int kSocketEventMessage = 0x505;

// Per-frame step of the pump (also in its paused loop). 0.
int PumpNetworkMessages(int deleteEnded);
// Step of the end sequence. 0.
int EndNetwork();
// -1: there is no connection to accept, read or write.
int AcceptNetWork();
int RecvSocket(int netHandle, void* buffer, int length);
int SendSocket(int netHandle, const void* buffer, int length);
// A socket event for the socket in wParam. No connection exists, so it logs
// "通信エラー No.1" and returns 0.
intptr_t OnSocketMessage(void* window, unsigned int message, uintptr_t wParam, intptr_t lParam);
// Logs the formatted text with the last socket error. -1.
int NetLogf(const char* format, ...);
