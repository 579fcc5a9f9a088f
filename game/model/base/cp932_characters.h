#pragma once
// The characters Windows' code page 932 (the game's Shift-JIS) can write: what tells a
// text of UTF-8 meant for the game (text_encoding.h) from Shift-JIS bytes that happen to
// read as UTF-8 too, whose characters are mostly ones the code page has no bytes for.
#include <cstdint>

// Whether code page 932 writes the Unicode code point as one Shift-JIS character that the
// game's readers take whole: a byte below 0x80, a half-width katakana (0xA1-0xDF), or a
// lead byte with its trail (0x40-0xFC but 0x7F). False above U+FFFF, for surrogates, and for
// the few code points the code page writes as single bytes no Shift-JIS text holds (U+0080,
// U+F8F0-U+F8F3).
bool IsCp932Character(uint32_t codePoint);
