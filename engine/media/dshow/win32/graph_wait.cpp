#include "engine/media/dshow/win32/graph_wait.h"

#include <evcode.h>

#include "engine/core/system/message_pump.h"

GraphWaitResult WaitForGraphCompletion(IMediaEvent* event, const volatile LONG* progress, DWORD stepMilliseconds,
                                       DWORD stallMilliseconds) {
  if (PumpMessages() != 0) return kGraphQuit;
  LONG seen = *progress;
  ULONGLONG lastProgress = GetTickCount64();
  for (;;) {
    long code = 0;
    const HRESULT hr = event->WaitForCompletion(static_cast<long>(stepMilliseconds), &code);
    if (hr == S_OK && code == EC_ERRORABORT) return kGraphAborted;
    if (hr == S_OK && code == EC_COMPLETE) return kGraphCompleted;
    if (PumpMessages() != 0) return kGraphQuit;
    const LONG now = *progress;
    if (now != seen) {
      seen = now;
      lastProgress = GetTickCount64();
    } else if (GetTickCount64() - lastProgress >= stallMilliseconds) {
      return kGraphStalled;
    }
  }
}
