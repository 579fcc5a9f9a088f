// The skin picture and its two tables. Every skin is drawn here as one small
// box whose nine slices are cut from it (corners, edges, a centre that is
// tiled), or, for scroll bars, as the six parts a bar is made of; the
// "graphbox" table is written from the same rectangles, so the picture and
// the table always agree. The "controls" table names the styles every
// dialog layout uses.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/artgen/sheets.h"
#include "tools/artgen/sprite_kit.h"

namespace art {

namespace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Skin {
  std::string name;
  Rgb text, edge;
  Rect slice[9];
};

constexpr int kSheetWidth = 256;

// Places pictures left to right in rows.
class Packer {
 public:
  Rect Take(int w, int h) {
    if (m_x + w > kSheetWidth) {
      m_x = 0;
      m_y += m_row + 1;
      m_row = 0;
    }
    Rect r{m_x, m_y, w, h};
    m_x += w + 1;
    m_row = std::max(m_row, h);
    return r;
  }
  int Height() const { return m_y + m_row; }

 private:
  int m_x = 0, m_y = 0, m_row = 0;
};

// The colours of one box: its border from outside in, and its centre.
struct BoxLook {
  std::vector<Rgb> lit;     // border rings on the upper and left sides, outermost first
  std::vector<Rgb> shaded;  // the same rings on the lower and right sides
  Rgb centre;
  Rgb centreAlt;  // a second centre colour for a fine texture (same as centre for none)
};

void PaintBox(Canvas& c, const Rect& r, const BoxLook& look) {
  const int rings = int(look.lit.size());
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      int dl = x, dt = y, dr = r.w - 1 - x, db = r.h - 1 - y;
      int d = std::min(std::min(dl, dt), std::min(dr, db));
      Rgb col;
      if (d < rings)
        col = (d == dl || d == dt) && !(d == dr || d == db)   ? look.lit[d]
              : (d == dr || d == db) && !(d == dl || d == dt) ? look.shaded[d]
                                                              : (dl + dt < dr + db ? look.lit[d] : look.shaded[d]);
      else
        col = ((x + y) % 4 == 0 && look.centreAlt != look.centre) ? look.centreAlt : look.centre;
      c.Set(r.x + x, r.y + y, col);
    }
}

// The nine slices of a box drawn at r with borders l, t, rr, b.
void NineSlices(Skin& s, const Rect& r, int l, int t, int rr, int b) {
  const int cw = r.w - l - rr, ch = r.h - t - b;
  const int xs[3] = {r.x, r.x + l, r.x + l + cw}, ws[3] = {l, cw, rr};
  const int ys[3] = {r.y, r.y + t, r.y + t + ch}, hs[3] = {t, ch, b};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) s.slice[j * 3 + i] = {xs[i], ys[j], ws[i], hs[j]};
}

Skin MakeBox(Canvas& c, Packer& p, const std::string& name, Rgb text, const BoxLook& look, int border, int centre) {
  Skin s{name, text, kInk, {}};
  Rect r = p.Take(2 * border + centre, 2 * border + centre);
  PaintBox(c, r, look);
  NineSlices(s, r, border, border, border, border);
  return s;
}

// A dialog frame: a title band over a panel, framed in bronze.
Skin MakeFrame(Canvas& c, Packer& p, const std::string& name, const Ramp& band, const Ramp& trim, Rgb panel, Rgb text,
               int titleH, int border) {
  const int w = 2 * border + 8 + 8, h = titleH + 8 + border;
  Rect r = p.Take(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int dl = x, dr = w - 1 - x, dt = y, db = h - 1 - y;
      int side = std::min(std::min(dl, dr), std::min(dt, db));
      Rgb col = panel;
      if (y < titleH && side >= border - 1) {
        // The title band: lighter towards its top, a gold line under it.
        double t = double(y) / titleH;
        col = Dither(band, 2.6 - t * 1.6, x, y);
        if (y == titleH - 1)
          col = trim[3];
        else if (y == titleH - 2)
          col = trim[0];
      } else if (side == 0) {
        col = kInk;
      } else if (side < border - 1) {
        bool lit = (side == dl || side == dt) && side != dr && side != db;
        col = side == 1 ? (lit ? trim[4] : trim[2]) : (lit ? trim[2] : trim[1]);
      } else if (side == border - 1) {
        col = kInk;
      }
      c.Set(r.x + x, r.y + y, col);
    }
  // Round studs at both ends of the band, lit from the upper left.
  for (int cx : {r.x + border + 1, r.x + w - border - 3}) {  // inside the corner slices
    const int cy = r.y + titleH / 2 - 1;
    c.Set(cx, cy - 1, kInk);
    c.Set(cx + 1, cy - 1, kInk);
    c.Set(cx - 1, cy, kInk);
    c.Set(cx, cy, trim[4]);
    c.Set(cx + 1, cy, trim[3]);
    c.Set(cx + 2, cy, kInk);
    c.Set(cx - 1, cy + 1, kInk);
    c.Set(cx, cy + 1, trim[3]);
    c.Set(cx + 1, cy + 1, trim[1]);
    c.Set(cx + 2, cy + 1, kInk);
    c.Set(cx, cy + 2, kInk);
    c.Set(cx + 1, cy + 2, kInk);
  }
  Skin s{name, text, kInk, {}};
  NineSlices(s, r, border + 4, titleH, border + 4, border);
  return s;
}

// A button face with a raised (or pressed) bevel.
BoxLook ButtonLook(const Ramp& r, int body, bool pressed) {
  BoxLook b;
  if (!pressed) {
    b.lit = {kInk, r[body + 2], r[body + 1]};
    b.shaded = {kInk, r[body - 2], r[body - 1]};
  } else {
    b.lit = {kInk, r[body - 2], r[body - 1]};
    b.shaded = {kInk, r[body + 1], r[body]};
  }
  b.centre = b.centreAlt = r[body];
  return b;
}

// A small square button face with a glyph, sliced into four corners so it is
// drawn whole at its own size.
Skin MakeGlyphButton(Canvas& c, Packer& p, const std::string& name, const BoxLook& look, int w, int h,
                     const std::function<void(Canvas&, int, int)>& glyph) {
  Skin s{name, kCream[4], kInk, {}};
  Rect r = p.Take(w, h);
  PaintBox(c, r, look);
  glyph(c, r.x, r.y);
  NineSlices(s, r, w / 2, h / 2, w - w / 2, h - h / 2);
  // No edges, no centre: the four corners cover the button.
  for (int i : {1, 3, 4, 5, 7}) s.slice[i] = {};
  return s;
}

void Triangle(Canvas& c, int x, int y, int n, int dir, Rgb fill) {
  // dir 0 up, 1 down, 2 left, 3 right; drawn in an n x n cell.
  Mask m(n, n);
  const double a = n * 0.28, b = n * 0.72, mid = n / 2.0;
  switch (dir) {
    case 0:
      m.Polygon({a, b, b, b, mid, a});
      break;
    case 1:
      m.Polygon({a, a, b, a, mid, b});
      break;
    case 2:
      m.Polygon({b, a, b, b, a, mid});
      break;
    default:
      m.Polygon({a, a, a, b, b, mid});
      break;
  }
  Shade(c, m, x, y, kCream, 4, false);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (m.Get(i, j)) c.Set(x + i, y + j, fill);
}

// A scroll bar's six parts in one state: back arrow, track, forward arrow and
// the thumb's start cap, body and end cap.
Skin MakeScrollBar(Canvas& c, Packer& p, const std::string& name, bool vertical, int state) {
  const int n = 16;
  Skin s{name, kCream[4], kInk, {}};
  const Ramp& face = state == 3 ? kStone : (state == 0 ? kWood : kGold);
  const int body = state == 3 ? 1 : (state == 2 ? 1 : 2);
  const BoxLook look = ButtonLook(face, body, state == 2);
  const Rgb arrow = state == 3 ? kStone[3] : kCream[4];
  Rect back = p.Take(n, n);
  PaintBox(c, back, look);
  Triangle(c, back.x, back.y, n, vertical ? 0 : 2, arrow);
  Rect track = p.Take(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int across = vertical ? x : y;
      Rgb col = across == 0 ? kInk : (across == 1 ? kNavy[0] : (across == n - 1 ? kNavy[3] : kNavy[1]));
      if (across == n / 2 && state != 3) col = kNavy[0];
      c.Set(track.x + x, track.y + y, col);
    }
  Rect fwd = p.Take(n, n);
  PaintBox(c, fwd, look);
  Triangle(c, fwd.x, fwd.y, n, vertical ? 1 : 3, arrow);
  // The thumb: drawn as one piece, then cut into cap, body and cap.
  const int cap = 4, mid = 8;
  Rect thumb = p.Take(vertical ? n : 2 * cap + mid, vertical ? 2 * cap + mid : n);
  PaintBox(c, thumb, ButtonLook(face, std::min(3, body + (state == 1 ? 1 : 0)), false));
  for (int k = 2; k < mid - 1; k += 2)
    for (int a = 4; a < n - 4; ++a) {
      if (vertical)
        c.Set(thumb.x + a, thumb.y + cap + k, face[body - 1]);
      else
        c.Set(thumb.x + cap + k, thumb.y + a, face[body - 1]);
    }
  s.slice[0] = back;
  s.slice[1] = track;
  s.slice[2] = fwd;
  if (vertical) {
    s.slice[3] = {thumb.x, thumb.y, n, cap};
    s.slice[4] = {thumb.x, thumb.y + cap, n, mid};
    s.slice[5] = {thumb.x, thumb.y + cap + mid, n, cap};
  } else {
    s.slice[3] = {thumb.x, thumb.y, cap, n};
    s.slice[4] = {thumb.x + cap, thumb.y, mid, n};
    s.slice[5] = {thumb.x + cap + mid, thumb.y, cap, n};
  }
  return s;
}

struct SkinSet {
  Canvas picture;
  std::vector<Skin> skins;
};

const SkinSet& Skins() {
  static const SkinSet set = [] {
    SkinSet out;
    Canvas c(kSheetWidth, 512);
    Packer p;
    std::vector<Skin>& s = out.skins;
    // Windows.
    s.push_back(MakeFrame(c, p, "frame", kNavy, kGold, kNavy[1], kCream[4], 24, 5));
    s.push_back(MakeFrame(c, p, "frame_off", kStone, kStone, kNavy[1], kStone[3], 24, 5));
    s.push_back(MakeFrame(c, p, "parchment", kRoof, kGold, kCream[3], kGold[4], 30, 7));
    s.push_back(MakeFrame(c, p, "parchment_off", kStone, kStone, kCream[2], kStone[4], 30, 7));
    // Panels and bars.
    s.push_back(
        MakeBox(c, p, "panel", kCream[4], {{kNavy[0], kNavy[0]}, {kNavy[3], kNavy[2]}, kNavy[0], kNavy[0]}, 2, 8));
    s.push_back(MakeBox(c, p, "statusbar", kCream[4],
                        {{kInk, kGold[2], kNavy[2]}, {kInk, kGold[0], kNavy[0]}, kNavy[1], kNavy[1]}, 3, 8));
    s.push_back(MakeBox(c, p, "listframe", kCream[4],
                        {{kInk, kNavy[0], kNavy[0]}, {kInk, kNavy[3], kNavy[3]}, kNavy[0], kNavy[0]}, 3, 8));
    // Buttons: raised wood, lighter wood in a gold rim under the pointer, pressed in, grey
    // when off. The pointer's look stays wood: a gold face is a switched-on toggle, and a
    // button under the pointer beside one must not read as a second one switched on.
    s.push_back(MakeBox(c, p, "button", kCream[4], ButtonLook(kWood, 2, false), 3, 8));
    BoxLook hover = ButtonLook(kGold, 2, false);
    hover.centre = hover.centreAlt = kWood[3];
    s.push_back(MakeBox(c, p, "button_hover", kInk, hover, 3, 8));
    s.push_back(MakeBox(c, p, "button_down", kGold[4], ButtonLook(kWood, 1, true), 3, 8));
    s.push_back(MakeBox(c, p, "button_off", kStone[3], ButtonLook(kStone, 1, false), 3, 8));
    // A switched-on toggle sits pressed in and glows gold.
    s.push_back(MakeBox(c, p, "toggle_on", kInk, ButtonLook(kGold, 3, true), 3, 8));
    BoxLook onHover = ButtonLook(kGold, 3, true);
    onHover.centre = onHover.centreAlt = kGold[4];
    s.push_back(MakeBox(c, p, "toggle_on_hover", kInk, onHover, 3, 8));
    s.push_back(MakeBox(c, p, "toggle_on_down", kInk, ButtonLook(kGold, 2, true), 3, 8));
    s.push_back(MakeBox(c, p, "toggle_on_off", kStone[4], ButtonLook(kStone, 2, true), 3, 8));
    // Column headers and list rows.
    s.push_back(MakeBox(c, p, "header", kCream[4], ButtonLook(kSlate, 2, false), 3, 8));
    s.push_back(MakeBox(c, p, "header_hover", kInk, ButtonLook(kSlate, 3, false), 3, 8));
    s.push_back(MakeBox(c, p, "header_down", kCream[4], ButtonLook(kSlate, 1, true), 3, 8));
    s.push_back(MakeBox(c, p, "header_off", kStone[3], ButtonLook(kStone, 1, false), 3, 8));
    s.push_back(MakeBox(c, p, "row_even", kCream[4], {{kNavy[1]}, {kNavy[1]}, kNavy[1], kNavy[1]}, 1, 8));
    s.push_back(MakeBox(c, p, "row_odd", kCream[4], {{kNavy[2]}, {kNavy[2]}, kNavy[2], kNavy[2]}, 1, 8));
    s.push_back(
        MakeBox(c, p, "row_select", kInk, {{kGold[4], kGold[3]}, {kGold[1], kGold[2]}, kGold[3], kGold[3]}, 2, 8));
    // Text fields: parchment set into the panel.
    s.push_back(MakeBox(c, p, "edit", kInk, {{kInk, kCream[0]}, {kInk, kCream[4]}, kCream[3], kCream[3]}, 2, 8));
    s.push_back(MakeBox(c, p, "edit_hover", kInk, {{kInk, kGold[2]}, {kInk, kGold[3]}, kCream[3], kCream[3]}, 2, 8));
    s.push_back(MakeBox(c, p, "edit_down", kInk, {{kInk, kGold[1]}, {kInk, kGold[3]}, kCream[4], kCream[4]}, 2, 8));
    s.push_back(
        MakeBox(c, p, "edit_off", kStone[1], {{kInk, kStone[1]}, {kInk, kStone[3]}, kStone[2], kStone[2]}, 2, 8));
    // The close button of the title band.
    auto cross = [](Rgb col) {
      return [col](Canvas& cv, int x, int y) {
        for (int k = 0; k < 8; ++k) {
          for (int t = 0; t < 2; ++t) {
            cv.Set(x + 5 + k + t, y + 4 + k, col);
            cv.Set(x + 12 - k + t, y + 4 + k, col);
          }
        }
      };
    };
    s.push_back(MakeGlyphButton(c, p, "close", ButtonLook(kRoof, 1, false), 18, 16, cross(kCream[4])));
    s.push_back(MakeGlyphButton(c, p, "close_hover", ButtonLook(kRoof, 2, false), 18, 16, cross(kCream[4])));
    s.push_back(MakeGlyphButton(c, p, "close_down", ButtonLook(kRoof, 1, true), 18, 16, cross(kGold[3])));
    s.push_back(MakeGlyphButton(c, p, "close_off", ButtonLook(kStone, 1, false), 18, 16, cross(kStone[3])));
    // Scroll bars in their four states.
    const char* const states[] = {"", "_hover", "_down", "_off"};
    for (int v = 0; v < 2; ++v)
      for (int st = 0; st < 4; ++st)
        s.push_back(MakeScrollBar(c, p, std::string(v ? "vscroll" : "hscroll") + states[st], v == 1, st));
    // Plain text in its colours: no picture at all.
    for (auto [name, colour] : std::vector<std::pair<const char*, Rgb>>{{"text", kCream[4]},
                                                                        {"text_gold", kGold[3]},
                                                                        {"text_dim", kStone[3]},
                                                                        {"text_ink", kInk},
                                                                        {"text_wine", kRoof[0]},
                                                                        {"text_red", kEmber[3]},
                                                                        {"text_green", kGrass[4]}})
      s.push_back(Skin{name, colour, kInk, {}});
    const int height = (p.Height() + 15) / 16 * 16;
    out.picture = Canvas(kSheetWidth, height);
    out.picture.Paste(c, 0, 0, kSheetWidth, height, 0, 0, false);
    return out;
  }();
  return set;
}

std::string Row(const std::vector<int>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + std::to_string(cells[i]);
  return line + "\r\n";
}

}  // namespace

Canvas DrawSkin() { return Skins().picture; }

std::string GraphboxTable() {
  std::string out;
  for (const Skin& s : Skins().skins) {
    out += s.name + "\r\n";
    out += Row({s.text.r, s.text.g, s.text.b, s.edge.r, s.edge.g, s.edge.b});
    std::vector<int> xs, ys, ws, hs;
    for (const Rect& r : s.slice) {
      xs.push_back(r.x);
      ys.push_back(r.y);
      ws.push_back(r.w);
      hs.push_back(r.h);
    }
    out += Row(xs) + Row(ys) + Row(ws) + Row(hs);
  }
  return out;
}

std::string ControlsTable() {
  // name, type, face, size, thickness, font type, skins for normal, hover,
  // pressed, disabled, then the extras of the type.
  const char* const rows[] = {
      "frame_asdialog,8,null,16,7,2,frame,frame,frame,frame_off,24,closebutton,23,4,18,16",
      "dialogbox,8,null,18,7,2,parchment,parchment,parchment,parchment_off,30,closebutton,27,7,18,16",
      "closebutton,1,null,12,4,0,close,close_hover,close_down,close_off",
      "button,1,null,16,6,2,button,button_hover,button_down,button_off",
      "button_small,1,null,12,6,2,button,button_hover,button_down,button_off",
      "button_large,1,null,20,7,2,button,button_hover,button_down,button_off",
      "toggle,5,null,16,6,2,button,button_hover,button_down,button_off,toggle_on,toggle_on_hover,toggle_on_down,"
      "toggle_on_off",
      "toggle_small,5,null,12,6,2,button,button_hover,button_down,button_off,toggle_on,toggle_on_hover,"
      "toggle_on_down,toggle_on_off",
      "label,0,null,16,4,2,text,text,text,text_dim",
      "label_small,0,null,12,4,2,text,text,text,text_dim",
      "label_dim,0,null,16,4,2,text_dim,text_dim,text_dim,text_dim",
      "heading,0,null,20,7,2,text_gold,text_gold,text_gold,text_dim",
      "number,0,null,16,4,2,text,text,text,text_dim",
      "number_gold,0,null,16,7,2,text_gold,text_gold,text_gold,text_dim",
      "number_red,0,null,16,4,2,text_red,text_red,text_red,text_dim",
      "number_green,0,null,16,4,2,text_green,text_green,text_green,text_dim",
      "label_ink,0,null,16,4,2,text_ink,text_ink,text_ink,text_ink",
      "heading_ink,0,null,20,7,2,text_wine,text_wine,text_wine,text_wine",
      "guide,0,null,16,6,3,text,text,text,text_dim",
      "ticker,0,null,20,7,3,text,text,text,text",
      "statusbar,0,null,16,6,2,statusbar,statusbar,statusbar,statusbar",
      "panel,0,null,16,4,2,panel,panel,panel,panel",
      "surface,0,null,16,4,0,text,text,text,text",
      "detect16,0,null,16,7,3,text,text,text,text",
      "detect,0,null,12,6,3,text,text,text,text",
      "edit,4,null,16,4,2,edit,edit_hover,edit_down,edit_off",
      "hscroll,2,null,12,4,0,hscroll,hscroll_hover,hscroll_down,hscroll_off",
      "vscroll,3,null,12,4,0,vscroll,vscroll_hover,vscroll_down,vscroll_off",
      "listheader,6,null,14,6,2,header,header_hover,header_down,header_off",
      "listview,7,null,14,4,2,listframe,listframe,listframe,listframe,listheader,vscroll,row_odd,row_even,"
      "row_select,20,3,3,3,3",
  };
  std::string out;
  for (const char* r : rows) out += std::string(r) + "\r\n";
  return out;
}

}  // namespace art
