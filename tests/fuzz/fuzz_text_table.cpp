// The text table filled from the "translation" section of an INI document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/model/base/model_messages.h"
#include "game/model/files/ini_file.h"
#include "game/model/files/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetModelMessageHandler([](const char*) {});
  CZVIniFile document;
  document.LoadFromMemory(reinterpret_cast<const char*>(data), size);
  FillTextTable(document);
  int section = document.FindTranslationSection();
  std::string key, text;
  for (int i = 0; i < document.GetKeyCount(section); ++i) {
    document.GetKeyAt(section, i, key);
    GetText(key, text);
    if (text.find("\\n") != std::string::npos) __builtin_trap();  // every escaped line break is replaced
  }
  GetText("", text);
  return 0;
}
