// File-name pattern matching for listings: "*" matches a run of characters, "?" one
// byte. Name and pattern are expected upper-cased; a double-byte character of the given
// set is compared as a whole.
#pragma once

// 0 when the name matches the pattern, -1 otherwise.
//
// After a run of "*" the name skips to the first place where the next pattern character
// matches; there is no backtracking, and the pattern must use up the name exactly, so
// "*.*" does not match a name without a dot and "AB*" does not match "AB".
int MatchWildcard(const char* name, const char* pattern, int charSet);
