#pragma once
// Where the game model's readers send the reason for refusing a file or a
// row. By default the lines go to stderr; a caller (the program's log, the data
// check, a tool, a test) may take them instead.
#include <string>
#include <vector>

using ZVModelMessageHandler = void (*)(const char* message);

// Installs a handler; null restores the default. Returns the previous one.
ZVModelMessageHandler SetModelMessageHandler(ZVModelMessageHandler handler);

// Formats one message line (no line break needed), writes the bytes that are no Shift-JIS
// as \xNN (EscapeNonSjisBytes) and hands it on.
void ReportModelMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Keeps a copy of every message reported while it lives, each still handed to the
// handler installed before it (so the log keeps them too). Captures nest: an inner one
// passes its messages on to the outer one. Main thread only.
class CZVModelMessageCapture {
 public:
  CZVModelMessageCapture();
  ~CZVModelMessageCapture();
  CZVModelMessageCapture(const CZVModelMessageCapture&) = delete;
  CZVModelMessageCapture& operator=(const CZVModelMessageCapture&) = delete;

  const std::vector<std::string>& GetMessages() const { return m_messages; }

 private:
  static void Keep(const char* message);

  std::vector<std::string> m_messages;
  ZVModelMessageHandler m_previousHandler;
  CZVModelMessageCapture* m_outer;
};
