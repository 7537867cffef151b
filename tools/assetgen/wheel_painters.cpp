// Painters of wheels and the steel round them: wheels, hoods over them,
// cradles under them and open frames round a pair.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "painters.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A wheel with a rubber tyre, a steel rim and six spokes.
void draw_wheel(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 0.5;
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  fill_radial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, hex(0x4a4d57), hex(0x1d1f26), true);
  stroke(cr, hex(0x101117), 1);
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    cairo_move_to(cr, cx + std::cos(a) * r * 0.82, cy + std::sin(a) * r * 0.82);
    cairo_line_to(cr, cx + std::cos(a) * r * 0.98, cy + std::sin(a) * r * 0.98);
  }
  stroke(cr, hex(0x6b6f7c), 1.2);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * kPi);
  fill_radial(cr, cx - r * 0.2, cy - r * 0.2, r * 0.8, hex(0xdfe3ea), hex(0x8a919e), true);
  stroke(cr, hex(0x50555f), 0.8);
  for (int i = 0; i < 6; ++i) {
    const double a = i * kPi / 3 + 0.3;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a) * r * 0.66, cy + std::sin(a) * r * 0.66);
  }
  stroke(cr, hex(0x5d6370), 1.6);
  cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * kPi);
  fill_radial(cr, cx, cy, r * 0.2, hex(0xffd36a), hex(0xc08a1c), true);
  stroke(cr, hex(0x5a3d08), 0.6);
}

// A riveted steel hood over the top of a wheel, open below.
void draw_hood(cairo_t* cr, double w, double h) {
  const double cx = w / 2, r = std::min(w / 2, h) - 1;
  cairo_new_path(cr);
  cairo_arc(cr, cx, h, r, kPi, 2 * kPi);
  cairo_arc_negative(cr, cx, h, r * 0.62, 2 * kPi, kPi);
  cairo_close_path(cr);
  fill_vertical(cr, h - r, h, hex(0xc9ced8), hex(0x6e7481), true);
  stroke(cr, hex(0x3a3e48), 1);
  for (int i = 1; i < 6; ++i) {
    const double a = kPi + i * kPi / 6;
    cairo_arc(cr, cx + std::cos(a) * r * 0.81, h + std::sin(a) * r * 0.81, 1.1, 0, 2 * kPi);
    set_colour(cr, hex(0x3a3e48));
    cairo_fill(cr);
  }
}

// A steel hood arched over the top of the wheel, open below, bolted at its
// feet, so the wheel shows turning under it.
void draw_arched_hood(cairo_t* cr, double w, double h) {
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

// An open frame around a wheel pair: two side rails and a hub bar at each
// wheel, so that the wheels show through it. The left rail ends at
// left_end and the right one at right_end (picture rows), so that neither
// reaches into the button bar or the counter panel below.
void draw_wheel_frame(cairo_t* cr, double w, double hub_x, const std::vector<double>& hubs, double left_end,
                      double right_end) {
  const Rgb iron = hex(0x4a4f5a), light = hex(0x8d95a3);
  for (const auto& [x, end] : {std::pair{2.0, left_end}, std::pair{w - 6.0, right_end}}) {
    rounded_rect(cr, x, 1, 4, end - 1, 1.5);
    fill_vertical(cr, 0, end, light, iron, true);
    stroke(cr, hex(0x1f2233), 0.8);
  }
  for (const double y : hubs) {
    cairo_rectangle(cr, 4, y - 1.5, w - 8, 3);
    set_colour(cr, iron, 0.9);
    cairo_fill(cr);
    cairo_arc(cr, hub_x, y, 3, 0, 2 * kPi);
    set_colour(cr, light);
    cairo_fill_preserve(cr);
    stroke(cr, hex(0x1f2233), 0.8);
  }
}

}  // namespace

void add_wheel_painters(PainterTable& table) {
  table["wheel"] = [](cairo_t* cr, const PaintArgs& a) { draw_wheel(cr, a.w, a.h); };
  table["hood"] = [](cairo_t* cr, const PaintArgs& a) { draw_hood(cr, a.w, a.h); };
  // A half ring a wheel turns in, open downwards ("opensDown") or upwards.
  table["cradle"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_wheel_cradle(cr, a.w, a.h, a.flag("opensDown", false));
  };
  // An open frame round a wheel pair: hub bars at picture rows "hubs", hubs
  // at column "hubX"; its left and right rails end at stage y "leftEnd" and
  // "rightEnd", clear of the button bar and the counter panel.
  table["wheelFrame"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_wheel_frame(cr, a.w, a.number("hubX", a.w / 2), a.numbers("hubs", {}),
                     a.number("leftEnd", a.origin.y + a.h) - a.origin.y,
                     a.number("rightEnd", a.origin.y + a.h) - a.origin.y);
  };
  table["archedHood"] = [](cairo_t* cr, const PaintArgs& a) { draw_arched_hood(cr, a.w, a.h); };
}

}  // namespace assetgen
