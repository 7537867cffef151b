// Pictures of levels 21 to 30: the barrel that rolls and goes off, the pipes
// a potato runs through, the block that rises and sinks and the footer that
// hides its foot, the wheel pair's steel cradles, the wooden bars that break
// or set a potato off, the rope and the box it holds up, and the swinging
// lever.
#include <cmath>
#include <numbers>
#include <string>

#include "assets.h"
#include "canvas.h"
#include "level_art.h"
#include "prop_art.h"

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

// The riveted steel cradle a wheel of the pair turns in: a half ring open
// towards the wheel (downwards under the upper wheel's hood, upwards for the
// lower one), on a plate with a bolt at each end.
void draw_wheel_cradle(cairo_t* cr, double w, double h, bool opensDown) {
  const Rgb steel = hex(0xa7aebb), dark = hex(0x3a3e48);
  const double cx = w / 2, r = std::min(w / 2 - 3, h - 2);
  cairo_save(cr);
  if (!opensDown) {
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, h - 1, r, kPi, 2 * kPi);
  cairo_arc_negative(cr, cx, h - 1, r * 0.7, 2 * kPi, kPi);
  cairo_close_path(cr);
  fill_vertical(cr, h - 1 - r, h, lighter(steel, 0.3), darker(steel, 0.35), true);
  stroke(cr, dark, 1);
  rounded_rect(cr, 1, h - 6, w - 2, 5, 2);
  fill_vertical(cr, h - 6, h - 1, steel, darker(steel, 0.3), true);
  stroke(cr, dark, 0.9);
  for (const double x : {4.0, w - 4}) {
    cairo_arc(cr, x, h - 3.5, 1.3, 0, 2 * kPi);
    set_colour(cr, dark);
    cairo_fill(cr);
  }
  for (int i = 1; i < 6; ++i) {
    const double a = kPi + i * kPi / 6;
    cairo_arc(cr, cx + std::cos(a) * r * 0.85, h - 1 + std::sin(a) * r * 0.85, 0.9, 0, 2 * kPi);
    set_colour(cr, dark);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Level 23's footer: a stone sill in front of the block's foot, so the block
// sinks out of sight behind it; below the sill it repeats the button bar
// (its strip and the MENU button it stands over), so the bar still shows.
void draw_level23_footer(cairo_t* cr, double w) {
  const double left = 175, top = 280, sill = 292 - top;
  cairo_save(cr);
  cairo_translate(cr, -left, -top);
  draw_bar_strip(cr);
  stage_button(cr, 184, 295, 105, 30, "MENU", palette::purple, 13);
  cairo_restore(cr);
  const Rgb stone = hex(0xc9a46a), dark = hex(0x6b5230);
  rounded_rect(cr, 0.5, 0.5, w - 1, sill - 1, 2.5);
  fill_vertical(cr, 0, sill, lighter(stone, 0.2), darker(stone, 0.25), true);
  stroke(cr, dark, 1);
  for (double x = 26; x < w - 10; x += 26) {
    cairo_move_to(cr, x, 1.5);
    cairo_line_to(cr, x, sill - 1.5);
    stroke(cr, dark, 0.8, false, 0.7);
  }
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
  jobs.push_back(
      {"level21-woodenStock.png", 41, 14, [](cairo_t* cr, double) { draw_timber(cr, 0, 0, 41, 14, false); }});
  jobs.push_back(
      {"level23-woodenBlock-Left.png", 139, 14, [](cairo_t* cr, double) { draw_timber(cr, 0, 0, 139, 14, false); }});
  jobs.push_back({"level23-woodenBlock-slide.png", 10, 89, [](cairo_t* cr, double) { draw_trigger_bar(cr, 10, 89); }});
  jobs.push_back(
      {"level23-woodenBlock-Right.png", 86, 16, [](cairo_t* cr, double) { draw_cracked_plank(cr, 86, 16); }});
  jobs.push_back({"level23-dynamite.png", 25, 19, [](cairo_t* cr, double) { draw_dynamite_bundle(cr, 0, 0, 25, 19); }});
  jobs.push_back({"level23-footerBg.png", 156, 40, [](cairo_t* cr, double) { draw_level23_footer(cr, 156); }});
  jobs.push_back({"level24-woodenBlock.png", 65, 11, [](cairo_t* cr, double) { draw_cracked_plank(cr, 65, 11); }});
  jobs.push_back({"level25-wheelBg.png", 69, 31, [](cairo_t* cr, double) { draw_wheel_cradle(cr, 69, 31, true); }});
  jobs.push_back(
      {"level25-wheelShotsBg.png", 61, 27, [](cairo_t* cr, double) { draw_wheel_cradle(cr, 61, 27, false); }});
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
