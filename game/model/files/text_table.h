#pragma once
// The program-wide text table: every text the player sees is looked up by key;
// a missing key answers the key itself.
#include <string>

class CZVIniFile;

// The letters that a backslash makes an escape of in a text: "\n" alone, a line break (the
// settings files have none). As in the data tables, a double-byte character whose second
// byte is a backslash right before it is corrupted.
extern const char kTextEscapeLetters[];

// Empties the table and fills it from the section "translation" of an INI
// file; "\n" in a value becomes a line break. A missing file or section leaves
// the table empty, as does a file its reader refuses (text_encoding.h). 0.
int LoadTextTable(const std::string& path);
// The same from a document already in memory.
int FillTextTable(const CZVIniFile& document);

// The text of a key, or the key itself when the table lacks it. 0.
int GetText(const std::string& key, std::string& out);
std::string GetText(const std::string& key);
