// The buildings sheet: one 32 x 32 picture per row of the buildings table,
// drawn over the terrain with black as the colour key. Colony buildings are
// told apart at a glance by their colours (red roofs for towns, blue and gold
// for the capital, straw for villages, violet stone and red light for the
// evil army's tower and castle); the facility buildings by their yards.
#include <algorithm>
#include <cmath>

#include "tools/artgen/sheets.h"
#include "tools/artgen/sprite_kit.h"

namespace art {

namespace {

void Town(Canvas& c) {
  House(c, 3, 4, 12, 6, 6, kRoof, kCream);
  House(c, 17, 2, 12, 7, 6, kRoof, kWood);
  Tree(c, 27, 20, 3);
  House(c, 8, 14, 15, 7, 8, kRoof, kCream);
  // A cobbled square in front.
  for (int i = 6; i < 26; ++i) c.Set(i, 30, (i % 3) ? kStone[3] : kStone[2]);
}

void Capital(Canvas& c) {
  Battlement(c, 1, 18, 30, 12, kStone);
  Tower(c, 1, 6, 6, 13, 6, kSlate, kStone, kGold[3]);
  Tower(c, 25, 6, 6, 13, 6, kSlate, kStone, kGold[3]);
  House(c, 8, 5, 16, 8, 8, kSlate, kCream);
  Flag(c, 16, 5, 5, kGold);
  // The gate.
  for (int j = 24; j < 30; ++j)
    for (int i = 13; i < 19; ++i)
      c.Set(i, j, (j == 24 && (i == 13 || i == 18)) ? kStone[2] : (i == 13 ? kWood[2] : kWood[0]));
  c.Set(16, 27, kGold[3]);
}

void Village(Canvas& c) {
  House(c, 2, 8, 12, 7, 6, kGold, kWood);
  House(c, 16, 13, 12, 7, 6, kGold, kWood);
  // A hay stack.
  Mask hay(8, 7);
  hay.Ellipse(4, 4, 4, 3.5);
  Shade(c, hay, 4, 23, kGold, 2, false);
  Tree(c, 24, 6, 4);
}

void EvilTower(Canvas& c) {
  Tower(c, 10, 2, 12, 24, 9, kEvil, kEvil, kEmber[3]);
  // Glowing windows, spikes and a broken foot.
  for (int j : {14, 19})
    for (int i : {13, 18}) {
      c.Set(i, j, kEmber[4]);
      c.Set(i, j + 1, kEmber[2]);
    }
  for (int i : {8, 23}) {
    c.Set(i, 22, kEvil[1]);
    c.Set(i, 23, kEvil[1]);
    c.Set(i, 24, kEvil[2]);
  }
  for (int i = 7; i < 25; ++i) c.Set(i, 29 + (i % 3 == 0), kEvil[0]);
  c.Set(16, 1, kEmber[3]);
  c.Set(16, 0, kEmber[4]);
}

void EvilCastle(Canvas& c) {
  Battlement(c, 2, 16, 28, 14, kEvil);
  Tower(c, 2, 3, 7, 14, 8, kEvil, kEvil, kEmber[4]);
  Tower(c, 23, 3, 7, 14, 8, kEvil, kEvil, kEmber[4]);
  Tower(c, 12, 0, 8, 17, 9, kEvil, kEvil, kEmber[4]);
  // A gate like a maw, lit from inside.
  for (int j = 22; j < 30; ++j)
    for (int i = 12; i < 20; ++i) {
      double dx = i - 15.5, dy = j - 22.0;
      if (j < 24 && dx * dx > (j - 19) * 4.0) continue;
      c.Set(i, j, dy > 5 ? kEmber[1] : kEmber[0]);
    }
  for (int i : {13, 15, 17}) c.Set(i, 22, kSnowRock[4]);  // teeth
  c.Set(6, 19, kEmber[3]);
  c.Set(26, 19, kEmber[3]);
}

void Farm(Canvas& c) {
  // Fields of ripe wheat and green crops in rows.
  for (int j = 14; j < 31; ++j)
    for (int i = 1; i < 31; ++i) {
      bool wheat = i < 16;
      Rgb col = (j % 3 == 0) ? (wheat ? kGold[1] : kGrass[1]) : (wheat ? kGold[3] : kGrass[3]);
      if (j % 3 == 1) col = wheat ? kGold[2] : kGrass[2];
      if (i == 16) col = kEarth[2];
      c.Set(i, j, col);
    }
  House(c, 2, 1, 14, 7, 6, kRoof, kWood);
  // A silo.
  Tower(c, 20, 1, 7, 9, 4, kRoof, kCream, kWood[1]);
}

void Lumbermill(Canvas& c) {
  House(c, 2, 2, 17, 8, 8, kWood, kWood);
  // A pile of logs, ends showing their rings.
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 4 - row; ++k) {
      int cx = 7 + k * 5 + row * 2 + 2, cy = 28 - row * 4;
      for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i)
          if (i * i + j * j <= 5)
            c.Set(cx + i, cy + j, (i * i + j * j <= 1) ? kWood[4] : (i + j < 0 ? kWood[3] : kWood[2]));
    }
  // A saw blade on a trestle beside the shed.
  Mask blade(9, 9);
  blade.Ellipse(4.5, 4.5, 4.5, 4.5);
  Shade(c, blade, 21, 6, kStone, 3, false);
  c.Set(25, 10, kStone[0]);
  for (int j = 15; j < 21; ++j) {
    c.Set(22, j, kWood[1]);
    c.Set(28, j, kWood[1]);
  }
}

void Mine(Canvas& c) {
  Mask hill(32, 24);
  hill.Ellipse(16, 20, 16, 15);
  Shade(c, hill, 0, 6, kStone, 2, false);
  // The adit: a dark mouth framed in timber.
  for (int j = 14; j < 27; ++j)
    for (int i = 10; i < 22; ++i) {
      bool frame = i == 10 || i == 11 || i == 20 || i == 21 || j == 14 || j == 15;
      c.Set(i, j, frame ? (i == 10 || j == 14 ? kWood[3] : kWood[1]) : kInk);
    }
  // Rails and an ore cart.
  for (int j = 26; j < 32; ++j) {
    c.Set(13, j, kStone[1]);
    c.Set(18, j, kStone[1]);
    if (j % 2 == 0)
      for (int i = 12; i < 20; ++i) c.Set(i, j, kWood[1]);
  }
  for (int j = 22; j < 27; ++j)
    for (int i = 12; i < 20; ++i) c.Set(i, j, j == 22 ? kRust[3] : (j < 25 ? kRust[2] : kRust[1]));
  for (int i : {13, 15, 17}) c.Set(i, 21, kStone[0]);
  c.Set(14, 21, kMithril[3]);
}

}  // namespace

Canvas DrawBuildingSheet(const CsvRows& buildings) {
  struct Item {
    int id, x, y;
  };
  std::vector<Item> items;
  int width = kTile, height = kTile;
  for (size_t r = 0; r < buildings.size(); ++r) {
    if (buildings[r].empty() || !IsNumberCell(buildings[r][0]) || buildings[r][0].find('.') != std::string::npos)
      continue;
    Item it{CellInt(buildings, r, 0), CellInt(buildings, r, 2), CellInt(buildings, r, 3)};
    items.push_back(it);
    width = std::max(width, it.x + kTile);
    height = std::max(height, it.y + kTile);
  }
  Canvas sheet(width, height);
  for (const Item& it : items) {
    Canvas tile(kTile, kTile);
    switch (it.id) {
      case 301:
        Town(tile);
        break;
      case 302:
        Capital(tile);
        break;
      case 303:
        Village(tile);
        break;
      case 311:
        EvilTower(tile);
        break;
      case 312:
        EvilCastle(tile);
        break;
      case 401:
        Farm(tile);
        break;
      case 411:
        Lumbermill(tile);
        break;
      case 421:
        Mine(tile);
        break;
      default:
        Town(tile);
        break;
    }
    Outline(tile, 0, 0, kTile, kTile);
    sheet.Paste(tile, 0, 0, kTile, kTile, it.x, it.y, false);
  }
  return sheet;
}

}  // namespace art
