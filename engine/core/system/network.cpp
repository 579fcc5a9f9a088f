// Networking is never switched on in this program: the steps below are the exits the
// layer takes while it is off.
#include "engine/core/system/network.h"

#include "engine/core/base/log.h"

int PumpNetworkMessages(int) { return 0; }

int EndNetwork() { return 0; }

int AcceptNetWork() { return -1; }
int RecvSocket(int, void*, int) { return -1; }
int SendSocket(int, const void*, int) { return -1; }

intptr_t OnSocketMessage(void*, unsigned int, uintptr_t, intptr_t) {
  // No socket is ever opened, so no connection owns the socket of the event.
  LogWrite("通信エラー No.1\n");
  return 0;
}
