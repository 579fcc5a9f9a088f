// INI documents: the line reader, the scrambled names and values, the look-ups
// and writing the document back; a written document must read back the same, never
// refused (a text that would read as UTF-8 is written so that it does not), also by a
// reader that takes Shift-JIS alone, as the settings' does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/model/base/model_messages.h"
#include "game/model/files/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler([](const char*) {});
  CZVIniFile document;
  document.SetDocumentKey(size > 0 ? data[0] * 131 : 0);
  document.SetShiftJisOnly(size > 0 && (data[0] & 1));
  // A refused document (UTF-8 text after a byte order mark or Japanese UTF-8 without it,
  // UTF-16, a zero byte; a byte that is no Shift-JIS where only Shift-JIS is taken) holds
  // nothing.
  if (document.LoadFromMemory(reinterpret_cast<const char*>(data), size) != 0 &&
      (document.GetSectionCount() != 0 || document.GetRefusal().empty()))
    __builtin_trap();

  std::string key, value, section;
  for (int s = -1; s <= document.GetSectionCount(); ++s) {
    for (int k = -1; k <= document.GetKeyCount(s); ++k) {
      if (document.GetKeyAt(s, k, key) == 0 && document.GetValueAt(s, k, value) == 0) {
        std::string encoded, found;
        if (document.EncodeName(key, encoded) != 0 || document.FindKey(s, encoded) < 0) __builtin_trap();
      }
    }
  }
  document.GetValue("data", "tilewidth", value);
  document.FindTranslationSection();

  const std::string text = document.ToText();
  CZVIniFile again;
  again.SetDocumentKey(document.GetDocumentKey() + 1);
  if (again.LoadFromMemory(text.data(), text.size()) != 0) __builtin_trap();
  if (again.GetPassedOverCount() != 0 || again.GetCommentCount() != 0 || again.ToText() != text) __builtin_trap();
  return 0;
}
