// Painters of footers: the soil that stands in front of the bottom of a
// level's machinery, framing the button bar.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "level_art.h"
#include "painters.h"
#include "terrain.h"
#include "theme.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// The object of the level that shows file, if any.
const LevelObject* object_showing(const Level& level, const std::string& file) {
  if (file.empty()) return nullptr;
  for (const LevelObject& o : level.objects)
    if (o.file == file) return &o;
  return nullptr;
}

// Soil in front of the machinery, painted in stage units over the box of
// the footer picture: a band whose grassy top edge lies at stage y top.
void draw_soil_band(cairo_t* cr, Pt origin, Pt size, double top, const Theme& t, const std::string& seed) {
  Rng rng(seed);
  const double bottom = origin.y + size.y;
  cairo_move_to(cr, origin.x, bottom);
  cairo_line_to(cr, origin.x, top);
  for (double x = origin.x; x <= origin.x + size.x; x += 12) cairo_line_to(cr, x, top + rng.uniform(-1.5, 1.5));
  cairo_line_to(cr, origin.x + size.x, top);
  cairo_line_to(cr, origin.x + size.x, bottom);
  cairo_close_path(cr);
  fill_vertical(cr, top, bottom, t.soil, t.soil_dark, true);
  stroke(cr, darker(t.soil_dark, 0.3), 1);
  for (int i = 0; i < static_cast<int>(size.x / 9); ++i) {
    cairo_arc(cr, rng.uniform(origin.x, origin.x + size.x), rng.uniform(top + 4, bottom), rng.uniform(0.6, 1.8), 0,
              2 * kPi);
    set_colour(cr, darker(t.soil_dark, 0.2), 0.6);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, origin.x, top - 1, size.x, 3);
  set_colour(cr, t.lip);
  cairo_fill(cr);
}

// Where the level's ground sinks below the soil's top, the band shows the
// hollow: a dark pit down to the ground, so a ditch behind it stays in
// sight.
void draw_pits(cairo_t* cr, const std::vector<Piece>& pieces, Pt origin, Pt size, double top, const Theme& t) {
  for (double x = origin.x; x < origin.x + size.x; x += 1) {
    const auto ground = ground_at(pieces, x + 0.5);
    if (!ground || *ground < top + 3) continue;
    const double bottom = std::min(*ground, origin.y + size.y);
    cairo_rectangle(cr, x, top - 2, 1, bottom - top + 2);
    fill_vertical(cr, top - 2, bottom, darker(t.soil_dark, 0.55), darker(t.soil_dark, 0.3), false);
  }
}

// A steel socket the jack's piston slides in, from stage y top down, width
// wide.
void draw_jack_socket(cairo_t* cr, double x, double top, double bottom, double width) {
  rounded_rect(cr, x - width / 2, top, width, bottom - top + 4, 2);
  fill_vertical(cr, top, bottom, hex(0x8a909c), hex(0x3e434d), true);
  stroke(cr, hex(0x23262d), 1);
  cairo_rectangle(cr, x - width / 2 + 3, top, width - 6, 3);
  set_colour(cr, hex(0x1a1c21));
  cairo_fill(cr);
}

// A steel cradle under a wheel, open above, in stage units.
void draw_wheel_cradle(cairo_t* cr, Pt centre, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, centre.x, centre.y, r + 5, 0, kPi);
  cairo_arc_negative(cr, centre.x, centre.y, r + 1.5, kPi, 0);
  cairo_close_path(cr);
  fill_vertical(cr, centre.y, centre.y + r + 5, hex(0xb9bfca), hex(0x5d636f), true);
  stroke(cr, hex(0x33373f), 1);
}

// A footer stands in front of the bottom of its level's machinery. It frames
// the button bar and the counter panel painted into the background: soil
// from stage y top down and, given a wheel, a cradle round that wheel's
// lower half, both cut away wherever the bar lies; then a socket where the
// jack's piston runs down through the strip between the buttons and the
// panel (or between two buttons), so the jack never shows over the bar.
void draw_footer(cairo_t* cr, const PaintArgs& a, double top, const std::string& jack, const std::string& wheel,
                 double socketWidth) {
  const Level& l = *a.level;
  const Pt origin = a.origin;
  cairo_save(cr);
  cairo_translate(cr, -origin.x, -origin.y);
  draw_soil_band(cr, origin, a.size, top, theme(l.theme), a.seed(a.file));
  draw_pits(cr, painted_pieces(l, *a.data), origin, a.size, top, theme(l.theme));
  if (const LevelObject* w = object_showing(l, wheel)) draw_wheel_cradle(cr, w->at, w->size.x / 2);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  draw_level_bar(cr, a.data->row(l.number));
  cairo_restore(cr);
  if (const LevelObject* j = object_showing(l, jack))
    draw_jack_socket(cr, j->at.x, top - 2, origin.y + a.size.y, socketWidth);
  cairo_restore(cr);
}

// A stone sill in front of the foot of a block that sinks out of sight
// behind it; its bottom edge at stage y bottom. Below the sill it repeats
// the button bar (its strip and buttons), so the bar still shows.
void draw_sill(cairo_t* cr, const PaintArgs& a, double bottom) {
  const double w = a.w, sill = bottom - a.origin.y;
  cairo_save(cr);
  cairo_translate(cr, -a.origin.x, -a.origin.y);
  draw_bar_strip(cr);
  draw_bar_buttons(cr);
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

}  // namespace

void add_footer_painters(PainterTable& table) {
  // Soil from stage y "top" down; "jack": the picture of the jack whose
  // piston runs through it ("socketWidth" wide); "wheel": the picture of
  // the wheel it cradles.
  table["sill"] = [](cairo_t* cr, const PaintArgs& a) { draw_sill(cr, a, a.number("bottom", a.origin.y + a.h / 2)); };
  table["footer"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_footer(cr, a, a.number("top", a.origin.y), a.text("jack", ""), a.text("wheel", ""),
                a.number("socketWidth", 10));
  };
}

}  // namespace assetgen
