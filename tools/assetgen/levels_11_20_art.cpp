// Pictures of levels 11 to 20, each drawn on purpose: the spinning wheels
// with their hoods and the footers in front of them, the jacks and levers,
// level 11's dynamite and log, level 13's shelf, level 14's brittle bars and
// boxes, level 15's wooden cell, and the sliding blocks.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "assets.h"
#include "level_art.h"
#include "level_data.h"
#include "prop_art.h"
#include "terrain.h"
#include "theme.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFirstLevel = 11, kLastLevel = 20;
// The grass of levels up to this one keeps clear of the button bar.
constexpr int kLastBarFramingLevel = 15;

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

// The object of a level that shows file, if any.
const LevelObject* object_showing(const GameData& data, int level, const std::string& file) {
  const Level* l = data.level(level);
  if (!l) return nullptr;
  for (const LevelObject& o : l->objects)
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
void draw_footer(cairo_t* cr, const GameData& data, int level, const std::string& file, double top,
                 const std::string& jack, const std::string& wheel, double socketWidth) {
  const LevelObject* footer = object_showing(data, level, file);
  const Level* l = data.level(level);
  if (!footer || !l) return;
  const Pt origin{footer->at.x - footer->size.x / 2, footer->at.y - footer->size.y / 2};
  cairo_save(cr);
  cairo_translate(cr, -origin.x, -origin.y);
  draw_soil_band(cr, origin, footer->size, top, theme(l->theme), file);
  draw_pits(cr, painted_pieces(*l, data), origin, footer->size, top, theme(l->theme));
  if (const LevelObject* w = object_showing(data, level, wheel)) draw_wheel_cradle(cr, w->at, w->size.x / 2);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  draw_level_bar(cr, data.row(level));
  cairo_restore(cr);
  if (const LevelObject* j = object_showing(data, level, jack))
    draw_jack_socket(cr, j->at.x, top - 2, origin.y + footer->size.y, socketWidth);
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

// A long thin board.
void draw_board(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.25, 0.25, w - 0.5, h - 0.5, std::min(h / 2, 1.5));
  fill_vertical(cr, 0, h, hex(0xd79a55), hex(0x8a5426), true);
  stroke(cr, hex(0x4a2a12), 0.5);
}

// A square block of dark wood with a bolt in each corner.
void draw_block(cairo_t* cr, double w, double h) {
  rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 2.5);
  fill_vertical(cr, 0, h, hex(0xb9773a), hex(0x6e3f18), true);
  stroke(cr, hex(0x3a1f0a), 1);
  for (const double fx : {0.22, 0.78})
    for (const double fy : {0.22, 0.78}) {
      cairo_arc(cr, w * fx, h * fy, 1.2, 0, 2 * kPi);
      set_colour(cr, hex(0xe8d2a0));
      cairo_fill(cr);
    }
}

// A stone wedge filling a corner; rising picks which corner stays empty.
void draw_wedge(cairo_t* cr, double w, double h, bool rising) {
  if (rising) {
    polygon(cr, {{0.5, h - 0.5}, {w - 0.5, 0.5}, {w - 0.5, h - 0.5}});
  } else {
    polygon(cr, {{0.5, 0.5}, {w - 0.5, h - 0.5}, {0.5, h - 0.5}});
  }
  fill_vertical(cr, 0, h, hex(0xb7b3a8), hex(0x6d6a62), true);
  stroke(cr, hex(0x3c3a35), 1);
}

// A thin board with cracks across it: it gives way at a touch.
void draw_brittle_bar(cairo_t* cr, double w, double h, const std::string& seed) {
  Rng rng(seed);
  draw_timber(cr, 0, 0, w, h, false);
  for (const double at : {0.35, 0.7}) {
    double x = w * at + rng.uniform(-2, 2);
    cairo_move_to(cr, x, 0.5);
    for (double y = h / 3; y < h; y += h / 3) cairo_line_to(cr, x += rng.uniform(-1.5, 1.5), y);
    cairo_line_to(cr, x, h - 0.5);
  }
  stroke(cr, hex(0x2a1c14), 0.9);
}

// A tall cage of wood: a frame of beams round upright slats with the sky
// between them.
void draw_wooden_cell(cairo_t* cr, double w, double h) {
  const double beam = 5;
  for (int i = 1; i < 4; ++i) draw_timber(cr, w * i / 4 - 1.5, beam - 1, 3, h - 2 * beam + 2, false);
  draw_timber(cr, 0, 0, beam, h, false);
  draw_timber(cr, w - beam, 0, beam, h, false);
  draw_timber(cr, 0, 0, w, beam, false);
  draw_timber(cr, 0, h / 2 - beam / 2, w, beam, false);
  draw_timber(cr, 0, h - beam, w, beam, false);
}

void add(std::vector<ImageJob>& jobs, const std::string& name, int w, int h, DrawFn draw) {
  jobs.push_back({name, w, h, std::move(draw)});
}

}  // namespace

void add_levels_11_20_art(std::vector<ImageJob>& jobs, const GameData& data) {
  std::set<std::string> grass;
  for (int number = kFirstLevel; number <= kLastLevel; ++number) {
    const Level* level = data.level(number);
    if (!level) continue;
    for (const LevelObject& o : level->objects) {
      if (o.type != "image" || o.file != "level" + std::to_string(number) + "grass.png" || !grass.insert(o.file).second)
        continue;
      const Pt origin{o.at.x - o.size.x / 2, o.at.y - o.size.y / 2};
      add(jobs, o.file, static_cast<int>(std::lround(o.size.x)), static_cast<int>(std::lround(o.size.y)),
          [level, &data, origin, size = o.size, file = o.file](cairo_t* cr, double) {
            draw_tufts(cr, painted_pieces(*level, data), origin, size, theme(level->theme), file);
            if (level->number <= kLastBarFramingLevel) clear_bar(cr, data, level->number, origin);
          });
    }
  }
  add(jobs, "level11Wheel.png", 37, 38, [](cairo_t* cr, double) { draw_wheel(cr, 37, 38); });
  add(jobs, "level11_WheelBg.png", 79, 45, [](cairo_t* cr, double) { draw_hood(cr, 79, 45); });
  add(jobs, "level11footerBg.png", 480, 49, [&data](cairo_t* cr, double) {
    draw_footer(cr, data, 11, "level11footerBg.png", 284, "level11-jack.png", "", 10);
  });
  add(jobs, "level11-jack.png", 7, 31, [](cairo_t* cr, double) { draw_jack(cr, 7, 31); });
  add(jobs, "level11lever.png", 118, 4, [](cairo_t* cr, double) { draw_board(cr, 118, 4); });
  add(jobs, "level-11-dynamite.png", 42, 32, [](cairo_t* cr, double) { draw_dynamite_bundle(cr, 0, 0, 42, 32); });
  add(jobs, "level11-fence.png", 45, 14, [](cairo_t* cr, double) { draw_timber(cr, 0, 0, 45, 14, false); });
  add(jobs, "level13WheelUp.png", 32, 32, [](cairo_t* cr, double) { draw_wheel(cr, 32, 32); });
  add(jobs, "level13WheelDown.png", 36, 36, [](cairo_t* cr, double) { draw_wheel(cr, 36, 36); });
  add(jobs, "level13_WheelBg.png", 57, 31, [](cairo_t* cr, double) { draw_hood(cr, 57, 31); });
  add(jobs, "level13wheel-down_new.png", 272, 52, [&data](cairo_t* cr, double) {
    draw_footer(cr, data, 13, "level13wheel-down_new.png", 285, "level13-jack.png", "level13WheelDown.png", 16);
  });
  add(jobs, "level13-jack.png", 7, 75, [](cairo_t* cr, double) { draw_jack(cr, 7, 75); });
  add(jobs, "level13lever.png", 140, 4, [](cairo_t* cr, double) { draw_board(cr, 140, 4); });
  add(jobs, "level13-fence.png", 35, 5, [](cairo_t* cr, double) { draw_metal_bar(cr, 0, 0, 35, 5); });
  add(jobs, "level14-1st_bar.png", 31, 10, [](cairo_t* cr, double) { draw_brittle_bar(cr, 31, 10, "level14-1st"); });
  add(jobs, "level14-2nd_bar.png", 31, 9, [](cairo_t* cr, double) { draw_brittle_bar(cr, 31, 9, "level14-2nd"); });
  add(jobs, "level14-box.png", 27, 20, [](cairo_t* cr, double) { draw_crate(cr, 0, 0, 27, 20); });
  add(jobs, "level15-woodenCell.png", 28, 82, [](cairo_t* cr, double) { draw_wooden_cell(cr, 28, 82); });
  add(jobs, "corner_level31.png", 23, 22, [](cairo_t* cr, double) { draw_wedge(cr, 23, 22, true); });
  add(jobs, "corner_level18.png", 22, 23, [](cairo_t* cr, double) { draw_wedge(cr, 22, 23, false); });
  for (int i = 1; i <= 3; ++i)
    add(jobs, "level16-movableWood" + std::to_string(i) + ".png", 21, 21,
        [](cairo_t* cr, double) { draw_block(cr, 21, 21); });
}

}  // namespace assetgen
