// Japanese line breaking for wrapped text: closing brackets and punctuation (、。，．）」
// and the like, small kana, the long-vowel mark, iteration marks) never begin a line,
// and opening brackets (（「『 and the like) never end one. Characters are one Shift-JIS
// character each: one byte, or a lead byte and its trail.
#pragma once

// Whether the character of length bytes at text may not begin a line.
bool CannotStartLine(const char* text, int length);
// Whether the character of length bytes at text may not end a line.
bool CannotEndLine(const char* text, int length);
