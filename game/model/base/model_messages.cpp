#include "game/model/base/model_messages.h"

#include <cstdarg>
#include <cstdio>

namespace {

void WriteToStderr(const char* message) {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
}

ZVModelMessageHandler g_handler = WriteToStderr;

}  // namespace

ZVModelMessageHandler SetModelMessageHandler(ZVModelMessageHandler handler) {
  ZVModelMessageHandler previous = g_handler;
  g_handler = handler ? handler : WriteToStderr;
  return previous;
}

void ReportModelMessage(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  g_handler(buffer);
}
