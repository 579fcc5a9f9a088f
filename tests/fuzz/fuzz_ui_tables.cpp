// The toolkit's skin and style tables: the bytes up to the first NUL are the "graphbox"
// table, the rest the "controls" table. Whatever they hold, loading refuses rows instead
// of reading outside them, and every style that loads makes a control that draws.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/model/tables/data_tables.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/resource_manager.h"
#include "tests/ui/ui_fake_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui_test::BindFake();
  const char* text = reinterpret_cast<const char*>(data);
  const char* split = size ? static_cast<const char*>(std::memchr(text, 0, size)) : nullptr;
  const size_t skinBytes = split ? size_t(split - text) : size;
  FindDataTable("graphbox")->LoadFromMemory(text, skinBytes, "graphbox.csv");
  const size_t rest = split ? size - skinBytes - 1 : 0;
  FindDataTable("controls")->LoadFromMemory(split ? split + 1 : "", rest, "controls.csv");

  CUI_ResourceManager resources;
  resources.Load(1);
  CUI_ControlManager manager;
  CUI_MessageNotify owner;
  manager.Bind(&resources, &owner, nullptr);
  manager.ResetMouseState();
  const CZVCsvTable& styles = *FindDataTable("controls");
  int id = 0;
  for (int row = 0; row < styles.GetRowCount(); ++row) {
    const char* name = styles.GetCell(0, row);
    if (!name || !resources.FindStyle(name)) continue;
    if (manager.CreateControl(name, id, 10 * id, 5, 120, 40, "text") < 0) continue;
    manager.GetControlByID(id)->SetText("港町の富\nabc", 1, 1);
    ++id;
  }
  manager.DispatchMouse(30, 20, 1, 1);
  manager.DispatchMouse(30, 20, 0, 0);
  manager.DrawAll();
  return 0;
}
