// INI documents: the line reader, the scrambled names and values, the look-ups
// and writing the document back; a written document must read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/model/base/model_messages.h"
#include "game/model/files/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler([](const char*) {});
  CZVIniFile document;
  document.SetDocumentKey(size > 0 ? data[0] * 131 : 0);
  // A refused document (UTF-8 text after a byte order mark, UTF-16, a zero byte) holds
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
  again.LoadFromMemory(text.data(), text.size());
  if (again.ToText() != text) __builtin_trap();
  return 0;
}
