#include "engine/core/base/win32/system_dll_table.h"

#include <cstdarg>

#include "engine/core/base/log.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/system/network.h"

int NetLogf(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  FormatV(text, sizeof text, format, args);
  va_end(args);
  const int error = g_SystemDlls.WSAGetLastError != nullptr ? g_SystemDlls.WSAGetLastError() : 0;
  LogPrintf("ネットワークログ。%s[%d]", text, error);
  return -1;
}
