#pragma once
// Small byte-string helpers shared by the game's file readers and the user
// interface. Texts are Shift-JIS; the helpers that split paths know where a
// double-byte character begins, the others work byte by byte.
#include <cstdint>
#include <string>

// Every occurrence of pattern, searched from the left, is replaced; the search
// resumes after the inserted text. 0, or -1 for an empty pattern.
int ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);

// -1: null, empty or not a number; 0: digits only; 1: digits with one inner
// point. No sign, blanks or exponent.
int IsNumberString(const char* text);

// path := program folder + path, then every backslash becomes "/" (the
// trail byte of a double-byte character is left alone). 0, or -1 when the
// program folder is unknown (path unchanged).
int MakeExePath(std::string& path);

// Replaces the program folder that MakeExePath and relative file lists use;
// an empty text goes back to the folder of the program file. For tools and
// tests that run the model over another data folder.
void SetProgramFolderOverride(const std::string& folder);
const std::string& GetProgramFolderOverride();

// The file name with its extension (no folder). 0.
int GetFileNamePart(std::string& out, const std::string& path);

// The extension with its leading point, empty when there is none. 0.
int GetExtensionPart(std::string& out, const std::string& path);

// The folder part of a path, up to and including its last separator. 0.
int GetFolderPart(std::string& out, const std::string& path);

// Removes spaces and tabs at both ends; a text of blanks only is left as it is.
int TrimBlanks(std::string& text);

// key := text before the first "=", value := text after it; 0. Without "=" the
// key is the whole line, the value empty and the result -1.
int SplitKeyValue(const std::string& line, std::string& key, std::string& value);

// Decimal, zero-padded on the left to at least three characters.
int FormatGroupDigits(int value, std::string& out);

// Decimal with a comma between groups of three digits and a leading minus.
int FormatMoney(std::string& out, int64_t value);

// printf into a shared 1024-byte buffer, copied to out. A longer result is cut
// to 1023 bytes (never inside a double-byte character). Main thread only. 0.
int FormatString(std::string& out, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Numbers in table cells and settings, read by the "C" rules whatever the
// user's locale: leading blanks, an optional sign, then as many characters as
// form a number; a text that does not begin with a number reads as 0.
// Integers out of range are clamped; a decimal that no double holds (beyond
// about 1.8e308, so small that it is lost, an infinity or not a number) reads
// as 0.
int TextToInt(const char* text);
double TextToDouble(const char* text);
// TextToDouble's own reading, telling whether the text held a number: true and the
// number read ("1e2", " +2.5x" and "-0" all hold one), or false, the value left alone,
// for a text that does not begin with a number or begins with one no double holds. The
// data checks take a decimal cell exactly as the tables' readers do through this.
bool ReadLeadingDouble(const char* text, double* value);

// A cell that holds a decimal integer (blanks around it and a leading sign allowed) that
// fits an int: true and the value. Anything else, an empty or missing cell included, is
// false and leaves the value alone.
bool ParseIntCell(const char* text, int* value);

// The next line of a text from *position on, without its line end, and *position moved
// past it. LF, CR LF and a CR alone each end a line, so a file reads the same whatever
// system saved it. False once the text is used up, so a text that ends with a line end
// has no empty last line. Every text file of the game is split into lines here.
bool NextLine(const char* data, size_t size, size_t* position, std::string& line);

// True for the first byte of a Shift-JIS double-byte character.
inline bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The length of the longest start of the text, at most bytes long, that does not end in
// the first half of a double-byte character (or at its terminating zero).
size_t SjisPrefixLength(const char* text, size_t size, size_t bytes);

// The length of the Shift-JIS character at text[at]: 1 for a single-byte one, 2 for a
// double-byte one, 0 when the byte starts none (a byte Shift-JIS does not use, or a lead
// byte without its second byte).
size_t SjisCharacterLength(const char* text, size_t size, size_t at);
// The text with every byte that starts no Shift-JIS character written as \xNN (two
// upper-case hexadecimal digits), so that a message quoting damaged data stays readable
// and whole; Shift-JIS text passes unchanged.
std::string EscapeNonSjisBytes(const std::string& text);
