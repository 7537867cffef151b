// Pictures of levels 16 to 20: each one a level names, drawn on purpose.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "assets.h"
#include "prop_art.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Level 17's heavy box weighs a hundred times a crate of its size: a crate
// shod in iron, so that it reads as the weight that drops into the notch.
void draw_iron_bound_crate(cairo_t* cr, double w, double h) {
  draw_crate(cr, 0, 0, w, h);
  const double band = std::max(2.0, h * 0.16);
  for (const double y : {0.0, h - band}) {
    rounded_rect(cr, 0.5, y + 0.5, w - 1, band - 1, 0.8);
    fill_vertical(cr, y, y + band, hex(0x9aa1ad), hex(0x4e5460), true);
    stroke(cr, hex(0x23262d), 0.6);
    for (const double x : {band * 0.8, w / 2, w - band * 0.8}) {
      cairo_arc(cr, x, y + band / 2, band * 0.22, 0, 2 * kPi);
      set_colour(cr, hex(0xdfe3ea));
      cairo_fill(cr);
    }
  }
}

void add(std::vector<ImageJob>& jobs, const std::string& name, int w, int h, DrawFn draw) {
  jobs.push_back({name, w, h, std::move(draw)});
}

// A board or beam lying along its longer side, the way the fences and
// planks of these levels are made.
void add_timber(std::vector<ImageJob>& jobs, const std::string& name, int w, int h) {
  add(jobs, name, w, h, [w, h](cairo_t* cr, double) { draw_timber(cr, 0, 0, w, h, false); });
}

}  // namespace

void add_levels_16_20_art(std::vector<ImageJob>& jobs, const GameData& data) {
  (void)data;
  add_timber(jobs, "level17-longWood.png", 477, 16);
  add_timber(jobs, "level17-shortWoodbig.png", 53, 16);
  add_timber(jobs, "level17-shortWoodsmall.png", 48, 16);
  add(jobs, "level17-box.png", 27, 20, [](cairo_t* cr, double) { draw_iron_bound_crate(cr, 27, 20); });
  add_timber(jobs, "level18-fenceLeft.png", 31, 10);
  add_timber(jobs, "level18-fenceRight.png", 31, 10);
  add(jobs, "level18-wall.png", 13, 41, [](cairo_t* cr, double) { draw_brick_wall(cr, 0, 0, 13, 41); });
  add(jobs, "level18-dynamite.png", 27, 20, [](cairo_t* cr, double) { draw_dynamite_bundle(cr, 0, 0, 27, 20); });
  add_timber(jobs, "level19WoodCell.png", 17, 56);
  add(jobs, "level20Box.png", 40, 27, [](cairo_t* cr, double) { draw_crate(cr, 0, 0, 40, 27); });
}

}  // namespace assetgen
