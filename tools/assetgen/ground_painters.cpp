// Painters of pictures that follow a level's own ground: grass that grows
// along the terrain top inside the picture's box.
#include <algorithm>
#include <string>
#include <vector>

#include "level_art.h"
#include "painters.h"
#include "prop_art.h"
#include "terrain.h"
#include "theme.h"

namespace assetgen {

namespace {

// Grass tufts along the earth top inside the strip's box (stage
// coordinates); columns over gaps and pits, or where the earth lies outside
// the box, stay bare.
void draw_tufts(cairo_t* cr, const std::vector<Piece>& pieces, Pt origin, Pt size, const Theme& t,
                const std::string& seed) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_translate(cr, -origin.x, -origin.y);
  cairo_rectangle(cr, origin.x, origin.y, size.x, size.y);
  cairo_clip(cr);
  const double tallest = std::clamp(size.y * 0.4, 5.0, 11.0);
  const Rgb ink = darker(t.lip_dark, 0.35);
  for (int pass = 0; pass < 2; ++pass) {
    for (double x = origin.x - 2; x < origin.x + size.x + 2; x += rng.uniform(2.0, 3.2)) {
      const auto top = ground_at(pieces, x);
      if (!top || *top < origin.y + tallest * 0.6 || *top > origin.y + size.y + 1) continue;
      const double h = tallest * rng.uniform(pass == 0 ? 0.5 : 0.25, pass == 0 ? 1.0 : 0.6);
      const double base = *top + rng.uniform(1.0, 2.5), lean = rng.uniform(-3, 3), half = rng.uniform(1.2, 2.0);
      cairo_move_to(cr, x - half, base);
      cairo_curve_to(cr, x - half * 0.4, base - h * 0.5, x + lean * 0.6, base - h * 0.8, x + lean, base - h);
      cairo_curve_to(cr, x + lean * 0.5, base - h * 0.7, x + half * 0.5, base - h * 0.4, x + half, base);
      cairo_close_path(cr);
      set_colour(cr, pass == 0 ? mix(t.lip_dark, t.lip, rng.uniform(0.2, 0.6)) : lighter(t.lip, rng.uniform(0, 0.3)));
      cairo_fill_preserve(cr);
      stroke(cr, ink, 0.5, false, 0.6);
    }
  }
  cairo_restore(cr);
}

// Cuts the button bar and the counter panel out of a picture whose top-left
// corner stands at stage point origin, so the bar shows through it.
void clear_bar(cairo_t* cr, const GameData& data, int level, Pt origin) {
  cairo_save(cr);
  cairo_translate(cr, -origin.x, -origin.y);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  draw_level_bar(cr, data.row(level));
  cairo_restore(cr);
}

// A row of blades along the middle of a strip laid over the floor; the rest of
// the strip is clear, so the floor and the buttons below still show.
void draw_blade_row(cairo_t* cr, double w, double h, double tuftHeight) {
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

// Low tufts along the terrain top inside the picture's box (stage
// coordinates), thin enough to see the figures through.
void draw_low_grass(cairo_t* cr, const std::vector<Piece>& pieces, Pt origin, Pt size, const Theme& t,
                    const std::string& seed) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_translate(cr, -origin.x, -origin.y);
  for (double x = origin.x; x < origin.x + size.x; x += rng.uniform(1.5, 3.0)) {
    const auto base = ground_at(pieces, x);
    if (!base || *base > origin.y + size.y || *base < origin.y) continue;
    const double h = rng.uniform(5, 13), lean = rng.uniform(-3, 3), y = *base + 1.5;
    cairo_move_to(cr, x - 1.2, y);
    cairo_curve_to(cr, x - 0.6, y - h * 0.5, x + lean * 0.6, y - h * 0.8, x + lean, y - h);
    cairo_curve_to(cr, x + lean * 0.4, y - h * 0.6, x + 0.6, y - h * 0.4, x + 1.2, y);
    cairo_close_path(cr);
    fill_vertical(cr, y - h, y, lighter(t.lip, 0.2), darker(t.lip_dark, 0.1));
  }
  cairo_restore(cr);
}

}  // namespace

void add_ground_painters(PainterTable& table) {
  // Low thin tufts along the terrain top inside the box, to see figures
  // through.
  table["lowGrass"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_low_grass(cr, painted_pieces(*a.level, *a.data), a.origin, a.size, theme(a.level->theme), a.seed(a.stem()));
  };
  // A straight strip of grass whose ground line is "seam" px down (three
  // quarters of the height), a dark band below it.
  table["grassStrip"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_grass_strip(cr, 0, 0, a.w, a.h, a.number("seam", a.h * 0.75), theme(a.level->theme), a.seed(a.file));
  };
  // Blades up to "tallest" px along the ground's top inside the box, with
  // flowers; none over pits and gaps.
  table["grass"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_fitted_grass(cr, painted_pieces(*a.level, *a.data), a.origin, a.size, a.number("tallest", a.h * 0.45),
                      theme(a.level->theme), a.seed(a.file));
  };
  // Blades up to "tallest" px standing on the picture's middle line, the
  // rest clear, so what lies under it still shows.
  table["bladeRow"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_blade_row(cr, a.w, a.h, a.number("tallest", a.h / 2));
  };
  // Tufts along the earth top inside the box; "clearBar": the button bar and
  // the counter panel show through.
  table["tufts"] = [](cairo_t* cr, const PaintArgs& a) {
    draw_tufts(cr, painted_pieces(*a.level, *a.data), a.origin, a.size, theme(a.level->theme), a.seed(a.file));
    if (a.flag("clearBar", false)) clear_bar(cr, *a.data, a.level->number, a.origin);
  };
}

}  // namespace assetgen
