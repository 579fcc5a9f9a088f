#pragma once
// How every reader of a text file the game reads takes its bytes: every data table, the
// settings files and the text table, all of them Shift-JIS.
//
// UTF-8's byte order mark says that the file was saved as UTF-8, so passing over it is
// honest only where UTF-8 and Shift-JIS read alike: a file that holds ASCII alone after
// the mark reads the same in both, and its readers pass over the mark (the data check
// notes it in the log). Any other byte after the mark is a character of UTF-8, which the
// game would show as garbled Shift-JIS or read as a number that is none; such a file is
// refused, naming the mark and the file, as no reader can tell what its text was meant to
// say.
//
// Saved as UTF-8 without the mark (what Windows' own editor saves by default), a file's
// Japanese text is often well-formed Shift-JIS too, and would be read as other characters
// and written back changed: it is refused naming UTF-8 without its mark when its bytes are
// strict UTF-8 whose characters beyond ASCII are all ones code page 932 can write, one of
// them at least kana, a kanji or a full-width form (cp932_characters.h). Shift-JIS text
// is hardly ever all of that; a few short texts are (Shift-JIS "縲。" is UTF-8 "、B"), and
// the one file the game writes, the settings, is written so that it never is (ini_file.h).
//
// A file saved as UTF-16 (a Windows editor's "Unicode", a shell's redirection) is refused
// naming UTF-16, whether it begins with its mark (FF FE, FE FF) or not: read as Shift-JIS
// its every other byte is a zero, and a reader would report only what follows from that
// (a section missing, a number that is none). A zero byte anywhere else is refused by the
// file's reader naming its row and column: the game's strings end at a zero byte, so the
// text after it would be lost without a word.
#include <cstddef>
#include <string>

// Whether the bytes begin with UTF-8's mark.
bool HasUtf8Mark(const char* data, size_t size);

// How a reader takes the bytes of a file. True when they can be read: data and size are
// moved past a UTF-8 mark followed by ASCII alone, and left as they are otherwise (zero
// bytes that are no UTF-16 are the reader's to name). False when the whole file is to be
// refused, with the reason in *reason, written after the file's name and its first line,
// "(1): ": UTF-8 text after the mark, UTF-8 Japanese text without it, or UTF-16.
bool TakeTextBytes(const char*& data, size_t& size, std::string* reason);

// Whether the bytes are strict UTF-8: no byte that starts no character, no character cut
// short, no overlong form, no surrogate, nothing above U+10FFFF. ASCII alone is.
bool IsStrictUtf8(const char* data, size_t size);

// For a file the game writes back, which it must read as written: true when every byte
// is part of a Shift-JIS character (string_utils.h's SjisCharacterLength). Else false,
// with the line of the first byte that is not in *line (1-based; lines end as NextLine
// ends them) and the reason in *reason, written after "<file>(<line>): ", saying that the
// file looks like UTF-8 when it is strict UTF-8.
bool TakeShiftJisOnly(const char* data, size_t size, int* line, std::string* reason);

// The reason a reader gives for a zero byte in a file that is no UTF-16, written after the
// file's name and the line: "<where>に 0x00 のバイトがあります ...", where saying where in
// the line it stands ("3列目" for a table's cell, "9 バイト目" for a byte of an INI line).
std::string ZeroByteRefusal(const std::string& where);
