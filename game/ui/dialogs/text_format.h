// Texts of the text table used as printf formats. The table is data: a format may name
// more values, or values of other types, than the caller hands it, and a name or a table
// text may be of any length. So a format is checked against the values first, and the
// result is cut to the buffer the text is meant for, never inside a double-byte
// character.
#pragma once

#include <cstddef>
#include <string>

// Whether every conversion of the format takes the next value of the signature, one
// letter a value: 's' a string, 'd' an int. Fewer conversions than values pass ("%%"
// is no conversion); widths, precisions and flags pass, "*" and every other conversion
// are refused.
bool FormatFitsValues(const char* format, const char* signature);

// out := the format filled with the values, at most bufferSize - 1 bytes (the last
// whole character kept). A format that does not fit the signature is taken as it stands,
// cut the same way. 0; -1 for a null format or a zero buffer (out empty).
int FormatTableText(std::string& out, size_t bufferSize, const char* format, const char* signature, ...);

// The text cut to at most maxBytes bytes, never inside a double-byte character (a lead
// byte without its trail byte is dropped).
std::string CutToWholeCharacters(const std::string& text, size_t maxBytes);
