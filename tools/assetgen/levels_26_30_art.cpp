// Pictures of levels 26 to 30: each one a level names, drawn on purpose.
// Level 26's crates, level 27's wedge pieces of its pyramid, its coil
// spring and the bar that goes off, level 29's wooden fences and the hood
// over its wheel, level 30's dynamite.
#include <cmath>
#include <numbers>

#include "assets.h"
#include "canvas.h"
#include "prop_art.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kInk = hex(0x2a1c14);

// A wooden wedge of the pyramid, its narrow end (5 px, as its outline) up
// or down, so that neighbours of the other kind fit against its slanted
// sides. The planks run along the wide end. The upward wedges are pale
// pine; the downward ones, twice as heavy, dark oak banded with iron.
void draw_wedge(cairo_t* cr, double w, double h, bool narrowUp) {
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

void ellipse_path(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

// A coil spring lying on its side between two end plates, its four turns
// where the outline has its four rounded parts.
void draw_coil_spring(cairo_t* cr, double w, double h) {
  const Rgb steel = hex(0x9aa6b2), dark = hex(0x3c444e);
  for (const double x : {0.5, w - 4.5}) {
    rounded_rect(cr, x, 0.5, 4, h - 1, 1);
    fill_vertical(cr, 0, h, hex(0xc5ced6), hex(0x5d6772), true);
    stroke(cr, dark, 0.8);
  }
  const double left = 4.5, right = w - 4.5, turn = (right - left) / 4;
  for (int i = 0; i < 4; ++i) {
    ellipse_path(cr, left + turn * (i + 0.5), h / 2, turn * 0.55, h / 2 - 2.5);
    stroke(cr, dark, 2.6, true);
    stroke(cr, steel, 1.4);
  }
  // The sheen along the top of the turns.
  cairo_move_to(cr, left + 1, 3.5);
  cairo_line_to(cr, right - 1, 3.5);
  stroke(cr, hex(0xe8eef3), 0.6, false, 0.7);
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

// A steel hood arched over the top of the wheel, open below, bolted at its
// feet, so the wheel shows turning under it.
void draw_wheel_hood(cairo_t* cr, double w, double h) {
  const Rgb steel = hex(0x8a96a3), dark = hex(0x333b45);
  const double r = w / 2 - 1;
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h - 1);
  cairo_scale(cr, 1, (h - 2) / r);
  cairo_arc(cr, 0, 0, r, kPi, 2 * kPi);
  cairo_arc_negative(cr, 0, 0, r - 5, 2 * kPi, kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
  fill_vertical(cr, 0, h, hex(0xd3dbe3), darker(steel, 0.2), true);
  stroke(cr, dark, 1);
  for (const double x : {3.5, w - 3.5}) {
    cairo_arc(cr, x, h - 3, 1.2, 0, 2 * kPi);
    set_colour(cr, dark);
    cairo_fill(cr);
  }
}

void add(std::vector<ImageJob>& jobs, const char* name, int w, int h, DrawFn draw) {
  jobs.push_back({name, w, h, std::move(draw)});
}

}  // namespace

void add_levels_26_30_art(std::vector<ImageJob>& jobs, const GameData&) {
  add(jobs, "level26-topBox.png", 40, 28, [](cairo_t* cr, double) { draw_crate(cr, 0, 0, 40, 28); });
  add(jobs, "level26-middleBox.png", 52, 28, [](cairo_t* cr, double) { draw_crate(cr, 0, 0, 52, 28); });
  add(jobs, "level26-bottomBox.png", 40, 28, [](cairo_t* cr, double) { draw_crate(cr, 0, 0, 40, 28); });
  add(jobs, "level27-bottomBoxUpward.png", 29, 25, [](cairo_t* cr, double) { draw_wedge(cr, 29, 25, true); });
  add(jobs, "level27-bottomBoxDownward.png", 29, 25, [](cairo_t* cr, double) { draw_wedge(cr, 29, 25, false); });
  add(jobs, "level27-spring.png", 43, 27, [](cairo_t* cr, double) { draw_coil_spring(cr, 43, 27); });
  add(jobs, "level27-woodenBlock.png", 75, 8, [](cairo_t* cr, double) { draw_timber(cr, 0, 0, 75, 8, false); });
  add(jobs, "level29-woodenFence.png", 61, 69, [](cairo_t* cr, double) { draw_board_fence(cr, 61, 69); });
  add(jobs, "level29-WheelBack.png", 40, 23, [](cairo_t* cr, double) { draw_wheel_hood(cr, 40, 23); });
  add(jobs, "level30-dynamite.png", 27, 20, [](cairo_t* cr, double) { draw_dynamite_bundle(cr, 0, 0, 27, 20); });
}

}  // namespace assetgen
