// Every picture levels 31 to 40 name, each drawn on purpose: the props
// with the shared painters chosen for them, and the pictures only these
// levels have: the short meadow grass of level 36 that lets the figures
// show above it, the bent pipe art of level 33 that the potatoes pass
// under, the long top pipe of level 34, level 32's trees, level 35's
// detonator, level 39's score bracket, and level 40's open wheel frames
// and dynamite crates.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assets.h"
#include "level_data.h"
#include "levels_31_40_props.h"
#include "prop_art.h"
#include "terrain.h"
#include "theme.h"

namespace assetgen {

namespace {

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

// The left mouths of level 33 and the pipe exits they lead to, in stage
// coordinates; the picture's box starts at origin.
void draw_level33_pipes(cairo_t* cr, Pt origin) {
  cairo_save(cr);
  cairo_translate(cr, -origin.x, -origin.y);
  const std::vector<std::vector<Pt>> pipes = {
      {{86, 34.5}, {175, 34.5}, {200, 130}, {240, 130}},
      {{86, 80.5}, {160, 80.5}, {190, 192}, {230, 192}},
      {{86, 128}, {150, 128}, {190, 12}, {330, 12}},
      {{86, 170}, {205, 170}, {215, 80}, {270, 80}},
  };
  for (const auto& p : pipes) draw_tube(cr, p, 13);
  for (const auto& p : pipes) {
    cairo_arc(cr, p.front().x, p.front().y, 7.5, 0, 2 * 3.14159265358979);
    set_colour(cr, hex(0x141a21));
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
    cairo_arc(cr, hub_x, y, 3, 0, 2 * 3.14159265358979);
    set_colour(cr, light);
    cairo_fill_preserve(cr);
    stroke(cr, hex(0x1f2233), 0.8);
  }
}

// A wooden crate packed with red sticks, its fuses on top.
void draw_dynamite_crate(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.5, h * 0.35, w - 1, h * 0.65 - 0.5, 1.5);
  fill_vertical(cr, h * 0.35, h, hex(0xb07a3e), hex(0x7a4f24), true);
  stroke(cr, hex(0x3d2610), 0.8);
  const int sticks = 4;
  const double sw = (w - 6) / sticks;
  for (int i = 0; i < sticks; ++i) {
    const double x = 3 + i * sw;
    rounded_rect(cr, x + 0.4, h * 0.12, sw - 0.8, h * 0.45, 1);
    fill_vertical(cr, 0, h, hex(0xf0483a), hex(0x9e1f16), true);
    stroke(cr, hex(0x4a0e0a), 0.5);
    cairo_move_to(cr, x + sw / 2, h * 0.12);
    cairo_line_to(cr, x + sw / 2 + 1, 0.5);
    stroke(cr, hex(0x2b2b2b), 0.6);
  }
}

using Painter = std::function<void(cairo_t* cr, double w, double h)>;

// The props of these levels and the painter each is drawn with.
const std::vector<std::pair<std::string, Painter>>& prop_painters() {
  const Painter crate = [](cairo_t* cr, double w, double h) { draw_crate(cr, 0, 0, w, h); };
  const Painter board = [](cairo_t* cr, double w, double h) { draw_timber(cr, 0, 0, w, h, false); };
  const Painter steel = [](cairo_t* cr, double w, double h) { draw_metal_bar(cr, 0, 0, w, h); };
  const Painter sticks = [](cairo_t* cr, double w, double h) { draw_dynamite_bundle(cr, 0, 0, w, h); };
  static const std::vector<std::pair<std::string, Painter>> painters = {
      {"level31-dynamite.png", sticks},
      {"level31-horizontalWood.png", board},
      {"level31-verticalWood.png", board},
      {"level32-tree.png", [](cairo_t* cr, double w, double h) { draw_leafy_tree(cr, w, h, h * 0.58, 8); }},
      {"level34-box.png", crate},
      {"level34-woodenBar.png", board},
      {"level35-Box.png", crate},
      {"level35-lever.png", steel},
      {"level35-woodenBlock.png", board},
      {"level35-detonator.png", [](cairo_t* cr, double w, double h) { draw_plunger_detonator(cr, w, h); }},
      {"level37-Box.png", crate},
      {"level37-steelShape.png", steel},
      {"level38-woodenBlock1.png", board},
      {"level38-woodenBlock2.png", board},
      {"level39-topWoodenBlock.png", board},
      {"level39-middleWoodenBlock.png", board},
      {"level39-bottomWoodenBlock.png", board},
      // Open where the SCORE caption stands (left of x 460, above y 292).
      {"level39-ScoreBack.png",
       [](cairo_t* cr, double w, double h) {
         draw_caption_bracket(cr, w, h, 460 - (454 - w / 2), 292 - (291 - h / 2));
       }},
      {"level40-dynamiteWoodenFence.png", board},
      {"level40-leftWoodenBlock.png", board},
      {"level40-rightWoodenBlock.png", board},
      {"level40-topBox.png", crate},
  };
  return painters;
}

// The first object of these levels that shows file, if any does.
const LevelObject* first_showing(const GameData& data, const std::string& file) {
  for (int n = 31; n <= 40; ++n)
    if (const Level* level = data.level(n))
      for (const LevelObject& o : level->objects)
        if (o.file == file) return &o;
  return nullptr;
}

}  // namespace

void add_levels_31_40_art(std::vector<ImageJob>& jobs, const GameData& data) {
  // Short grass over the figures of levels 36 and 37, along their own ground.
  for (const int number : {36, 37}) {
    const Level* level = data.level(number);
    const std::string file = "level" + std::to_string(number) + "-grass.png";
    const LevelObject* o = first_showing(data, file);
    if (!level || !o) continue;
    const Pt origin{o->at.x - o->size.x / 2, o->at.y - o->size.y / 2};
    jobs.push_back({file, static_cast<int>(o->size.x), static_cast<int>(o->size.y),
                    [level, &data, origin, size = o->size, file](cairo_t* cr, double) {
                      draw_low_grass(cr, painted_pieces(*level, data), origin, size, theme(level->theme),
                                     file.substr(0, file.size() - 4));
                    }});
  }
  for (const auto& [file, paint] : prop_painters()) {
    const LevelObject* o = first_showing(data, file);
    if (!o) continue;
    const double w = o->size.x, h = o->size.y;
    jobs.push_back({file, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)),
                    [paint, w, h](cairo_t* cr, double) { paint(cr, w, h); }});
  }
  jobs.push_back({"level33-dummyPipe.png", 356, 214, [](cairo_t* cr, double) {
                    draw_level33_pipes(cr, {246.5 - 178, 106 - 107});
                  }});
  jobs.push_back({"level34PipeBg.png", 295, 24, [](cairo_t* cr, double) { draw_tube(cr, {{2, 12}, {293, 12}}, 17); }});
  // The left frame is centred on its pair; the right one sits 7 px left of
  // its wheels. Their rails stop at the top of the button bar (y 290), and
  // the right frame's right rail at the panel's top edge (y 281).
  constexpr double kBarTop = 290, kPanelTop = 281;
  jobs.push_back({"level40-leftWheelBack.png", 45, 86, [=](cairo_t* cr, double) {
                    const double top = 254.5 - 86 / 2.0;
                    draw_wheel_frame(cr, 45, 22.5, {21, 63}, kBarTop - top, kBarTop - top);
                  }});
  jobs.push_back({"level40-rightwheelBack.png", 66, 121, [=](cairo_t* cr, double) {
                    const double top = 259 - 121 / 2.0;
                    draw_wheel_frame(cr, 66, 40, {34.5, 76.5}, kBarTop - top, kPanelTop - top);
                  }});
  jobs.push_back({"level40-bottomBox.png", 27, 20, [](cairo_t* cr, double) { draw_dynamite_crate(cr, 27, 20); }});
}

}  // namespace assetgen
