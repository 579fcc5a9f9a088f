// The "invasion" table of army sprites. Whatever it holds, loading refuses rows instead of
// reading outside them, and a player over what loaded draws every sprite the markers use
// through a few frame changes.
#include <cstddef>
#include <cstdint>

#include "game/model/tables/data_tables.h"
#include "game/ui/map/army_sprites.h"
#include "tests/ui/ui_fake_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui_test::BindFake();
  FindDataTable("invasion")->LoadFromMemory(reinterpret_cast<const char*>(data), size, "invasion.csv");
  LoadArmySprites();
  CZVArmySpritePlayer player;
  player.Bind(GetArmySpriteTable());
  for (int id : {53, 50, 51, 52, 73, 70, 71, 72, 0, 10}) player.Add(id);
  for (int frame = 0; frame < 5; ++frame) {
    ui_test::Fake().now += 300;
    player.DrawAll();
  }
  FreeArmySprites();
  return 0;
}
