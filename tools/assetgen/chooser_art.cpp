// The level chooser: backdrop, one card per level, the locked card and the
// badge the game puts the level number on.
#include <cmath>
#include <numbers>

#include "art/picture_sizes.h"
#include "assets.h"
#include "canvas.h"
#include "level_art.h"
#include "level_data.h"
#include "sky_art.h"
#include "theme.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kCardW = 301, kCardH = 213;
// The picture inside the frame keeps the stage's 3:2 shape.
constexpr double kInnerX = 10, kInnerW = kCardW - 2 * kInnerX, kInnerH = kInnerW * 320 / 480;
// The height left over by the window is split evenly: 281 * 320 / 480 gives 187.33, so the margin
// above and below is (213 - 187.33) / 2 = 12.83, against 10 at the sides.
constexpr double kInnerY = (kCardH - kInnerH) / 2;

void card_frame(cairo_t* cr, Rgb face) {
  // The inset is half the 3-unit outline, so the outline's outer edge falls on the card's border
  // and is not cut off.
  rounded_rect(cr, 1.5, 1.5, kCardW - 3, kCardH - 3, 18);
  fill_vertical(cr, 0, kCardH, lighter(face, 0.35), darker(face, 0.2), true);
  stroke(cr, palette::outline, 3);
  rounded_rect(cr, 4.5, 4.5, kCardW - 9, kCardH - 9, 15);
  stroke(cr, {1, 1, 1}, 1.2, false, 0.5);
}

// Has to run after the clip and the stage scale are undone: inside them half of this line would be
// cut away and the rest drawn at 0.585 of its width. It covers the seam between window and frame.
void inner_edge(cairo_t* cr) {
  rounded_rect(cr, kInnerX, kInnerY, kInnerW, kInnerH, 10);
  stroke(cr, darker(palette::outline, 0.2), 2.5);
}

// A gold card whose window shows a 480 x 320 stage drawing; the caller
// draws in stage units, then restores.
void begin_card_view(cairo_t* cr) {
  card_frame(cr, palette::gold);
  // Stays open when the function returns; the caller's cairo_restore ends both the clip and the
  // stage scale, and without it whatever is drawn next would be shrunk and cropped.
  cairo_save(cr);
  rounded_rect(cr, kInnerX, kInnerY, kInnerW, kInnerH, 10);
  cairo_clip(cr);
  cairo_translate(cr, kInnerX, kInnerY);
  // Both factors come to 281 / 480 = 0.585 because the window's height is derived from its width,
  // so stage drawings are not distorted. The translation comes first and is therefore in card
  // units.
  cairo_scale(cr, kInnerW / 480, kInnerH / 320);
}

void data_card(cairo_t* cr, const GameData& data, const Level& level, const std::vector<ImageJob>& pictures) {
  begin_card_view(cr);
  draw_level_scene(cr, data, level, &pictures);
  cairo_restore(cr);
  inner_edge(cr);
}

void theme_card(cairo_t* cr, int number) {
  const Theme& t = theme_for_level(number);
  begin_card_view(cr);
  Rng rng("card" + std::to_string(number));
  draw_sky(cr, t, rng);
  draw_hills(cr, t, rng, 170);
  cairo_rectangle(cr, -2, 262, 484, 60);
  fill_vertical(cr, 262, 320, t.soil, t.soil_dark);
  // The lip follows the soil because the two overlap from 262 to 266. Both overshoot the stage's
  // sides by 2 units, leaving the clip to form the edge.
  cairo_rectangle(cr, -2, 256, 484, 10);
  fill_vertical(cr, 256, 266, t.lip, t.lip_dark);
  cairo_restore(cr);
  inner_edge(cr);
  TextStyle label;
  label.size = 24;
  label.outline = darker(t.accent, 0.5);
  label.outline_width = 4;
  text(cr, "Level", kCardW / 2, 58, label);
  TextStyle big;
  big.size = 92;
  big.outline = darker(t.accent, 0.45);
  big.outline_width = 9;
  text(cr, std::to_string(number), kCardW / 2, 128, big);
}

void locked_card(cairo_t* cr) {
  card_frame(cr, hex(0x9aa0aa));
  cairo_save(cr);
  rounded_rect(cr, kInnerX, kInnerY, kInnerW, kInnerH, 10);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, kCardW, kCardH);
  fill_vertical(cr, kInnerY, kInnerY + kInnerH, hex(0x7a808c), hex(0x4a4f5a));
  // Stripes climb at 45 degrees, moving right by the card's height as they rise by it. Starting at
  // -213 puts the first one's upper end at x = 0; a start at 0 would leave the upper left corner
  // bare.
  for (double x = -kCardH; x < kCardW; x += 22) {
    cairo_move_to(cr, x, kCardH);
    cairo_line_to(cr, x + kCardH, 0);
    stroke(cr, {1, 1, 1}, 7, false, 0.05);
  }
  cairo_restore(cr);
  inner_edge(cr);
  // Padlock.
  const double cx = kCardW / 2, cy = 118;
  cairo_arc(cr, cx, cy - 22, 24, kPi, 2 * kPi);
  cairo_line_to(cr, cx + 24, cy - 6);
  cairo_move_to(cr, cx - 24, cy - 6);
  cairo_line_to(cr, cx - 24, cy - 22);
  // One path is stroked twice, 15 wide in dark and 9 in grey, which leaves a 3-unit rim on both
  // sides. The body is painted later, from y 106, and hides the open feet at y 112.
  stroke(cr, palette::outline, 15, true);
  stroke(cr, hex(0xc8ccd4), 9);
  rounded_rect(cr, cx - 38, cy - 12, 76, 58, 10);
  fill_vertical(cr, cy - 12, cy + 46, hex(0xffd85a), hex(0xd99a1e), true);
  stroke(cr, palette::outline, 3);
  cairo_arc(cr, cx, cy + 10, 7, 0, 2 * kPi);
  set_colour(cr, palette::outline);
  cairo_fill(cr);
  cairo_move_to(cr, cx - 3.5, cy + 12);
  cairo_line_to(cr, cx + 3.5, cy + 12);
  cairo_line_to(cr, cx + 2, cy + 30);
  cairo_line_to(cr, cx - 2, cy + 30);
  cairo_close_path(cr);
  cairo_fill(cr);
  TextStyle label;
  label.size = 18;
  label.fill = hex(0xe8eaee);
  text(cr, "LOCKED", cx, 184, label);
}

// The plate a finished level's best stars and score stand on, across the
// bottom of its card.
constexpr double kPlateW = art::kResultPlate.width, kPlateH = art::kResultPlate.height;
void result_plate(cairo_t* cr) {
  rounded_rect(cr, 1, 1, kPlateW - 2, kPlateH - 2, (kPlateH - 2) / 2);
  fill_vertical(cr, 0, kPlateH, hex(0x3a3f5c), hex(0x1c2033), true);
  stroke(cr, {1, 1, 1}, 1.2, false, 0.35);
}

void badge(cairo_t* cr) {
  const double cx = 30.5, cy = 29.5;
  // Radii as close as 29 and 24.5 over 14 points give a serrated rim instead of a star.
  star_path(cr, cx, cy, 29, 24.5, 14);
  fill_vertical(cr, 0, 59, hex(0xffd84a), hex(0xd08a10), true);
  stroke(cr, hex(0x6a3e08), 2);
  cairo_arc(cr, cx, cy, 20, 0, 2 * kPi);
  fill_radial(cr, cx - 6, cy - 8, 26, hex(0xfff0a0), hex(0xe8a420), true);
  stroke(cr, hex(0x9a5e10), 1.8);
  cairo_arc(cr, cx, cy, 17, kPi * 1.1, kPi * 1.6);
  stroke(cr, {1, 1, 1}, 2, false, 0.6);
}

// A chevron button of 24 x 48 pointing back (side -1) or on (side 1): a
// round-cornered stroke on a faint oval, so it reads as a button.
void chevron(cairo_t* cr, double side) {
  const double cx = 12, cy = 24;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The stretch applies to the arc's points alone: radius 11.5 becomes an oval 23 wide and 46 high
  // inside the 24 x 48 picture. Restoring first lets the chevron be stroked with an even width.
  cairo_scale(cr, 1, 2);
  cairo_arc(cr, 0, 0, 11.5, 0, 2 * kPi);
  cairo_restore(cr);
  set_colour(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
  // side mirrors the offsets about the centre line: 1 puts the tip at x 17 and the ends at 8, -1
  // puts the tip at 7 and the ends at 16.
  cairo_move_to(cr, cx - side * 4, cy - 12);
  cairo_line_to(cr, cx + side * 5, cy);
  cairo_line_to(cr, cx - side * 4, cy + 12);
  stroke(cr, palette::outline, 9, true);
  stroke(cr, {1, 1, 1}, 5);
}

void chooser_backdrop(cairo_t* cr) {
  Rng rng(std::string("chooser"));
  const Theme& t = theme("meadow");
  draw_sky(cr, t, rng);
  // Rays behind the card.
  cairo_save(cr);
  for (int i = 0; i < 16; ++i) {
    // A ray is pi / 16 wide at steps of pi / 8, so rays and gaps are equally broad. The length of
    // 500 passes the farthest stage corner, about 290 away.
    const double a0 = i * kPi / 8, a1 = a0 + kPi / 16;
    cairo_move_to(cr, 239, 161.5);
    cairo_line_to(cr, 239 + 500 * std::cos(a0), 161.5 + 500 * std::sin(a0));
    cairo_line_to(cr, 239 + 500 * std::cos(a1), 161.5 + 500 * std::sin(a1));
    cairo_close_path(cr);
  }
  set_colour(cr, {1, 1, 1}, 0.12);
  cairo_fill(cr);
  cairo_restore(cr);
  draw_hills(cr, t, rng, 200);
  cairo_rectangle(cr, 0, 282, 480, 40);
  fill_vertical(cr, 282, 320, t.soil, t.soil_dark);
  cairo_rectangle(cr, 0, 278, 480, 8);
  fill_vertical(cr, 278, 286, t.lip, t.lip_dark);
  // Where the resting card lies: a soft shadow.
  cairo_save(cr);
  cairo_translate(cr, 239, 272);
  cairo_scale(cr, 1, 0.12);
  cairo_arc(cr, 0, 0, 150, 0, 2 * kPi);
  cairo_restore(cr);
  fill_radial(cr, 239, 272, 150, {0, 0, 0}, {0, 0, 0}, false, 0.3, 0.0);
  TextStyle title;
  title.size = 28;
  title.outline_width = 5;
  title.outline = hex(0x1c3c7a);
  text(cr, "Choose a level", 240, 27, title);
  stage_button(cr, 220, 290, 120, 30, "MENU", palette::purple);
  stage_button(cr, 350, 290, 120, 30, "SETTINGS", palette::blue);
}

}  // namespace

void add_chooser_art(std::vector<ImageJob>& jobs, const GameData& data) {
  jobs.push_back({art::kChooserBackdrop.name(), art::kChooserBackdrop.width, art::kChooserBackdrop.height,
                  [](cairo_t* cr, double) { chooser_backdrop(cr); }});
  jobs.push_back({art::kLockedCard.name(), art::kLockedCard.width, art::kLockedCard.height,
                  [](cairo_t* cr, double) { locked_card(cr); }});
  jobs.push_back(
      {art::kCardBadge.name(), art::kCardBadge.width, art::kCardBadge.height, [](cairo_t* cr, double) { badge(cr); }});
  jobs.push_back({art::kResultPlate.name(), art::kResultPlate.width, art::kResultPlate.height,
                  [](cairo_t* cr, double) { result_plate(cr); }});
  jobs.push_back({"chooser_previous.png", 24, 48, [](cairo_t* cr, double) { chevron(cr, -1); }});
  jobs.push_back({"chooser_next.png", 24, 48, [](cairo_t* cr, double) { chevron(cr, 1); }});
  for (int n = 1; n <= data.level_count(); ++n) {
    // level may be null, and the job then falls back to a card made from the theme. The drawing
    // runs later, so n and level are copied into it, whereas data and jobs are held by reference:
    // both must outlive the jobs, and jobs must stay the same vector object.
    const Level* level = data.level(n);
    // The card draws the level's pictures from the finished list of jobs.
    jobs.push_back({"level_select_img_" + std::to_string(n) + ".png", art::kLockedCard.width, art::kLockedCard.height,
                    [n, level, &data, &jobs](cairo_t* cr, double) {
                      if (level) {
                        data_card(cr, data, *level, jobs);
                      } else {
                        theme_card(cr, n);
                      }
                    }});
  }
}

}  // namespace assetgen
