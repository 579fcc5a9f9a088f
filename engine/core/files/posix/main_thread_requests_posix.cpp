// On Linux no loading worker runs: whoever makes a main-thread request is served at
// once, on its own thread.
#include "engine/core/files/async_load.h"

int RequestMainThreadCall(MainThreadRequest* request) {
  request->result = request->procedure(request);
  return request->result;
}
