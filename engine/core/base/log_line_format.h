// Line-end conversion and the file path of the log.
#pragma once

#include <cstddef>

// Copies text (length bytes) into out, turning every "\n" not preceded by "\r" into
// "\r\n", until the first "\n" that is preceded by "\r": from there the rest is copied
// as it stands. out must hold 2 x length + 1 bytes; the copy is terminated. Returns the
// converted length.
size_t LogConvertLineEnds(const char* text, size_t length, char* out);

// folder, then the separator unless the folder already ends with it, then name, into out.
// A trail byte of a double-byte character (of the current character set) that equals the
// separator does not end the folder: "...\x83\x5C" ("ソ") still gets one. 0, or -1 for an
// empty folder or a path that does not fit outSize.
int LogJoinPath(const char* folder, char separator, const char* name, char* out, size_t outSize);
