// Painters of steel parts: jacks, springs, bars, pipes and tubes.
#include <numbers>
#include <vector>

#include "painters.h"
#include "prop_art.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A jack: a steel piston with a pin at its upper end.
void draw_jack(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.5, w * 0.5, w - 1, h - w * 0.5 - 0.5, 1);
  fill_vertical(cr, 0, h, hex(0xd9dde4), hex(0x747b88), true);
  stroke(cr, hex(0x343842), 0.8);
  cairo_arc(cr, w / 2, w / 2, w / 2 - 0.5, 0, 2 * kPi);
  fill_radial(cr, w / 2, w / 2, w / 2, hex(0xffe08a), hex(0xb8860b), true);
  stroke(cr, hex(0x5a3d08), 0.6);
  for (double y = w * 1.5; y < h - 2; y += 6) {
    cairo_move_to(cr, 1, y);
    cairo_line_to(cr, w - 1, y);
  }
  stroke(cr, hex(0x4a4f5a), 0.6, false, 0.6);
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

// A metal tube along a path of stage points, seen from the side: a dark
// rim, a body and a highlight along its upper edge.
void draw_tube(cairo_t* cr, const std::vector<Pt>& path, double width) {
  const auto trace = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, path[0].x, path[0].y);
    for (size_t i = 1; i < path.size(); ++i) cairo_line_to(cr, path[i].x, path[i].y);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  trace();
  stroke(cr, hex(0x2b3440), width + 3);
  trace();
  stroke(cr, hex(0x7d8ea3), width);
  cairo_save(cr);
  cairo_translate(cr, 0, -width * 0.22);
  trace();
  stroke(cr, hex(0xc9d6e4), width * 0.22, false, 0.8);
  cairo_restore(cr);
}

}  // namespace

void add_metal_painters(PainterTable& table) {
  table["jack"] = [](cairo_t* cr, const PaintArgs& a) { draw_jack(cr, a.w, a.h); };
  table["spring"] = [](cairo_t* cr, const PaintArgs& a) { draw_coil_spring(cr, a.w, a.h); };
  // A pipe along its width, or its height where "vertical".
  table["pipe"] = [](cairo_t* cr, const PaintArgs& a) { draw_pipe(cr, a.w, a.h, a.flag("vertical", false)); };
  // Tubes of "width" px along "paths", lists of stage points; with
  // "mouths", a dark mouth of that radius at each path's first point.
  table["tubes"] = [](cairo_t* cr, const PaintArgs& a) {
    cairo_save(cr);
    cairo_translate(cr, -a.origin.x, -a.origin.y);
    const auto paths = a.paths("paths");
    for (const auto& p : paths) draw_tube(cr, p, a.number("width", 13));
    if (const double r = a.number("mouths", 0); r > 0) {
      for (const auto& p : paths) {
        cairo_arc(cr, p.front().x, p.front().y, r, 0, 2 * kPi);
        set_colour(cr, hex(0x141a21));
        cairo_fill(cr);
      }
    }
    cairo_restore(cr);
  };
  table["metalBar"] = [](cairo_t* cr, const PaintArgs& a) { draw_metal_bar(cr, 0, 0, a.w, a.h); };
}

}  // namespace assetgen
