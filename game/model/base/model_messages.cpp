#include "game/model/base/model_messages.h"

#include <cstdarg>
#include <cstdio>

#include "game/model/base/string_utils.h"

namespace {

void WriteToStderr(const char* message) {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
}

ZVModelMessageHandler g_handler = WriteToStderr;
CZVModelMessageCapture* g_capture = nullptr;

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
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A message cut short must not end in the first half of a double-byte character.
  if (length >= int(sizeof buffer)) buffer[SjisPrefixLength(buffer, sizeof buffer, sizeof buffer - 1)] = 0;
  // A message may quote damaged data: bytes that are no Shift-JIS would make the log and
  // the start-up report unreadable there.
  g_handler(EscapeNonSjisBytes(buffer).c_str());
}

CZVModelMessageCapture::CZVModelMessageCapture() : m_previousHandler(g_handler), m_outer(g_capture) {
  g_capture = this;
  g_handler = Keep;
}

CZVModelMessageCapture::~CZVModelMessageCapture() {
  g_capture = m_outer;
  g_handler = m_previousHandler;
}

void CZVModelMessageCapture::Keep(const char* message) {
  // Every live capture keeps it; the handler below the outermost one takes it on.
  for (CZVModelMessageCapture* capture = g_capture; capture; capture = capture->m_outer) {
    capture->m_messages.push_back(message);
    if (capture->m_previousHandler != Keep) {
      capture->m_previousHandler(message);
      return;
    }
  }
}
