/*
 * Paints scenery in the coordinates of its own picture, with the origin at the top-left corner.
 * Each prop is layered from back to front, so that later parts hide the rough ends of earlier
 * ones: leaves over the trunk's top, the detonator's box over the start of its wire, the bracket's
 * upright over its lower board. Only the tree's crown is random, and its seed comes from the
 * caller.
 */
#include "scenery_art.h"

#include <cmath>
#include <numbers>
#include <string>

namespace assetgen {

namespace {
constexpr double kTurn = 2 * std::numbers::pi;
const Rgb kInk = hex(0x1f2233);

// Bark from the trunk's foot up into the crown, with a bough either side
// so that the crown does not sit on a bare stick.
void draw_trunk(cairo_t* cr, double w, double h, double crown_h, double trunk_w) {
  // The trunk ends a little below the middle of the crown, where leaves are painted over it. The
  // foot's flare takes a fixed 12 pixels, so the picture must be tall enough for h - 12 to lie
  // below this top.
  const double cx = w / 2, half = trunk_w / 2, top = crown_h * 0.55;
  cairo_new_path(cr);
  // The foot spreads 4 pixels each side and the trunk tapers to 70% at the top: a width of 8 gives
  // 16 at the ground and 5.6 in the crown.
  cairo_move_to(cr, cx - half - 4, h);
  cairo_curve_to(cr, cx - half, h - 3, cx - half, h - 8, cx - half, h - 12);
  cairo_line_to(cr, cx - half * 0.7, top);
  cairo_line_to(cr, cx + half * 0.7, top);
  cairo_line_to(cr, cx + half, h - 12);
  cairo_curve_to(cr, cx + half, h - 8, cx + half, h - 3, cx + half + 4, h);
  cairo_close_path(cr);
  cairo_pattern_t* bark = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
  cairo_pattern_add_color_stop_rgb(bark, 0, 0.47, 0.31, 0.18);
  cairo_pattern_add_color_stop_rgb(bark, 0.45, 0.62, 0.43, 0.26);
  cairo_pattern_add_color_stop_rgb(bark, 1, 0.33, 0.21, 0.12);
  cairo_set_source(cr, bark);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(bark);
  stroke(cr, kInk, 0.9);
  for (const double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * half * 0.4, crown_h * 0.85);
    cairo_curve_to(cr, cx + side * w * 0.12, crown_h * 0.7, cx + side * w * 0.22, crown_h * 0.62, cx + side * w * 0.3,
                   crown_h * 0.5);
    stroke(cr, hex(0x4e3320), 2.2);
  }
}

// Leaf clumps: dark ones first, lit ones over them towards the upper left.
void draw_crown(cairo_t* cr, double w, double crown_h, const std::string& seed) {
  Rng rng(seed);
  // The horizontal radius leaves 10 pixels each side, the largest clump's radius. Both radii stay
  // positive only for a width above 20 and a crown taller than 18.
  const double cx = w / 2, cy = crown_h * 0.5, rx = w / 2 - 10, ry = crown_h / 2 - 9;
  const Rgb shades[] = {hex(0x2f6b2a), hex(0x3f8a34), hex(0x5aa845), hex(0x7cc25a)};
  for (int layer = 0; layer < 4; ++layer) {
    const double inset = 1.0 - layer * 0.16;
    // The layers hold 22, 18, 14 and 10 clumps, fewer as they get lighter, so the darker leaves
    // still show round the edge.
    for (int i = 0; i < 22 - layer * 4; ++i) {
      // The square root spreads clumps evenly over the ellipse; a plain uniform radius would crowd
      // them at the centre. The last layer reaches only 0.52 of the way out and is shifted 6
      // pixels left and 7.5 up.
      const double a = rng.uniform(0, kTurn), r = std::sqrt(rng.uniform(0, 1)) * inset;
      const double x = cx + r * rx * std::cos(a) - layer * 2.0, y = cy + r * ry * std::sin(a) - layer * 2.5;
      const double size = rng.uniform(6, 10) * (1.0 - layer * 0.12);
      cairo_arc(cr, x, y, size, 0, kTurn);
      set_colour(cr, shades[layer]);
      // The darkest clumps carry the crown's outline; the lit ones cover
      // it inside.
      if (layer == 0) {
        cairo_fill_preserve(cr);
        stroke(cr, hex(0x1f4a1c), 1.0);
      } else {
        cairo_fill(cr);
      }
    }
  }
}

}  // namespace

// The trunk must come first, since the crown has to cover its cut top and the boughs.
void draw_leafy_tree(cairo_t* cr, double w, double h, double crown_h, double trunk_w, const std::string& seed) {
  draw_trunk(cr, w, h, crown_h, trunk_w);
  draw_crown(cr, w, crown_h, seed);
}

void draw_plunger_detonator(cairo_t* cr, double w, double h) {
  // Parts share edges given as shares of the height. At 60 high the handle spans 6 to 12, the rod
  // 12 to 33 and the box 33 to 57.
  const double box_top = h * 0.55, cx = w / 2;
  // The wire, running off to the right where the charges are.
  cairo_move_to(cr, w * 0.8, h * 0.85);
  cairo_curve_to(cr, w * 0.95, h * 0.95, w, h * 0.8, w, h * 0.7);
  stroke(cr, hex(0xd63a2a), 1.4);
  rounded_rect(cr, w * 0.12, box_top, w * 0.76, h * 0.4, 2);
  fill_vertical(cr, box_top, box_top + h * 0.4, hex(0xd8a65a), hex(0x9a6830), true);
  stroke(cr, kInk, 1.0);
  cairo_rectangle(cr, w * 0.2, box_top + h * 0.14, w * 0.6, h * 0.12);
  set_colour(cr, hex(0xf2d44a));
  cairo_fill_preserve(cr);
  stroke(cr, kInk, 0.6);
  // The plunger's rod and its T handle.
  cairo_rectangle(cr, cx - 1.5, h * 0.2, 3, box_top - h * 0.2);
  fill_vertical(cr, h * 0.2, box_top, hex(0xc9d6e4), hex(0x6a7788), true);
  stroke(cr, kInk, 0.6);
  rounded_rect(cr, w * 0.22, h * 0.1, w * 0.56, h * 0.1, 2);
  fill_vertical(cr, h * 0.1, h * 0.2, hex(0x4a4f5a), hex(0x22252c), true);
  stroke(cr, kInk, 0.8);
}

// The opening is measured from the picture's own corner, not the stage. Both boards need some size
// left, so open_w and open_h must stay more than a pixel short of w and h. At zero each board
// fills the whole box.
void draw_caption_bracket(cairo_t* cr, double w, double h, double open_w, double open_h) {
  const Rgb wood_top = hex(0xc0874a), wood_bottom = hex(0x7a4f24);
  rounded_rect(cr, 0.5, open_h + 0.5, w - 1, h - open_h - 1, 1.5);
  fill_vertical(cr, open_h, h, wood_top, wood_bottom, true);
  stroke(cr, kInk, 0.7);
  rounded_rect(cr, open_w + 0.5, 0.5, w - open_w - 1, h - 1, 1.5);
  fill_vertical(cr, 0, h, wood_top, wood_bottom, true);
  stroke(cr, kInk, 0.7);
  // The nails sit on the upright's centre line: with w 60 and open_w 50 they are at x 55.
  for (const double y : {2.5, h - 2.5}) {
    cairo_arc(cr, open_w + (w - open_w) / 2, y, 0.9, 0, kTurn);
    set_colour(cr, hex(0x3a2a1a));
    cairo_fill(cr);
  }
}

}  // namespace assetgen
