// Painters of the small props levels show: dynamite, brick walls, barrels,
// stones, stone wedges and blocks, ropes, hung boxes, levers, dynamite crates,
// trees, a detonator and a caption bracket.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "painters.h"
#include "prop_art.h"
#include "scenery_art.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A stone wedge filling a corner; rising picks which corner stays empty.
void draw_wedge(cairo_t* cr, double w, double h, bool rising) {
  if (rising) {
    polygon(cr, {{0.5, h - 0.5}, {w - 0.5, 0.5}, {w - 0.5, h - 0.5}});
  } else {
    polygon(cr, {{0.5, 0.5}, {w - 0.5, h - 0.5}, {0.5, h - 0.5}});
  }
  fill_vertical(cr, 0, h, hex(0xb7b3a8), hex(0x6d6a62), true);
  stroke(cr, hex(0x3c3a35), 1);
}

void draw_barrel(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 0.8;
  const Rgb wood = hex(0xa8662e), dark = hex(0x4e2c12), hoop = hex(0x6f7782);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  fill_radial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, lighter(wood, 0.25), darker(wood, 0.2), true);
  stroke(cr, dark, 1.2);
  // Staves seen end on, so the barrel's turning shows as it rolls.
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    cairo_move_to(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45);
    cairo_line_to(cr, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95);
    stroke(cr, darker(wood, 0.35), 0.8);
  }
  cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * kPi);
  fill_radial(cr, cx, cy, r * 0.45, lighter(wood, 0.4), wood, true);
  stroke(cr, hoop, 1.6);
  cairo_arc(cr, cx, cy, r - 1.2, 0, 2 * kPi);
  stroke(cr, hoop, 1.4);
  // The fuse hole and a warning mark.
  cairo_arc(cr, cx, cy, r * 0.12, 0, 2 * kPi);
  set_colour(cr, dark);
  cairo_fill(cr);
  cairo_move_to(cr, cx + r * 0.55, cy - r * 0.62);
  cairo_line_to(cr, cx + r * 0.8, cy - r * 0.2);
  stroke(cr, palette::red, 1.4);
}

// A stone block that rises and sinks, arrows up and down on it.
void draw_lift_block(cairo_t* cr, double w, double h) {
  const Rgb stone = hex(0x9a8f7e), dark = hex(0x4d463c);
  rounded_rect(cr, 1, 1, w - 2, h - 2, 3);
  fill_vertical(cr, 0, h, lighter(stone, 0.3), darker(stone, 0.2), true);
  stroke(cr, dark, 1.2);
  // Arrows up and down: it rises and sinks.
  for (const double dir : {-1.0, 1.0}) {
    const double tip = h / 2 + dir * (h * 0.38), base = h / 2 + dir * (h * 0.1);
    polygon(cr, {{w / 2, tip}, {w / 2 + 5, base}, {w / 2 - 5, base}});
    set_colour(cr, palette::gold);
    cairo_fill(cr);
  }
}

// A rope leaning from its top left to its bottom right.
void draw_rope(cairo_t* cr, double w, double h) {
  const Rgb hemp = hex(0xc9a15f), dark = hex(0x6e5226);
  // The rope leans from its top left to its bottom right, as its body does.
  const double x0 = w * 0.2, x1 = w * 0.78;
  cairo_move_to(cr, x0, 0);
  cairo_line_to(cr, x1, h);
  stroke(cr, dark, 6);
  cairo_move_to(cr, x0, 0);
  cairo_line_to(cr, x1, h);
  stroke(cr, hemp, 4);
  for (double t = 0.05; t < 1; t += 0.1) {
    const double x = x0 + (x1 - x0) * t, y = h * t;
    cairo_move_to(cr, x - 2, y - 1.5);
    cairo_line_to(cr, x + 2, y + 1.5);
    stroke(cr, dark, 0.8);
  }
}

// A box hung from a hook on its top.
void draw_top_box(cairo_t* cr, double w, double h) {
  const Rgb wood = hex(0xb07a3c), dark = hex(0x553413);
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  fill_vertical(cr, 0, h, lighter(wood, 0.2), darker(wood, 0.15), true);
  stroke(cr, dark, 1.5);
  cairo_move_to(cr, 2, 2);
  cairo_line_to(cr, w - 2, h - 2);
  cairo_move_to(cr, w - 2, 2);
  cairo_line_to(cr, 2, h - 2);
  stroke(cr, dark, 1.2);
  // The hook the rope holds it by.
  cairo_arc(cr, w / 2, 4, 2.5, kPi, 2 * kPi);
  stroke(cr, hex(0x6f7782), 1.2);
}

// A pale rod with a red knob at its lower end.
void draw_lever(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.3, 0.3, w - 0.6, h - 0.6, w / 2 - 0.3);
  fill_vertical(cr, 0, h, hex(0xd8d2c4), hex(0x6b6252), true);
  stroke(cr, palette::outline, 0.6);
  cairo_arc(cr, w / 2, h - w / 2, w / 2 - 0.5, 0, 2 * kPi);
  set_colour(cr, palette::red);
  cairo_fill(cr);
}

// A wooden crate packed with red sticks, its fuses on top.
void draw_dynamite_crate(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.5, h * 0.35, w - 1, h * 0.65 - 0.5, 1.5);
  fill_vertical(cr, h * 0.35, h, hex(0xb07a3e), hex(0x7a4f24), true);
  stroke(cr, hex(0x3d2610), 0.8);
  const int sticks = 4;
  const double sw = (w - 6) / sticks;
  for (int i = 0; i < sticks; ++i) {
    const double x = 3 + i * sw;
    rounded_rect(cr, x + 0.4, h * 0.12, sw - 0.8, h * 0.45, 1);
    fill_vertical(cr, 0, h, hex(0xf0483a), hex(0x9e1f16), true);
    stroke(cr, hex(0x4a0e0a), 0.5);
    cairo_move_to(cr, x + sw / 2, h * 0.12);
    cairo_line_to(cr, x + sw / 2 + 1, 0.5);
    stroke(cr, hex(0x2b2b2b), 0.6);
  }
}

}  // namespace

void add_prop_painters(PainterTable& table) {
  // A barrel seen end on, with its fuse hole.
  table["barrel"] = [](cairo_t* cr, const PaintArgs& a) { draw_barrel(cr, a.w, a.h); };
  table["liftBlock"] = [](cairo_t* cr, const PaintArgs& a) { draw_lift_block(cr, a.w, a.h); };
  table["rope"] = [](cairo_t* cr, const PaintArgs& a) { draw_rope(cr, a.w, a.h); };
  table["hookedBox"] = [](cairo_t* cr, const PaintArgs& a) { draw_top_box(cr, a.w, a.h); };
  table["lever"] = [](cairo_t* cr, const PaintArgs& a) { draw_lever(cr, a.w, a.h); };
  table["dynamiteCrate"] = [](cairo_t* cr, const PaintArgs& a) { draw_dynamite_crate(cr, a.w, a.h); };
  // A leafy tree whose crown fills the top "crown" share of the box, its
  // trunk "trunk" px wide.
  table["tree"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_leafy_tree(cr, a.w, a.h, a.h * a.number("crown", 0.58), a.number("trunk", 8), a.seed(a.stem()));
  };
  table["detonator"] = [](cairo_t* cr, const PaintArgs& a) { draw_plunger_detonator(cr, a.w, a.h); };
  // A bracket open where a caption stands: left of stage x "openLeftOf" and
  // above stage y "openAbove".
  table["captionBracket"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_caption_bracket(cr, a.w, a.h, a.number("openLeftOf", a.origin.x) - a.origin.x,
                         a.number("openAbove", a.origin.y) - a.origin.y);
  };
  table["sideBarrel"] = [](cairo_t* cr, const PaintArgs& a) { draw_side_barrel(cr, 0, 0, a.w, a.h); };
  table["stone"] = [](cairo_t* cr, const PaintArgs& a) { draw_stone(cr, 0, 0, a.w, a.h); };
  table["dynamite"] = [](cairo_t* cr, const PaintArgs& a) { draw_dynamite_bundle(cr, 0, 0, a.w, a.h); };
  table["bricks"] = [](cairo_t* cr, const PaintArgs& a) { draw_brick_wall(cr, 0, 0, a.w, a.h); };
  // A stone wedge filling a corner: "rising" leaves the top-left one empty,
  // else the top-right.
  table["stoneWedge"] = [](cairo_t* cr, const PaintArgs& a) { draw_wedge(cr, a.w, a.h, a.flag("rising", false)); };
}

}  // namespace assetgen
