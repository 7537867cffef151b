/*
 * Paints single props with cairo at a position the caller gives, scaling the box-shaped ones to
 * the box's width and height. The usual course is to lay a path, fill it with a gradient while
 * keeping the path, then stroke that same path as the outline. Later shapes cover earlier ones, so
 * the order of the calls is part of each picture. The grass strip alone uses random numbers, from
 * a generator seeded by its caller, and it plants flowers through the fixed-size flower routine.
 */
#include "prop_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figure_art.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgb kInk = hex(0x2a1c14);

}  // namespace

void draw_crate(cairo_t* cr, double x, double y, double w, double h) {
  // Line width and frame inset follow the shorter side, so a long crate keeps even borders. A 40
  // by 40 crate gets a 2 pixel line and a frame 6.4 pixels in.
  const double lw = std::max(1.0, std::min(w, h) * 0.05);
  const double b = std::min(w, h) * 0.16;
  // A stroke is centred on its path, so the path sits half a line width inside the box to keep the
  // outline from spilling over the edge.
  rounded_rect(cr, x + lw / 2, y + lw / 2, w - lw, h - lw, lw);
  fill_vertical(cr, y, y + h, hex(0xd7a05a), hex(0xa86e34), true);
  stroke(cr, kInk, lw);
  cairo_rectangle(cr, x + b, y + b, w - 2 * b, h - 2 * b);
  stroke(cr, hex(0x7a4a22), lw);
  cairo_move_to(cr, x + b, y + b);
  cairo_line_to(cr, x + w - b, y + h - b);
  cairo_move_to(cr, x + w - b, y + b);
  cairo_line_to(cr, x + b, y + h - b);
  stroke(cr, hex(0x7a4a22), lw * 1.6);
}

void draw_timber(cairo_t* cr, double x, double y, double w, double h, bool pointed) {
  const double lw = std::max(1.0, std::min(w, h) * 0.08);
  cairo_new_path(cr);
  // The point is honoured only when the timber is taller than wide; otherwise the flag is ignored
  // and the ends are rounded. The slope depends on the width alone: a stake 10 wide has its
  // shoulders 5 pixels down, whatever its height.
  if (pointed && h > w) {
    cairo_move_to(cr, x + lw / 2, y + w * 0.5);
    cairo_line_to(cr, x + w / 2, y + lw / 2);
    cairo_line_to(cr, x + w - lw / 2, y + w * 0.5);
    cairo_line_to(cr, x + w - lw / 2, y + h - lw / 2);
    cairo_line_to(cr, x + lw / 2, y + h - lw / 2);
    cairo_close_path(cr);
  } else {
    rounded_rect(cr, x + lw / 2, y + lw / 2, w - lw, h - lw, std::min(w, h) * 0.3);
  }
  // Shading runs across the shorter side, so the beam looks rounded along its length. A square
  // piece counts as upright, here and in the grain below.
  cairo_pattern_t* p =
      w > h ? cairo_pattern_create_linear(0, y, 0, y + h) : cairo_pattern_create_linear(x, 0, x + w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.55, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.32, 0.16);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern once it is the source, so this releases
  // only the one taken at creation.
  cairo_pattern_destroy(p);
  stroke(cr, kInk, lw);
  for (int i = 1; i < 3; ++i) {
    if (w > h) {
      cairo_move_to(cr, x + w * 0.12, y + h * i / 3);
      cairo_line_to(cr, x + w * 0.88, y + h * i / 3);
    } else {
      // Two grain lines stand at one and two thirds of the width. On a long stake 0.7 of the width
      // starts them just below the shoulders: for 10 by 100 that is 7 pixels down, against
      // shoulders at 5.
      cairo_move_to(cr, x + w * i / 3, y + std::min(h * 0.12, w * 0.7));
      cairo_line_to(cr, x + w * i / 3, y + h * 0.9);
    }
    stroke(cr, hex(0x6e4322), lw * 0.6, false, 0.7);
  }
}

void draw_dynamite_bundle(cairo_t* cr, double x, double y, double w, double h) {
  const double lw = std::max(0.8, w * 0.07);
  // The top 22% of the box is left for the fuse and spark. In a box 50 high the sticks run from 11
  // to 49.
  const double top = y + h * 0.22;
  rounded_rect(cr, x + w * 0.18, top, w * 0.64, h * 0.76, w * 0.12);
  fill_vertical(cr, top, y + h, hex(0xf0503c), hex(0xa82a22), true);
  stroke(cr, kInk, lw);
  cairo_rectangle(cr, x + w * 0.18, top + h * 0.3, w * 0.64, h * 0.16);
  set_colour(cr, hex(0xf4e2b0));
  cairo_fill(cr);
  cairo_move_to(cr, x + w * 0.5, top);
  cairo_curve_to(cr, x + w * 0.5, y + h * 0.1, x + w * 0.75, y + h * 0.12, x + w * 0.78, y + h * 0.04);
  stroke(cr, hex(0x3a3a3a), lw);
  // The spark is painted last so that it covers the fuse's end, which lies almost at its centre.
  star_path(cr, x + w * 0.8, y + h * 0.05, w * 0.16, w * 0.07, 6);
  set_colour(cr, palette::gold);
  cairo_fill(cr);
}

void draw_side_barrel(cairo_t* cr, double x, double y, double w, double h) {
  const double lw = std::max(1.0, w * 0.06);
  rounded_rect(cr, x + lw, y + lw / 2, w - 2 * lw, h - lw, w * 0.25);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.3, 0.15);
  // The light stop sits left of the middle, so the barrel looks round and lit from the left.
  cairo_pattern_add_color_stop_rgb(p, 0.4, 0.8, 0.55, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.27, 0.13);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  stroke(cr, kInk, lw);
  for (const double t : {0.2, 0.8}) {
    cairo_move_to(cr, x + lw, y + h * t);
    cairo_line_to(cr, x + w - lw, y + h * t);
    stroke(cr, hex(0x50545c), lw * 1.8);
  }
}

void draw_stone(cairo_t* cr, double x, double y, double w, double h) {
  // The corners are fixed fractions of the box, between 3% and 97% across, so stones of one size
  // are identical and other sizes are stretched copies.
  const std::vector<Pt> pts = {{x + w * 0.2, y + h * 0.1},   {x + w * 0.75, y + h * 0.05}, {x + w * 0.97, y + h * 0.45},
                               {x + w * 0.85, y + h * 0.95}, {x + w * 0.15, y + h * 0.95}, {x + w * 0.03, y + h * 0.5}};
  smooth_polygon(cr, pts, 0.6);
  fill_vertical(cr, y, y + h, hex(0xb0b0b8), hex(0x6a6a72), true);
  stroke(cr, hex(0x34343c), std::max(1.0, std::min(w, h) * 0.06));
}

void draw_metal_bar(cairo_t* cr, double x, double y, double w, double h) {
  const double lw = std::max(1.0, std::min(w, h) * 0.08);
  rounded_rect(cr, x + lw / 2, y + lw / 2, w - lw, h - lw, std::min(w, h) * 0.15);
  cairo_pattern_t* p =
      w > h ? cairo_pattern_create_linear(0, y, 0, y + h) : cairo_pattern_create_linear(x, 0, x + w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.88, 0.92);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.55, 0.6, 0.66);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.38, 0.44);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  stroke(cr, hex(0x2a2e36), lw);
}

void draw_brick_wall(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  set_colour(cr, hex(0x6a4a40));
  // Fills the mortar colour and keeps the rectangle, which then becomes the clip that trims bricks
  // running past the edges.
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  // Three courses are aimed for, with brick height held between 4 and 10 pixels. A wall 24 high
  // gets three courses of 8, one 60 high gets six of 10.
  const double bh = std::max(4.0, std::min(10.0, h / 3)), bw = bh * 2.2;
  int row = 0;
  for (double yy = y; yy < y + h; yy += bh, ++row) {
    // Odd rows start half a brick further left, which staggers the joints. The 0.6 pixel inset on
    // each brick leaves 1.2 pixels of mortar between neighbours.
    for (double xx = x - (row % 2) * bw / 2; xx < x + w; xx += bw) {
      rounded_rect(cr, xx + 0.6, yy + 0.6, bw - 1.2, bh - 1.2, 1);
      fill_vertical(cr, yy, yy + bh, hex(0xc4644a), hex(0x94442e));
    }
  }
  cairo_restore(cr);
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  stroke(cr, kInk, 1);
}

void draw_flower(cairo_t* cr, double x, double y, Rgb petal) {
  // Petals sit 72 degrees apart, 1.5 pixels out with radius 1.1, so the flower reaches 2.6 pixels
  // from its centre. The middle disc goes on last, over their inner ends.
  for (int k = 0; k < 5; ++k) {
    cairo_arc(cr, x + 1.5 * std::cos(k * 2 * kPi / 5), y + 1.5 * std::sin(k * 2 * kPi / 5), 1.1, 0, 2 * kPi);
    set_colour(cr, petal);
    cairo_fill(cr);
  }
  cairo_arc(cr, x, y, 0.9, 0, 2 * kPi);
  set_colour(cr, hex(0xf08a20));
  cairo_fill(cr);
}

void draw_grass_strip(cairo_t* cr, double x, double y, double w, double h, double seam, const Theme& t,
                      const std::string& seed) {
  // The same seed and arguments repeat the same strip. Adding, removing or reordering a draw
  // changes everything after it.
  Rng rng(seed);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  const double ground = y + seam;
  cairo_rectangle(cr, x, ground - 1, w, y + h - ground + 1);
  fill_vertical(cr, ground - 1, y + h, t.lip_dark, darker(t.lip_dark, 0.25));
  // With a seam of 20 the tallest blade is 19. Its foot is at least 0.5 below the ground line, so
  // its tip stays at least 1.5 pixels under the strip's top.
  const double tallest = std::max(4.0, seam - 1);
  for (int pass = 0; pass < 2; ++pass) {
    // Blades start 3 pixels outside the strip and end 3 beyond it, so the clipped edges look as
    // full as the middle. The first pass lays tall dark blades, the second shorter, lighter ones
    // in front.
    for (double bx = x - 3; bx < x + w + 3; bx += rng.uniform(2.0, 3.6)) {
      const double hgt = tallest * rng.uniform(pass == 0 ? 0.5 : 0.25, pass == 0 ? 1.0 : 0.65);
      const double lean = rng.uniform(-4, 4), half = rng.uniform(1.4, 2.4);
      const double base = ground + rng.uniform(0.5, 2.5);
      cairo_move_to(cr, bx - half, base);
      cairo_curve_to(cr, bx - half * 0.4, base - hgt * 0.5, bx + lean * 0.6, base - hgt * 0.8, bx + lean, base - hgt);
      cairo_curve_to(cr, bx + lean * 0.5, base - hgt * 0.7, bx + half * 0.5, base - hgt * 0.4, bx + half, base);
      cairo_close_path(cr);
      const Rgb c = pass == 0 ? mix(t.lip_dark, t.lip, rng.uniform(0.2, 0.6))
                              : mix(t.lip, lighter(t.lip, 0.3), rng.uniform(0, 1));
      fill_vertical(cr, base - hgt, base, lighter(c, 0.15), darker(c, 0.2), true);
      stroke(cr, darker(t.lip_dark, 0.35), 0.5, false, 0.6);
    }
  }
  // Flowers come after the grass so no blade hides them. A narrow strip may get none, as the first
  // one stands 10 to 40 pixels in.
  for (double fx = x + rng.uniform(10, 40); fx < x + w - 4; fx += rng.uniform(35, 80)) {
    const double fy = ground - tallest * rng.uniform(0.3, 0.6);
    draw_flower(cr, fx, fy, rng.uniform() < 0.5 ? Rgb{1, 1, 1} : hex(0xffd84a));
  }
  cairo_restore(cr);
}

}  // namespace assetgen
