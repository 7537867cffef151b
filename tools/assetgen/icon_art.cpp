// The game's icon, for the desktop entry, the window and the page: the gun
// on a rounded patch of meadow, a potato on its way.
#include <cairo.h>

#include <numbers>

#include "assets.h"
#include "canvas.h"
#include "figure_art.h"
#include "theme.h"

namespace assetgen {

namespace {

void icon(cairo_t* cr) {
  rounded_rect(cr, 4, 4, 120, 120, 26);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  fill_vertical(cr, 4, 124, hex(0x6cc3f2), hex(0xcdeeff));
  // A hill and the ground under the gun.
  cairo_move_to(cr, 4, 96);
  cairo_curve_to(cr, 40, 78, 86, 80, 124, 92);
  cairo_line_to(cr, 124, 124);
  cairo_line_to(cr, 4, 124);
  cairo_close_path(cr);
  fill_vertical(cr, 78, 124, hex(0x7ed35a), hex(0x3f9a34));
  // The potato's arc, dotted, and the potato.
  for (int i = 0; i < 4; ++i) {
    const double t = (i + 0.5) / 4, x = 64 + t * 26, y = 36 - 14 * t * (1 - t) * 4 + 4 * t;
    cairo_arc(cr, x, y, 2.2, 0, 2 * std::numbers::pi);
    set_colour(cr, hex(0xffffff), 0.9);
    cairo_fill(cr);
  }
  draw_potato(cr, 92, 26, 20, 22);
  cairo_save(cr);
  cairo_translate(cr, 44, 70);
  cairo_scale(cr, 1.55, 1.55);
  draw_gun(cr, 0, 0, false);
  cairo_restore(cr);
  cairo_restore(cr);
  rounded_rect(cr, 4, 4, 120, 120, 26);
  stroke(cr, hex(0x2b3a4a), 3);
}

}  // namespace

void add_icon_art(std::vector<ImageJob>& jobs) {
  jobs.push_back({"icon.png", 128, 128, [](cairo_t* cr, double) { icon(cr); }});
}

}  // namespace assetgen
