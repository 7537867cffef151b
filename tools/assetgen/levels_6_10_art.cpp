// Pictures of levels 6 to 10 that the generic stand-ins cannot draw: grass
// strips that follow each level's own terrain top (over slopes, and not over
// pits or gaps), and the two logs of level 10.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <string>

#include "assets.h"
#include "level_data.h"
#include "prop_art.h"
#include "terrain.h"
#include "theme.h"

namespace assetgen {

namespace {

// Queues work rather than drawing at once: the function at the end appends an ImageJob for the
// grass picture each level lists and for the logs, and each job paints later, when its callback is
// handed a cairo context. The grass callbacks go back to the level data at that moment, so the
// GameData must outlive the job list. The random details of a log come from a generator seeded by
// name, so adding or reordering its draws changes the picture.
constexpr double kPi = std::numbers::pi;
constexpr int kFirstLevel = 6, kLastLevel = 10;

bool is_grass_file(const std::string& file, int level) { return file == "level" + std::to_string(level) + "grass.png"; }

// A lying log: bark along its length, a sawn end with rings at the right.
void draw_log(cairo_t* cr, double w, double h, const std::string& seed) {
  Rng rng(seed);
  // A height of 12 gives r = 6 and an outline of 0.96; below a height of 10 the outline stays at
  // 0.8.
  const double r = h / 2, lw = std::max(0.8, h * 0.08);
  const Rgb bark = hex(0x7a4a26), bark_dark = hex(0x4a2a14), wood = hex(0xe6c28a), ring = hex(0xb8874e);
  rounded_rect(cr, lw / 2, lw / 2, w - lw - r * 0.6, h - lw, r - lw / 2);
  fill_vertical(cr, 0, h, lighter(bark, 0.2), darker(bark, 0.25), true);
  stroke(cr, bark_dark, lw);
  cairo_save(cr);
  rounded_rect(cr, lw / 2, lw / 2, w - lw - r * 0.6, h - lw, r - lw / 2);
  cairo_clip(cr);
  // Marks stop at w - 2r, which is 74 for the 86 wide log, just short of the sawn end, whose left
  // edge is near 75.7.
  for (double x = rng.uniform(3, 6); x < w - r * 2; x += rng.uniform(5, 9)) {
    const double y0 = rng.uniform(h * 0.15, h * 0.45), len = rng.uniform(h * 0.25, h * 0.45);
    cairo_move_to(cr, x, y0);
    cairo_curve_to(cr, x + 1.5, y0 + len * 0.3, x - 1.5, y0 + len * 0.7, x + rng.uniform(-1, 1), y0 + len);
    stroke(cr, bark_dark, 0.7, false, 0.7);
  }
  cairo_move_to(cr, r * 0.6, h * 0.3);
  cairo_line_to(cr, w - r * 2, h * 0.3);
  stroke(cr, lighter(bark, 0.45), 0.9, false, 0.5);
  const double kx = rng.uniform(w * 0.3, w * 0.6);
  cairo_save(cr);
  cairo_translate(cr, kx, h * 0.6);
  cairo_scale(cr, 1.6, 1);
  cairo_arc(cr, 0, 0, h * 0.13, 0, 2 * kPi);
  cairo_restore(cr);
  set_colour(cr, bark_dark);
  cairo_fill(cr);
  cairo_restore(cr);
  // The sawn end.
  const double cx = w - r - lw / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, r);
  cairo_scale(cr, 0.7, 1);
  cairo_arc(cr, 0, 0, r - lw / 2, 0, 2 * kPi);
  // Cairo keeps the path across a restore, so the circle stays squeezed to an ellipse while the
  // outline is stroked at an even width.
  cairo_restore(cr);
  fill_radial(cr, cx - r * 0.2, r - r * 0.2, r, lighter(wood, 0.2), wood, true);
  stroke(cr, bark_dark, lw);
  for (const double k : {0.35, 0.65}) {
    cairo_save(cr);
    cairo_translate(cr, cx, r);
    cairo_scale(cr, 0.7, 1);
    cairo_arc(cr, 0, 0, (r - lw) * k, 0, 2 * kPi);
    cairo_restore(cr);
    stroke(cr, ring, 0.7);
  }
}

}  // namespace

void add_levels_6_10_art(std::vector<ImageJob>& jobs, const GameData& data) {
  std::set<std::string> added;
  for (int number = kFirstLevel; number <= kLastLevel; ++number) {
    const Level* level = data.level(number);
    if (!level) continue;
    for (const LevelObject& o : level->objects) {
      // The insert comes last, so only matching names are recorded; a second object with the same
      // picture is skipped, as generate() throws on a repeated name.
      if (o.type != "image" || !is_grass_file(o.file, number) || !added.insert(o.file).second) continue;
      const int w = static_cast<int>(std::lround(o.size.x)), h = static_cast<int>(std::lround(o.size.y));
      const Pt origin{o.at.x - o.size.x / 2, o.at.y - o.size.y / 2};
      jobs.push_back({o.file, w, h, [level, &data, origin, size = o.size, file = o.file](cairo_t* cr, double) {
                        // Blade height is 45% of the strip within 5 to 12: a strip of 20 gives 9,
                        // one of 30 gives 12 instead of 13.5.
                        draw_fitted_grass(cr, painted_pieces(*level, data), origin, size,
                                          std::clamp(size.y * 0.45, 5.0, 12.0), theme(level->theme), file);
                      }});
    }
  }
  jobs.push_back({"log_level10.png", 86, 12, [](cairo_t* cr, double) { draw_log(cr, 86, 12, "log_level10"); }});
  jobs.push_back({"log2_level10.png", 72, 12, [](cairo_t* cr, double) { draw_log(cr, 72, 12, "log2_level10"); }});
}

}  // namespace assetgen
