// The library's own string and memory functions.
//
// Library text is zero-terminated bytes in a double-byte character set (Shift-JIS
// here). These functions know which bytes lead a double-byte character, so a search
// for a separator or an upper-casing pass never splits a character: the trail byte of
// "ソ" is 0x5C, the same value as a backslash.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>  // defines the printf flavour that MinGW checks formats against

#if defined(__MINGW32__)
#define ZV_PRINTF_LIKE(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#elif defined(__GNUC__)
#define ZV_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZV_PRINTF_LIKE(fmt, args)
#endif

// Character sets as the library numbers them.
enum CharSet {
  kCharSetShiftJis = 1,  // code page 932
  kCharSetHangul = 2,    // code page 949
  kCharSetBig5 = 3,      // code page 950
  kCharSetGb2312 = 4,    // code page 936
};

// The current character set (1 at process start) and code page (0 at process start).
void SetCharSet(int charSet);
int GetCharSet();
void SetCodePage(int codePage);
int GetCodePage();

// 1 when the byte leads a double-byte character of the set. Sets 2-4: any byte with
// bit 7 set. Any other value (1, and 0 as archives pass it): 0x81-0x9F and 0xE0-0xFC.
int IsDoubleByteLead(unsigned char byte, int charSet);

// Walking from the start of the string: 0 when the byte at index is a single-byte
// character, 1 a lead byte, 2 a trail byte; -1 when index is negative or lies at or
// past the terminator.
int ClassifyCharAt(const char* string, int index, int charSet);

// Copies source with its terminator; returns destination.
char* CopyString(char* destination, const char* source);
// Copies at most n bytes of source and then always a terminator, so the destination
// must hold n + 1 bytes; n <= 0 gives an empty string. Returns destination.
char* CopyStringN(char* destination, const char* source, int n);
// Appends source to destination; returns destination.
char* AppendString(char* destination, const char* source);
// Bytes before the terminator.
int StringLength(const char* string);

// First byte-wise occurrence of text in string; null when absent or when text is empty.
const char* FindSubstring(const char* string, const char* text);
inline char* FindSubstring(char* string, const char* text) {
  return const_cast<char*>(FindSubstring(static_cast<const char*>(string), text));
}
// First occurrence of the single-byte character, stepping over double-byte characters
// of the current character set (a trail byte never matches); null when absent or when
// byte is 0.
const char* FindChar(const char* string, unsigned char byte);
inline char* FindChar(char* string, unsigned char byte) {
  return const_cast<char*>(FindChar(static_cast<const char*>(string), byte));
}

// 0 when equal, 1 otherwise (no ordering).
int CompareStrings(const char* a, const char* b);
// 0 when the first n bytes are equal, 1 otherwise. Bytes after a terminator are compared
// too, so both buffers must hold n readable bytes.
int CompareStringsN(const char* a, const char* b, int n);
// a-z to A-Z in place, stepping over double-byte characters of the current set.
char* UpperCaseString(char* string);

// Formatting into a caller's buffer of the given size. The text is cut to fit and always
// terminated; the result is the number of bytes stored before the terminator, or -1 for
// a null buffer, a size of 0 or a format error.
int FormatV(char* buffer, size_t size, const char* format, va_list args) ZV_PRINTF_LIKE(3, 0);
int FormatToBuffer(char* buffer, size_t size, const char* format, ...) ZV_PRINTF_LIKE(3, 4);

// memset; returns the value's low byte, or 0 for n = 0.
int FillBytes(void* buffer, int value, size_t n);
// Stores value into n ints.
void FillInts(int* buffer, int value, size_t n);
// 0 when the n bytes are equal, 1 otherwise.
int CompareBytes(const void* a, const void* b, size_t n);
// Forward copy, not for overlapping blocks; returns n.
size_t CopyBytes(void* destination, const void* source, size_t n);
// Copy that is safe for overlapping blocks; returns n.
size_t MoveBytes(void* destination, const void* source, size_t n);

// Digits 0-9 then a-z, a leading minus sign for negative values, "0" for 0. The buffer
// must hold 34 bytes for radix 2 (sign, 32 digits, terminator). A radix outside 2-36
// gives an empty string. Returns buffer.
char* IntToString(int value, char* buffer, int radix);
