#include "level_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>

#include "assets.h"
#include "figure_art.h"
#include "sky_art.h"
#include "terrain.h"
#include "theme.h"

namespace assetgen {

namespace {

constexpr double kStageW = 480, kStageH = 320;

// The gun picture's stand: its width either side of the centre and how far
// its foot lies below the centre (see draw_gun).
constexpr double kStandHalfWidth = 11, kStandFoot = 24;
// A gun whose foot would hang at most this far above the ground is set
// down on it; higher up it gets a trestle.
constexpr double kSetDownReach = 12;

struct PaintedGun {
  Pt centre;
  double trestle_bottom = 0;  // the ground under a trestle; 0: none
};

// Where the ground under the gun's stand is: the highest top below the
// spawn point over the width of the stand.
std::optional<double> ground_under(const std::vector<Piece>& pieces, double cx, double below) {
  std::optional<double> best;
  for (const Piece& p : pieces) {
    if (p.art == "none") continue;
    for (const double dx : {-kStandHalfWidth, 0.0, kStandHalfWidth}) {
      const auto y = piece_top(p, cx + dx);
      if (y && *y > below && (!best || *y < *best)) best = y;
    }
  }
  return best;
}

// The gun picture stands with its muzzle by the spawn point, as the shooter
// image does where the catalogue places it, whole inside the stage and on
// the ground under it: set down or lifted onto ground that is near, on a
// trestle over ground further down.
PaintedGun painted_gun(const CatalogueRow& row, const std::vector<Piece>& pieces) {
  const double half = 16;
  PaintedGun g{{std::clamp(row.spawn.x + (row.reverse ? 10.0 : -10.0), half, kStageW - half), row.spawn.y + 7.5}};
  const auto ground = ground_under(pieces, g.centre.x, row.spawn.y);
  if (!ground) return g;
  const double gap = *ground - (g.centre.y + kStandFoot);
  if (gap <= kSetDownReach)
    g.centre.y = *ground - kStandFoot;
  else
    g.trestle_bottom = *ground;
  return g;
}

// Two splayed legs with a cross-brace between them, from the gun's foot
// down to the ground.
void draw_trestle(cairo_t* cr, Pt foot, double bottom) {
  const double top = foot.y - 1, splay = std::min(8.0, (bottom - top) * 0.15);
  for (const double side : {-1.0, 1.0}) {
    polygon(cr, {{foot.x + side * 6, top},
                 {foot.x + side * 9, top},
                 {foot.x + side * (9 + splay), bottom},
                 {foot.x + side * (6 + splay), bottom}});
    fill_vertical(cr, top, bottom, hex(0xa86e3c), hex(0x6e4322), true);
    stroke(cr, hex(0x2a1c14), 0.8);
  }
  for (double y = top + 10; y + 6 < bottom; y += 22) {
    const double s0 = 7.5 + splay * (y - top) / (bottom - top), s1 = 7.5 + splay * (y + 12 - top) / (bottom - top);
    cairo_move_to(cr, foot.x - s0, y);
    cairo_line_to(cr, foot.x + s1, std::min(y + 12, bottom));
    cairo_move_to(cr, foot.x + s0, y);
    cairo_line_to(cr, foot.x - s1, std::min(y + 12, bottom));
    stroke(cr, hex(0x6e4322), 1.6);
  }
}

// An image object drawn with the picture the generator makes for its file.
void draw_image_object(cairo_t* cr, const LevelObject& o, const std::vector<ImageJob>& pictures) {
  if (o.file.empty() || o.size.x <= 0 || o.size.y <= 0) return;
  const auto picture =
      std::find_if(pictures.begin(), pictures.end(), [&](const ImageJob& j) { return j.name == o.file; });
  if (picture == pictures.end()) throw std::runtime_error("no picture for " + o.file);
  cairo_save(cr);
  cairo_translate(cr, o.at.x, o.at.y);
  cairo_rotate(cr, o.rotation * std::numbers::pi / 180);
  cairo_translate(cr, -o.size.x / 2, -o.size.y / 2);
  cairo_scale(cr, o.size.x / picture->width, o.size.y / picture->height);
  cairo_rectangle(cr, 0, 0, picture->width, picture->height);
  cairo_clip(cr);
  picture->draw(cr, 1);
  cairo_restore(cr);
}

}  // namespace

void draw_level_scene(cairo_t* cr, const GameData& data, const Level& level, const std::vector<ImageJob>* pictures) {
  const Theme& t = theme(level.theme);
  const CatalogueRow& row = data.row(level.number);
  Rng rng("level" + std::to_string(level.number));
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, kStageW, kStageH);
  cairo_clip(cr);
  draw_sky(cr, t, rng);
  draw_hills(cr, t, rng, 150);
  std::vector<Piece> pieces = painted_pieces(level, data);
  // The game's button bar covers the stage's bottom, and the ground often
  // ends under it; a card, which has no bar, shows that ground going on down.
  if (pictures) reach_down_under_bar(pieces);
  paint_pieces(cr, pieces, t, "level" + std::to_string(level.number));
  if (!row.gun) {
    const PaintedGun g = painted_gun(row, pieces);
    if (g.trestle_bottom > 0) draw_trestle(cr, {g.centre.x, g.centre.y + kStandFoot}, g.trestle_bottom);
    draw_gun(cr, g.centre.x, g.centre.y, row.reverse);
  }
  if (pictures) {
    if (row.gun) draw_gun(cr, row.gun->x, row.gun->y, row.reverse);
    for (const LevelObject& o : level.objects) {
      if (o.type == "image") draw_image_object(cr, o, *pictures);
    }
  }
  cairo_restore(cr);
}

void draw_bar_strip(cairo_t* cr) {
  cairo_rectangle(cr, 0, 291, kStageW, kStageH - 291);
  fill_vertical(cr, 291, kStageH, hex(0x3a3f5c), hex(0x1c2033));
  cairo_move_to(cr, 0, 291.5);
  cairo_line_to(cr, kStageW, 291.5);
  stroke(cr, {1, 1, 1}, 1, false, 0.3);
}

void draw_bar_buttons(cairo_t* cr) {
  stage_button(cr, 0, 295, 75, 30, "PAUSE", palette::blue, 13);
  stage_button(cr, 88, 295, 85, 30, "RESTART", palette::orange, 13);
  stage_button(cr, 184, 295, 105, 30, "MENU", palette::purple, 13);
}

void draw_level_bar(cairo_t* cr, const CatalogueRow& row) {
  // A strip under the buttons, so they stand on something in every level.
  draw_bar_strip(cr);
  draw_bar_buttons(cr);

  // The game draws the shots digits (15 wide) ending 10 left of the
  // counter point and the score digits (14 wide) right to left from a
  // last digit centred 10 left of the score point.
  const double shots_right = row.shots_counter.x - 10;
  const double score_last = row.score.x - 10;
  const double left = std::min(shots_right - 62, score_last - 90);
  cairo_save(cr);
  rounded_rect(cr, left, 281, kStageW - left + 20, 60, 10);
  fill_vertical(cr, 281, kStageH, hex(0x3a3f5c), hex(0x1c2033), true);
  stroke(cr, {1, 1, 1}, 1, false, 0.3);
  rounded_rect(cr, left + 4, 293, kStageW - left + 20, 40, 7);
  set_colour(cr, {0, 0, 0}, 0.3);
  cairo_fill(cr);
  TextStyle caption;
  caption.size = 7.5;
  caption.outline_width = 0;
  caption.shadow = false;
  caption.fill = hex(0xbfd4ff);
  text(cr, "SHOTS", shots_right - 16, 288, caption);
  caption.fill = hex(0xffe08a);
  text(cr, "SCORE", score_last - 14, 288, caption);
  cairo_restore(cr);
}

void add_level_backgrounds(std::vector<ImageJob>& jobs, const GameData& data) {
  for (const auto& [number, level] : data.levels) {
    const Level* l = &level;
    jobs.push_back({"level" + std::to_string(number) + ".png", 480, 320, [l, &data](cairo_t* cr, double) {
                      draw_level_scene(cr, data, *l, nullptr);
                      draw_level_bar(cr, data.row(l->number));
                    }});
  }
}

void add_level_art(std::vector<ImageJob>& jobs, const GameData& data) {
  std::set<std::string> known;
  for (const auto& j : jobs) known.insert(j.name);
  add_level_backgrounds(jobs, data);
  // Every picture a level shows is drawn on purpose by a job of its own; a
  // level that names one without stops the generator here, by name.
  for (const auto& [number, level] : data.levels) {
    for (const LevelObject& o : level.objects) {
      if (o.type == "image" && !o.file.empty() && !known.count(o.file))
        throw std::runtime_error("level " + std::to_string(number) + " shows " + o.file + ", which nothing draws");
    }
  }
}

namespace {
// The message in lines that fit the card, broken at spaces (and inside a
// word longer than a line).
std::vector<std::string> wrapped(cairo_t* cr, const std::string& message, double size, double width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto place = [&](const std::string& w) {
    const std::string longer = line.empty() ? w : line + " " + w;
    if (text_width(cr, longer, size) <= width || line.empty()) {
      line = longer;
    } else {
      lines.push_back(line);
      line = w;
    }
  };
  for (size_t i = 0; i <= message.size(); ++i) {
    const char c = i < message.size() ? message[i] : ' ';
    if (c == ' ' || c == '\n') {
      if (!word.empty()) place(word);
      word.clear();
      continue;
    }
    word += c;
    if (text_width(cr, word, size) > width) {
      if (!line.empty()) lines.push_back(line);
      line = word.substr(0, word.size() - 1);
      word = word.substr(word.size() - 1);
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
}  // namespace

void draw_error_card(cairo_t* cr, const std::string& message) {
  constexpr double kLeft = 24, kTop = 40, kWidth = kStageW - 2 * kLeft, kSize = 11, kLineGap = 15;
  constexpr size_t kMostLines = 12;
  cairo_save(cr);
  rounded_rect(cr, kLeft, kTop, kWidth, kStageH - 2 * kTop, 12);
  set_colour(cr, hex(0x2a0d12), 0.88);
  cairo_fill_preserve(cr);
  stroke(cr, hex(0xff6b5e), 2);
  TextStyle title;
  title.size = 15;
  title.fill = hex(0xffd0c8);
  text(cr, "THE LEVEL FILE WAS NOT LOADED", kStageW / 2, kTop + 20, title);
  TextStyle body;
  body.size = kSize;
  body.outline_width = 0;
  body.shadow = false;
  body.align = Align::Left;
  body.fill = hex(0xfff4ea);
  std::vector<std::string> lines = wrapped(cr, message, kSize, kWidth - 24);
  if (lines.size() > kMostLines) {
    lines.resize(kMostLines);
    lines.back() += " ...";
  }
  for (size_t i = 0; i < lines.size(); ++i) text(cr, lines[i], kLeft + 12, kTop + 48 + kLineGap * i, body);
  TextStyle foot = body;
  foot.align = Align::Centre;
  foot.fill = hex(0xffb0a4);
  text(cr, "The last good level plays on; save the file again to retry.", kStageW / 2, kStageH - kTop - 14, foot);
  cairo_restore(cr);
}

}  // namespace assetgen
