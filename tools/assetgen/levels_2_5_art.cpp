// Pictures of levels 2 to 5 that the generic stand-ins cannot draw: each
// level's grass, as tall as level 1's meadow, growing on the terrain top of
// that level, and the two fence rails of level 5's pen.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>

#include "assets.h"
#include "level_data.h"
#include "prop_art.h"
#include "terrain.h"
#include "theme.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFirstLevel = 2, kLastLevel = 5;
// Level 1's meadow: blades up to 25 px on a 32 px strip.
constexpr double kMeadowShare = 25.0 / 32.0;

// A sawn fence rail: a board with the chamfered corners of its body, grain
// along its length, a knot, and a nail head at each share of its length.
void draw_rail(cairo_t* cr, double w, double h, std::initializer_list<double> nails, const std::string& seed) {
  Rng rng(seed);
  const Rgb face_top = hex(0xc68c4d), face_bottom = hex(0x80522a), ink = hex(0x2a1c14), grain = hex(0x6e4322);
  const double lw = std::max(0.8, h * 0.09), c = std::min(2.0, h * 0.2);
  const auto board = [&] {
    const double x0 = lw / 2, y0 = lw / 2, x1 = w - lw / 2, y1 = h - lw / 2;
    polygon(cr, {{x0 + c, y0},
                 {x1 - c, y0},
                 {x1, y0 + c},
                 {x1, y1 - c},
                 {x1 - c, y1},
                 {x0 + c, y1},
                 {x0, y1 - c},
                 {x0, y0 + c}});
  };
  board();
  fill_vertical(cr, 0, h, face_top, face_bottom);
  cairo_save(cr);
  board();
  cairo_clip(cr);
  for (double y = h * 0.3; y < h * 0.85; y += h * 0.22) {
    cairo_move_to(cr, 0, y + rng.uniform(-0.4, 0.4));
    for (double x = 6; x <= w; x += 6) cairo_line_to(cr, x, y + rng.uniform(-0.5, 0.5));
    stroke(cr, grain, 0.6, false, 0.7);
  }
  cairo_move_to(cr, c, lw * 1.2);
  cairo_line_to(cr, w - c, lw * 1.2);
  stroke(cr, lighter(face_top, 0.35), lw * 0.8, false, 0.6);
  const double kx = rng.uniform(w * 0.35, w * 0.65), ky = h * rng.uniform(0.45, 0.6);
  cairo_save(cr);
  cairo_translate(cr, kx, ky);
  cairo_scale(cr, 1.8, 1);
  cairo_arc(cr, 0, 0, h * 0.14, 0, 2 * kPi);
  cairo_restore(cr);
  set_colour(cr, darker(grain, 0.2));
  cairo_fill(cr);
  cairo_restore(cr);
  board();
  stroke(cr, ink, lw);
  for (const double share : nails) {
    const double nx = w * share, ny = h / 2;
    cairo_arc(cr, nx, ny, std::max(1.0, h * 0.13), 0, 2 * kPi);
    fill_radial(cr, nx - 0.4, ny - 0.4, h * 0.15, hex(0xe8e8ee), hex(0x50545c));
  }
}

bool is_grass_file(const std::string& file, int level) { return file == "level" + std::to_string(level) + "grass.png"; }

}  // namespace

void add_levels_2_5_art(std::vector<ImageJob>& jobs, const GameData& data) {
  for (int number = kFirstLevel; number <= kLastLevel; ++number) {
    const Level* level = data.level(number);
    if (!level) continue;
    for (const LevelObject& o : level->objects) {
      if (o.type != "image" || !is_grass_file(o.file, number)) continue;
      const int w = static_cast<int>(std::lround(o.size.x)), h = static_cast<int>(std::lround(o.size.y));
      const Pt origin{o.at.x - o.size.x / 2, o.at.y - o.size.y / 2};
      jobs.push_back({o.file, w, h, [level, &data, origin, size = o.size, file = o.file](cairo_t* cr, double) {
                        draw_fitted_grass(cr, painted_pieces(*level, data), origin, size, size.y * kMeadowShare,
                                          theme(level->theme), file);
                      }});
      break;
    }
  }
  // The lid lies across both posts of the pen and is nailed down over them;
  // the crossbar is nailed into the posts at its ends.
  jobs.push_back({"level5_fence1.png", 103, 11, [](cairo_t* cr, double) {
                    draw_rail(cr, 103, 11, {0.12, 0.88}, "level5_fence1");
                  }});
  jobs.push_back({"level5_fence2.png", 66, 11, [](cairo_t* cr, double) {
                    draw_rail(cr, 66, 11, {0.07, 0.93}, "level5_fence2");
                  }});
}

}  // namespace assetgen
