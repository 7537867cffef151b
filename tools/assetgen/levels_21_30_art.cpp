// Pictures of levels 21 to 30 that carry a mechanism and so deserve more
// than a stand-in: the barrel that rolls and goes off, the pipes a potato
// runs through, the block that rises and sinks, the rope and the box it
// holds up, and the swinging lever.
#include <cmath>
#include <numbers>
#include <string>

#include "assets.h"
#include "canvas.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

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

// A metal pipe: a tube of the given size, open at both ends, with bands.
void draw_pipe(cairo_t* cr, double w, double h, bool vertical) {
  const Rgb steel = hex(0x7f8c99), dark = hex(0x38414b), light = hex(0xd6dee6);
  const double lw = 1.2;
  rounded_rect(cr, lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.18);
  cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
  cairo_pattern_add_color_stop_rgb(p, 0.3, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 0.65, steel.r, steel.g, steel.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  stroke(cr, palette::outline, lw);
  const double along = vertical ? h : w;
  for (double s = along * 0.12; s < along; s += along * 0.38) {
    if (vertical)
      cairo_rectangle(cr, lw, s, w - 2 * lw, 4);
    else
      cairo_rectangle(cr, s, lw, 4, h - 2 * lw);
    set_colour(cr, darker(steel, 0.3), 0.8);
    cairo_fill(cr);
  }
}

void draw_block(cairo_t* cr, double w, double h) {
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

void draw_lever(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.3, 0.3, w - 0.6, h - 0.6, w / 2 - 0.3);
  fill_vertical(cr, 0, h, hex(0xd8d2c4), hex(0x6b6252), true);
  stroke(cr, palette::outline, 0.6);
  cairo_arc(cr, w / 2, h - w / 2, w / 2 - 0.5, 0, 2 * kPi);
  set_colour(cr, palette::red);
  cairo_fill(cr);
}

// Tufts of grass along the top of a strip laid over the floor; the rest of
// the strip is clear, so the floor and the buttons below still show.
void draw_tufts(cairo_t* cr, double w, double h, double tuftHeight) {
  const Rgb blade = hex(0x5f9a3a), dark = hex(0x2f5a1e);
  for (double x = 1; x < w; x += 2.6) {
    const double bend = std::sin(x * 0.37) * 2.5, tall = tuftHeight * (0.55 + 0.45 * std::fabs(std::sin(x * 0.11)));
    const double base = h * 0.5;
    cairo_move_to(cr, x - 1.2, base);
    cairo_curve_to(cr, x - 0.5, base - tall * 0.5, x + bend, base - tall * 0.8, x + bend * 1.4, base - tall);
    cairo_curve_to(cr, x + bend * 0.6, base - tall * 0.7, x + 1, base - tall * 0.4, x + 1.4, base);
    cairo_close_path(cr);
    set_colour(cr, static_cast<int>(x) % 3 == 0 ? dark : blade, 0.95);
    cairo_fill(cr);
  }
}

}  // namespace

void add_levels_21_30_art(std::vector<ImageJob>& jobs) {
  jobs.push_back({"level22-barrel.png", 28, 28, [](cairo_t* cr, double) { draw_barrel(cr, 28, 28); }});
  jobs.push_back({"level24-dummySlidePipe.png", 63, 56, [](cairo_t* cr, double) { draw_pipe(cr, 63, 56, false); }});
  jobs.push_back({"level30-dummyPipe.png", 37, 207, [](cairo_t* cr, double) { draw_pipe(cr, 37, 207, true); }});
  jobs.push_back({"level23-up-down-Block.png", 30, 27, [](cairo_t* cr, double) { draw_block(cr, 30, 27); }});
  jobs.push_back({"level27-rope.png", 27, 47, [](cairo_t* cr, double) { draw_rope(cr, 27, 47); }});
  jobs.push_back({"level27-topBox.png", 40, 32, [](cairo_t* cr, double) { draw_top_box(cr, 40, 32); }});
  jobs.push_back({"level26-grass.png", 480, 58, [](cairo_t* cr, double) { draw_tufts(cr, 480, 58, 22); }});
  jobs.push_back({"level28grass.png", 480, 25, [](cairo_t* cr, double) { draw_tufts(cr, 480, 25, 12); }});
  jobs.push_back({"level27-lever.png", 4, 38, [](cairo_t* cr, double) { draw_lever(cr, 4, 38); }});
}

}  // namespace assetgen
