#pragma once
// Where the game model's readers send the reason for refusing a file or a
// row. By default the lines go to stderr; a caller (the data check, a tool, a
// test) may take them instead.

using ZVModelMessageHandler = void (*)(const char* message);

// Installs a handler; null restores the default. Returns the previous one.
ZVModelMessageHandler SetModelMessageHandler(ZVModelMessageHandler handler);

// Formats one message line (no line break needed) and hands it on.
void ReportModelMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
