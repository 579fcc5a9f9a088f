#include "tools/artgen/contact_sheet.h"

#include <algorithm>
#include <sstream>

#include "tools/artgen/data_files.h"
#include "tools/artgen/map_scene.h"

namespace art {

namespace {

void Part(Canvas& to, const Canvas& from, int sx, int sy, int w, int h, int dx, int dy) {
  if (w > 0 && h > 0) to.Paste(from, sx, sy, w, h, dx, dy, true);
}

void TileRow(Canvas& to, const Canvas& pic, const SkinSlices& s, int i, int x, int y, int length) {
  if (s.w[i] <= 0) return;
  int n = length / s.w[i];
  for (int k = 0; k < n; ++k) Part(to, pic, s.x[i], s.y[i], s.w[i], s.h[i], x + k * s.w[i], y);
  Part(to, pic, s.x[i], s.y[i], length % s.w[i], s.h[i], x + n * s.w[i], y);
}

void TileColumn(Canvas& to, const Canvas& pic, const SkinSlices& s, int i, int x, int y, int length) {
  if (s.h[i] <= 0) return;
  int n = length / s.h[i];
  for (int k = 0; k < n; ++k) Part(to, pic, s.x[i], s.y[i], s.w[i], s.h[i], x, y + k * s.h[i]);
  Part(to, pic, s.x[i], s.y[i], s.w[i], length % s.h[i], x, y + n * s.h[i]);
}

// A scroll bar as the toolkit lays it out, with its thumb at a given place.
void DrawScrollBar(Canvas& to, const Canvas& pic, const SkinSlices& s, bool vertical, int x, int y, int length,
                   int thumbAt, int thumbLength) {
  Part(to, pic, s.x[0], s.y[0], s.w[0], s.h[0], x, y);
  if (vertical) {
    TileColumn(to, pic, s, 1, x, y + s.h[0], length - s.h[0] - s.h[2]);
    Part(to, pic, s.x[2], s.y[2], s.w[2], s.h[2], x, y + length - s.h[2]);
    const int ty = y + s.h[0] + thumbAt;
    Part(to, pic, s.x[3], s.y[3], s.w[3], s.h[3], x, ty);
    TileColumn(to, pic, s, 4, x, ty + s.h[3], thumbLength - s.h[3] - s.h[5]);
    Part(to, pic, s.x[5], s.y[5], s.w[5], s.h[5], x, ty + thumbLength - s.h[5]);
  } else {
    TileRow(to, pic, s, 1, x + s.w[0], y, length - s.w[0] - s.w[2]);
    Part(to, pic, s.x[2], s.y[2], s.w[2], s.h[2], x + length - s.w[2], y);
    const int tx = x + s.w[0] + thumbAt;
    Part(to, pic, s.x[3], s.y[3], s.w[3], s.h[3], tx, y);
    TileRow(to, pic, s, 4, tx + s.w[3], y, thumbLength - s.w[3] - s.w[5]);
    Part(to, pic, s.x[5], s.y[5], s.w[5], s.h[5], tx + thumbLength - s.w[5], y);
  }
}

Canvas Scaled(const Canvas& c, int percent) {
  Canvas out(std::max(1, c.Width() * percent / 100), std::max(1, c.Height() * percent / 100));
  StretchPart(out, 0, 0, out.Width(), out.Height(), c, 0, 0, c.Width(), c.Height(), false);
  return out;
}

// A mock of a game dialog made from the skins.
Canvas DialogMock(const Canvas& pic, const std::map<std::string, SkinSlices>& skins) {
  Canvas out(560, 330);
  out.Fill(0, 0, out.Width(), out.Height(), kGrass[2]);
  auto box = [&](const char* name, int x, int y, int w, int h) {
    auto it = skins.find(name);
    if (it != skins.end()) DrawSkinBox(out, pic, it->second, x, y, w, h);
  };
  box("frame", 10, 10, 330, 310);
  box("close", 10 + 330 - 23, 14, 18, 16);
  box("listframe", 20, 44, 300, 150);
  for (int c = 0; c < 3; ++c) box(c == 1 ? "header_hover" : "header", 23 + c * 90, 47, 90, 20);
  box("header", 23 + 270, 47, 11, 20);
  for (int r = 0; r < 6; ++r) box(r == 2 ? "row_select" : (r % 2 ? "row_odd" : "row_even"), 23, 67 + r * 20, 278, 20);
  if (skins.count("vscroll")) DrawScrollBar(out, pic, skins.at("vscroll"), true, 301, 67, 124, 20, 40);
  const char* const buttons[] = {"button", "button_hover", "button_down", "button_off"};
  for (int b = 0; b < 4; ++b) box(buttons[b], 20 + b * 76, 206, 70, 26);
  const char* const toggles[] = {"toggle_on", "toggle_on_hover", "toggle_on_down", "toggle_on_off"};
  for (int b = 0; b < 4; ++b) box(toggles[b], 20 + b * 76, 238, 70, 26);
  box("edit", 20, 274, 150, 24);
  box("edit_down", 180, 274, 140, 24);
  if (skins.count("hscroll")) DrawScrollBar(out, pic, skins.at("hscroll"), false, 20, 302, 300, 100, 60);
  box("parchment", 350, 10, 200, 200);
  box("close", 350 + 200 - 27, 17, 18, 16);
  box("statusbar", 350, 220, 200, 30);
  box("panel", 350, 260, 200, 60);
  return out;
}

}  // namespace

void DrawSkinBox(Canvas& to, const Canvas& pic, const SkinSlices& s, int x, int y, int w, int h) {
  Part(to, pic, s.x[0], s.y[0], s.w[0], s.h[0], x, y);
  Part(to, pic, s.x[2], s.y[2], s.w[2], s.h[2], x + w - s.w[2], y);
  Part(to, pic, s.x[6], s.y[6], s.w[6], s.h[6], x, y + h - s.h[6]);
  Part(to, pic, s.x[8], s.y[8], s.w[8], s.h[8], x + w - s.w[8], y + h - s.h[8]);
  if (s.w[1] > 0) TileRow(to, pic, s, 1, x + s.w[0], y, w - s.w[0] - s.w[2]);
  if (s.w[7] > 0) TileRow(to, pic, s, 7, x + s.w[6], y + h - s.h[6], w - s.w[6] - s.w[8]);
  if (s.h[3] > 0) TileColumn(to, pic, s, 3, x, y + s.h[0], h - s.h[0] - s.h[6]);
  if (s.h[5] > 0) TileColumn(to, pic, s, 5, x + w - s.w[2], y + s.h[2], h - s.h[2] - s.h[8]);
  if (s.w[4] > 0 && s.h[4] > 0) {
    const int cw = w - s.w[3] - s.w[5], ch = h - s.h[1] - s.h[7];
    const int ny = ch / s.h[4];
    for (int r = 0; r <= ny; ++r) {
      const int rowH = r < ny ? s.h[4] : ch % s.h[4];
      const int nx = cw / s.w[4];
      for (int k = 0; k <= nx; ++k) {
        const int colW = k < nx ? s.w[4] : cw % s.w[4];
        Part(to, pic, s.x[4], s.y[4], colW, rowH, x + s.w[3] + k * s.w[4], y + s.h[1] + r * s.h[4]);
      }
    }
  }
}

std::map<std::string, SkinSlices> ParseGraphbox(const std::string& table) {
  const CsvRows rows = ParseCsv(table);
  std::map<std::string, SkinSlices> skins;
  for (size_t r = 0; r + 5 < rows.size(); ++r) {
    if (rows[r].empty() || rows[r][0].empty() || IsNumberCell(rows[r][0])) continue;
    SkinSlices s{};
    for (int i = 0; i < 9; ++i) {
      s.x[i] = CellInt(rows, r + 2, i);
      s.y[i] = CellInt(rows, r + 3, i);
      s.w[i] = CellInt(rows, r + 4, i);
      s.h[i] = CellInt(rows, r + 5, i);
    }
    skins[rows[r][0]] = s;
  }
  return skins;
}

Canvas DrawContactSheet(const ArtSet& set, const std::string& dataFolder) {
  const std::string base = dataFolder.empty() || dataFolder.back() == '/' ? dataFolder : dataFolder + "/";
  IniSections files;
  ReadIni(base + "files.ini", files);
  SceneTables tables;
  tables.tile = set.sheetTile;
  ReadCsv(base + files["data"]["land"], tables.land);
  ReadCsv(base + files["data"]["transport"], tables.transport);
  ReadCsv(base + files["data"]["buildings"], tables.buildings);
  ReadCsv(base + files["data"]["pictgraph"], tables.pictgraph);
  std::map<std::string, Canvas> pictures;
  for (const ArtSet::Picture& p : set.pictures) pictures[p.key] = p.canvas;

  std::vector<std::vector<Canvas>> rows;
  if (pictures.count("land") && pictures.count("transport") && pictures.count("buildings") &&
      pictures.count("pictgraph")) {
    std::vector<Canvas> scene;
    for (int percent : {100, 75, 50, 25}) scene.push_back(DrawMapScene(pictures, tables, percent));
    rows.push_back(scene);
  }
  const Canvas* skin = set.Find("graphbox");
  for (const ArtSet::Text& t : set.texts)
    if (skin && t.file.find("graphbox") != std::string::npos)
      rows.push_back({DialogMock(*skin, ParseGraphbox(t.content))});
  for (const ArtSet::Picture& p : set.pictures) {
    std::vector<Canvas> row;
    for (int percent : {100, 75, 50, 25}) row.push_back(Scaled(p.canvas, percent));
    rows.push_back(row);
  }
  const int gap = 12;
  int width = 0, height = gap;
  for (const auto& row : rows) {
    int w = gap, h = 0;
    for (const Canvas& c : row) {
      w += c.Width() + gap;
      h = std::max(h, c.Height());
    }
    width = std::max(width, w);
    height += h + gap;
  }
  Canvas out(width, height);
  out.Fill(0, 0, width, height, kNavy[1]);
  int y = gap;
  for (const auto& row : rows) {
    int x = gap, h = 0;
    for (const Canvas& c : row) {
      out.Paste(c, 0, 0, c.Width(), c.Height(), x, y, false);
      x += c.Width() + gap;
      h = std::max(h, c.Height());
    }
    y += h + gap;
  }
  return out;
}

}  // namespace art
