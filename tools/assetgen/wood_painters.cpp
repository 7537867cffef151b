// Painters of wooden pictures: timber, crates, fence rails and logs.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "painters.h"
#include "prop_art.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kInk = hex(0x2a1c14);

// A sawn fence rail: a board with the chamfered corners of its body, grain
// along its length, a knot, and a nail head at each share of its length.
void draw_rail(cairo_t* cr, double w, double h, const std::vector<double>& nails, const std::string& seed) {
  Rng rng(seed);
  const Rgb face_top = hex(0xc68c4d), face_bottom = hex(0x80522a), ink = hex(0x2a1c14), grain = hex(0x6e4322);
  const double lw = std::max(0.8, h * 0.09), c = std::min(2.0, h * 0.2);
  const auto board = [&] {
    const double x0 = lw / 2, y0 = lw / 2, x1 = w - lw / 2, y1 = h - lw / 2;
    polygon(cr, {{x0 + c, y0},
                 {x1 - c, y0},
                 {x1, y0 + c},
                 {x1, y1 - c},
                 {x1 - c, y1},
                 {x0 + c, y1},
                 {x0, y1 - c},
                 {x0, y0 + c}});
  };
  board();
  fill_vertical(cr, 0, h, face_top, face_bottom);
  cairo_save(cr);
  board();
  cairo_clip(cr);
  for (double y = h * 0.3; y < h * 0.85; y += h * 0.22) {
    cairo_move_to(cr, 0, y + rng.uniform(-0.4, 0.4));
    for (double x = 6; x <= w; x += 6) cairo_line_to(cr, x, y + rng.uniform(-0.5, 0.5));
    stroke(cr, grain, 0.6, false, 0.7);
  }
  cairo_move_to(cr, c, lw * 1.2);
  cairo_line_to(cr, w - c, lw * 1.2);
  stroke(cr, lighter(face_top, 0.35), lw * 0.8, false, 0.6);
  const double kx = rng.uniform(w * 0.35, w * 0.65), ky = h * rng.uniform(0.45, 0.6);
  cairo_save(cr);
  cairo_translate(cr, kx, ky);
  cairo_scale(cr, 1.8, 1);
  cairo_arc(cr, 0, 0, h * 0.14, 0, 2 * kPi);
  cairo_restore(cr);
  set_colour(cr, darker(grain, 0.2));
  cairo_fill(cr);
  cairo_restore(cr);
  board();
  stroke(cr, ink, lw);
  for (const double share : nails) {
    const double nx = w * share, ny = h / 2;
    cairo_arc(cr, nx, ny, std::max(1.0, h * 0.13), 0, 2 * kPi);
    fill_radial(cr, nx - 0.4, ny - 0.4, h * 0.15, hex(0xe8e8ee), hex(0x50545c));
  }
}

// A lying log: bark along its length, a sawn end with rings at the right.
void draw_log(cairo_t* cr, double w, double h, const std::string& seed) {
  Rng rng(seed);
  const double r = h / 2, lw = std::max(0.8, h * 0.08);
  const Rgb bark = hex(0x7a4a26), bark_dark = hex(0x4a2a14), wood = hex(0xe6c28a), ring = hex(0xb8874e);
  rounded_rect(cr, lw / 2, lw / 2, w - lw - r * 0.6, h - lw, r - lw / 2);
  fill_vertical(cr, 0, h, lighter(bark, 0.2), darker(bark, 0.25), true);
  stroke(cr, bark_dark, lw);
  cairo_save(cr);
  rounded_rect(cr, lw / 2, lw / 2, w - lw - r * 0.6, h - lw, r - lw / 2);
  cairo_clip(cr);
  for (double x = rng.uniform(3, 6); x < w - r * 2; x += rng.uniform(5, 9)) {
    const double y0 = rng.uniform(h * 0.15, h * 0.45), len = rng.uniform(h * 0.25, h * 0.45);
    cairo_move_to(cr, x, y0);
    cairo_curve_to(cr, x + 1.5, y0 + len * 0.3, x - 1.5, y0 + len * 0.7, x + rng.uniform(-1, 1), y0 + len);
    stroke(cr, bark_dark, 0.7, false, 0.7);
  }
  cairo_move_to(cr, r * 0.6, h * 0.3);
  cairo_line_to(cr, w - r * 2, h * 0.3);
  stroke(cr, lighter(bark, 0.45), 0.9, false, 0.5);
  const double kx = rng.uniform(w * 0.3, w * 0.6);
  cairo_save(cr);
  cairo_translate(cr, kx, h * 0.6);
  cairo_scale(cr, 1.6, 1);
  cairo_arc(cr, 0, 0, h * 0.13, 0, 2 * kPi);
  cairo_restore(cr);
  set_colour(cr, bark_dark);
  cairo_fill(cr);
  cairo_restore(cr);
  // The sawn end.
  const double cx = w - r - lw / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, r);
  cairo_scale(cr, 0.7, 1);
  cairo_arc(cr, 0, 0, r - lw / 2, 0, 2 * kPi);
  cairo_restore(cr);
  fill_radial(cr, cx - r * 0.2, r - r * 0.2, r, lighter(wood, 0.2), wood, true);
  stroke(cr, bark_dark, lw);
  for (const double k : {0.35, 0.65}) {
    cairo_save(cr);
    cairo_translate(cr, cx, r);
    cairo_scale(cr, 0.7, 1);
    cairo_arc(cr, 0, 0, (r - lw) * k, 0, 2 * kPi);
    cairo_restore(cr);
    stroke(cr, ring, 0.7);
  }
}

// A crate shod in iron, so that a box far heavier than a crate of its size
// reads as a weight.
void draw_iron_bound_crate(cairo_t* cr, double w, double h) {
  draw_crate(cr, 0, 0, w, h);
  const double band = std::max(2.0, h * 0.16);
  for (const double y : {0.0, h - band}) {
    rounded_rect(cr, 0.5, y + 0.5, w - 1, band - 1, 0.8);
    fill_vertical(cr, y, y + band, hex(0x9aa1ad), hex(0x4e5460), true);
    stroke(cr, hex(0x23262d), 0.6);
    for (const double x : {band * 0.8, w / 2, w - band * 0.8}) {
      cairo_arc(cr, x, y + band / 2, band * 0.22, 0, 2 * kPi);
      set_colour(cr, hex(0xdfe3ea));
      cairo_fill(cr);
    }
  }
}

// A long thin board.
void draw_board(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.25, 0.25, w - 0.5, h - 0.5, std::min(h / 2, 1.5));
  fill_vertical(cr, 0, h, hex(0xd79a55), hex(0x8a5426), true);
  stroke(cr, hex(0x4a2a12), 0.5);
}

// A square block of dark wood with a bolt in each corner.
void draw_block(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 2.5);
  fill_vertical(cr, 0, h, hex(0xb9773a), hex(0x6e3f18), true);
  stroke(cr, hex(0x3a1f0a), 1);
  for (const double fx : {0.22, 0.78})
    for (const double fy : {0.22, 0.78}) {
      cairo_arc(cr, w * fx, h * fy, 1.2, 0, 2 * kPi);
      set_colour(cr, hex(0xe8d2a0));
      cairo_fill(cr);
    }
}

// A thin board with cracks across it: it gives way at a touch.
void draw_brittle_bar(cairo_t* cr, double w, double h, const std::string& seed) {
  Rng rng(seed);
  draw_timber(cr, 0, 0, w, h, false);
  for (const double at : {0.35, 0.7}) {
    double x = w * at + rng.uniform(-2, 2);
    cairo_move_to(cr, x, 0.5);
    for (double y = h / 3; y < h; y += h / 3) cairo_line_to(cr, x += rng.uniform(-1.5, 1.5), y);
    cairo_line_to(cr, x, h - 0.5);
  }
  stroke(cr, hex(0x2a1c14), 0.9);
}

// A tall cage of wood: a frame of beams round upright slats with the sky
// between them.
void draw_wooden_cell(cairo_t* cr, double w, double h) {
  const double beam = 5;
  for (int i = 1; i < 4; ++i) draw_timber(cr, w * i / 4 - 1.5, beam - 1, 3, h - 2 * beam + 2, false);
  draw_timber(cr, 0, 0, beam, h, false);
  draw_timber(cr, w - beam, 0, beam, h, false);
  draw_timber(cr, 0, 0, w, beam, false);
  draw_timber(cr, 0, h / 2 - beam / 2, w, beam, false);
  draw_timber(cr, 0, h - beam, w, beam, false);
}

// A wooden wedge of the pyramid, its narrow end (5 px, as its outline) up
// or down, so that neighbours of the other kind fit against its slanted
// sides. The planks run along the wide end. The upward wedges are pale
// pine; the downward ones, twice as heavy, dark oak banded with iron.
void draw_wooden_wedge(cairo_t* cr, double w, double h, bool narrowUp) {
  const double lw = 1.0, half = 2.5, m = lw / 2;
  const double wideY = narrowUp ? h - m : m, narrowY = narrowUp ? m : h - m;
  const std::vector<Pt> outline = {{m, wideY}, {w / 2 - half, narrowY}, {w / 2 + half, narrowY}, {w - m, wideY}};
  const Rgb top = narrowUp ? hex(0xe2b46e) : hex(0x8a5430), bottom = narrowUp ? hex(0xa8733a) : hex(0x4e2c16);
  polygon(cr, outline);
  fill_vertical(cr, 0, h, top, bottom, true);
  stroke(cr, kInk, lw);
  cairo_save(cr);
  polygon(cr, outline);
  cairo_clip(cr);
  for (int i = 1; i < 4; ++i) {
    const double y = h * i / 4;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
    stroke(cr, narrowUp ? hex(0x8a5a2a) : hex(0x2e1a0c), 0.7);
  }
  if (!narrowUp) {
    // An iron band along the wide end.
    cairo_rectangle(cr, 0, 1, w, 3);
    fill_vertical(cr, 1, 4, hex(0xaab4be), hex(0x525a64), true);
  }
  // A nail head on each plank, along the middle.
  for (int i = 0; i < 4; ++i) {
    cairo_arc(cr, w / 2, h * (i + 0.5) / 4, 0.8, 0, 2 * kPi);
    set_colour(cr, narrowUp ? hex(0x4a3a30) : hex(0xc8ccd0));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A fence of five boards on two rails, its top corners cut as its outline.
void draw_board_fence(cairo_t* cr, double w, double h) {
  const double board = w / 5;
  for (int i = 0; i < 5; ++i) {
    const double inset = (i == 0 || i == 4) ? 5 : 0;
    draw_timber(cr, i * board, inset, board, h - inset, false);
  }
  for (const double y : {h * 0.22, h * 0.7}) draw_timber(cr, 1, y, w - 2, 7, false);
}

// A bar that sets a potato off at its touch: timber wrapped in red and
// yellow warning bands.
void draw_trigger_bar(cairo_t* cr, double w, double h) {
  draw_timber(cr, 0, 0, w, h, false);
  for (double y = h * 0.12; y < h * 0.9; y += h * 0.2) {
    cairo_rectangle(cr, 0.8, y, w - 1.6, h * 0.06);
    set_colour(cr, palette::red);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.8, y + h * 0.06, w - 1.6, h * 0.04);
    set_colour(cr, palette::gold);
    cairo_fill(cr);
  }
}

// A board that splits when a potato strikes it: a plank with a crack run
// into it from one edge, so a player reads it as weaker than the others.
void draw_cracked_plank(cairo_t* cr, double w, double h) {
  draw_timber(cr, 0, 0, w, h, false);
  const bool across = w > h;
  const double len = across ? w : h, thick = across ? h : w;
  auto at = [&](double along, double side) { return across ? Pt{along, side} : Pt{side, along}; };
  const Pt crack[] = {at(len * 0.58, 0.5), at(len * 0.62, thick * 0.35), at(len * 0.57, thick * 0.6),
                      at(len * 0.61, thick * 0.85)};
  cairo_move_to(cr, crack[0].x, crack[0].y);
  for (const Pt& q : crack) cairo_line_to(cr, q.x, q.y);
  stroke(cr, hex(0x2b1a0c), std::max(0.8, thick * 0.08));
}

}  // namespace

void add_wood_painters(PainterTable& table) {
  // A board or beam along its longer side; "pointed": a fence stake's end.
  table["timber"] = [](cairo_t* cr, const PaintArgs& a) { draw_timber(cr, 0, 0, a.w, a.h, a.flag("pointed", false)); };
  table["crate"] = [](cairo_t* cr, const PaintArgs& a) { draw_crate(cr, 0, 0, a.w, a.h); };
  // A crate shod in iron: one that weighs far more than it looks.
  table["ironCrate"] = [](cairo_t* cr, const PaintArgs& a) { draw_iron_bound_crate(cr, a.w, a.h); };
  // A sawn rail nailed at each share of its length in "nails".
  table["rail"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_rail(cr, a.w, a.h, a.numbers("nails", {0.1, 0.9}), a.seed(a.stem()));
  };
  table["board"] = [](cairo_t* cr, const PaintArgs& a) { draw_board(cr, a.w, a.h); };
  table["block"] = [](cairo_t* cr, const PaintArgs& a) { draw_block(cr, a.w, a.h); };
  table["brittleBar"] = [](cairo_t* cr, const PaintArgs& a) { draw_brittle_bar(cr, a.w, a.h, a.seed(a.stem())); };
  table["cell"] = [](cairo_t* cr, const PaintArgs& a) { draw_wooden_cell(cr, a.w, a.h); };
  // A wedge of a pyramid, its narrow end up ("narrowUp") or down.
  table["woodenWedge"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_wooden_wedge(cr, a.w, a.h, a.flag("narrowUp", false));
  };
  table["boardFence"] = [](cairo_t* cr, const PaintArgs& a) { draw_board_fence(cr, a.w, a.h); };
  // Timber in red and yellow warning bands: it sets a potato off.
  table["triggerBar"] = [](cairo_t* cr, const PaintArgs& a) { draw_trigger_bar(cr, a.w, a.h); };
  table["crackedPlank"] = [](cairo_t* cr, const PaintArgs& a) { draw_cracked_plank(cr, a.w, a.h); };
  table["log"] = [](cairo_t* cr, const PaintArgs& a) { draw_log(cr, a.w, a.h, a.seed(a.stem())); };
}

}  // namespace assetgen
