// The "graphbox" table, read as game/model/tables/skin_block.h says (the start's check of
// the skin picture reads it so too): a skin a block of six rows, its name, its colours and
// the places of its nine slices on the skin picture.
#include <memory>
#include <string>

#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/skin_block.h"
#include "game/ui/toolkit/resource_manager.h"

static_assert(ZVSkinBlock::kSliceCount == CUI_Skin::kSliceCount, "a skin's slices are a block's");

int CUI_ResourceManager::LoadSkins(int picture) {
  ClearSkins();
  const CZVCsvTable& table = *FindDataTable("graphbox");
  int result = 0;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    const char* name = table.GetCell(0, row);
    // Reading goes on with the row after the name row, so a name inside a refused block
    // still starts its own.
    if (!IsSkinNameCell(name)) continue;
    ZVSkinBlock block;
    if (!ReadSkinBlock(table, row, &block)) {
      result = -1;
      continue;
    }
    auto skin = std::make_unique<CUI_Skin>();
    skin->picture = picture;
    for (int i = 0; i < CUI_Skin::kSliceCount; ++i) {
      skin->x[i] = block.x[i];
      skin->y[i] = block.y[i];
      skin->w[i] = block.w[i];
      skin->h[i] = block.h[i];
    }
    skin->textRed = block.colours[0];
    skin->textGreen = block.colours[1];
    skin->textBlue = block.colours[2];
    skin->edgeRed = block.colours[3];
    skin->edgeGreen = block.colours[4];
    skin->edgeBlue = block.colours[5];
    m_skins[name] = std::move(skin);
  }
  return result;
}
