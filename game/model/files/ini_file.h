#pragma once
// A text file of [section] lines and key=value lines, held in memory with its
// names and values scrambled under a per-document key and written back as
// plain text. A file is Shift-JIS, taken as text_encoding.h says: UTF-8's byte order mark
// is passed over before ASCII alone, and a file of UTF-8 text after it, of UTF-8 Japanese
// text without it, one saved as UTF-16 or one with a zero byte in a line is refused.
//
// Lines of blanks, tabs and full-width spaces are blank. A line whose first character but
// blanks is ";" or "#" is a comment: the format has none, so it is passed over, and a
// document written holds none. Other lines that are no section line, and key lines outside
// any section or with a name names cannot hold, are passed over too.
#include <cstddef>
#include <string>
#include <vector>

class CZVIniFile {
 public:
  CZVIniFile() = default;

  void SetDocumentKey(int key) { m_documentKey = key; }
  int GetDocumentKey() const { return m_documentKey; }

  // Adds the file's sections and keys to the document and remembers the
  // path. 0, or -1 (with a message) when it cannot be read or is refused; a refused
  // file adds nothing, and its reason stays in GetRefusal (so does the reason of a file
  // that is there but whose bytes the system would not give). Lines that are neither
  // blank nor taken into the document (no section or key line, a name with a character
  // names cannot hold, a key line outside any section) are passed over and counted, and
  // so are comment lines, apart.
  int Load(const std::string& path);
  // The same over bytes in memory, name standing in for the path in a message; no path
  // is remembered.
  int LoadFromMemory(const char* data, size_t size, const std::string& name = "INIファイル");
  // Writes the document to the remembered path (through a temporary file).
  // 0, or -1 without a path or when the file cannot be written. A file that Load did not
  // read as it was written, at that path (refused, there but unreadable, or with lines or
  // comments passed over), is first kept aside (keep_aside.h: "<path>.bad" or the next
  // free name), and nothing is written when it cannot be: what the game could not read is
  // never lost to what it writes.
  int Save();
  // Whether the next Save keeps the file at the path aside first, and a change of that
  // (the settings, having taken the lines passed over in another way, need not keep it).
  bool WillKeepAsideOnSave() const { return !m_asidePath.empty() && m_asidePath == m_path; }
  void SetKeepAsideOnSave(bool keep) { m_asidePath = keep ? m_path : std::string(); }
  // The document as it would be written. A text that its readers would take as UTF-8
  // (text_encoding.h: a few texts of Shift-JIS, names among them, are UTF-8 Japanese too)
  // ends with a line of one full-width space, which no UTF-8 holds, so that what the game
  // writes is always read back as written.
  std::string ToText() const;
  // A document whose every byte must be Shift-JIS (the settings file, which the game
  // writes back): the next load refuses a file with a byte that starts no Shift-JIS
  // character, naming its line (text_encoding.h's TakeShiftJisOnly).
  void SetShiftJisOnly(bool only) { m_shiftJisOnly = only; }
  // A document written in UTF-8 (a host tool's own description, whose values the tool
  // converts itself): the next load takes its bytes as they are, refusing only a zero byte.
  void SetUtf8Text(bool utf8) { m_utf8Text = utf8; }

  // Look-ups by plain names. 0, or -1 when the section or key is missing
  // (out is then left as it was).
  int GetValue(const std::string& section, const std::string& key, std::string& out) const;
  // The same with names already in encoded form.
  int GetValueRaw(const std::string& encodedSection, const std::string& encodedKey, std::string& out) const;

  // Section index, -1. Names compare exactly; the first match wins.
  int FindSection(const std::string& encodedName) const;
  // Key index within a section, -1.
  int FindKey(int section, const std::string& encodedKey) const;
  int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
  int GetKeyCount(int section) const;
  // Decoded key name / value by position. 0, or -1 for a bad position.
  int GetKeyAt(int section, int key, std::string& out) const;
  int GetValueAt(int section, int key, std::string& out) const;
  // The line of its file a key was read from (1-based); 0 for a bad position or a key the
  // document was given (SetSettingValue).
  int GetKeyLine(int section, int key) const;
  // Index of the section named "translation", -1.
  int FindTranslationSection() const;

  // Stores a value under a key of the settings section (both names held by
  // the settings code in encoded form), creating section and key at the end
  // when missing. 0.
  int SetSettingValue(const std::string& value, const std::string& encodedKey);

  static bool IsSectionLine(const std::string& line);
  static bool IsKeyValueLine(const std::string& line);

  // Names may hold only a-z, 0-9, blank, "+", "-" and "_". EncodeName
  // answers -1 (out unchanged) for any other character.
  int EncodeName(const std::string& plain, std::string& out) const;
  int DecodeName(const std::string& encoded, std::string& out) const;
  void EncodeValue(const std::string& plain, std::string& out) const;
  void DecodeValue(const std::string& encoded, std::string& out) const;

  // Why the last load refused the file's bytes, as its message said it (the file's name
  // and line first); empty after a load that read them or found no file.
  const std::string& GetRefusal() const { return m_refusal; }
  // How many lines the last load passed over, and the first of them (1-based; 0: none),
  // comments not counted.
  int GetPassedOverCount() const { return m_passedOverCount; }
  int GetFirstPassedOverLine() const { return m_firstPassedOver; }
  // How many comment lines the last load passed over, and the first of them.
  int GetCommentCount() const { return m_commentCount; }
  int GetFirstCommentLine() const { return m_firstComment; }

  const std::string& GetPath() const { return m_path; }
  // Where Save writes (a document whose file could not be read is written anew).
  void SetPath(const std::string& path) { m_path = path; }

 private:
  struct Section {
    std::string name;                 // encoded
    std::vector<std::string> keys;    // encoded
    std::vector<std::string> values;  // encoded
    std::vector<int> lines;           // of the keys in the file; 0: given by SetSettingValue
  };

  // False (with the message) when the bytes are refused; nothing is added then.
  bool ParseText(const char* data, size_t size, const std::string& name);
  bool Refuse(const std::string& refusal);

  std::vector<Section> m_sections;
  std::string m_path;
  std::string m_refusal;
  std::string m_asidePath;  // the file Load did not read as written, kept aside by a save over it
  int m_passedOverCount = 0;
  int m_firstPassedOver = 0;
  int m_commentCount = 0;
  int m_firstComment = 0;
  int m_documentKey = 0;
  bool m_shiftJisOnly = false;
  bool m_utf8Text = false;
};
