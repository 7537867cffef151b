// The settings screen and its two-sided switches.
#include <algorithm>
#include <numbers>

#include "art/picture_sizes.h"
#include "assets.h"
#include "canvas.h"
#include "sky_art.h"
#include "theme.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Stems and beam are one open line stroked twice, wide and dark, then narrow and white, which
// leaves a 1.3 pixel rim on each side. The heads follow, covering the stems' feet.
void note_icon(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x - 4, y + 7);
  cairo_line_to(cr, x - 4, y - 8);
  cairo_line_to(cr, x + 8, y - 11);
  cairo_line_to(cr, x + 8, y + 4);
  stroke(cr, palette::outline, 5, true);
  stroke(cr, {1, 1, 1}, 2.4);
  for (const Pt p : {Pt{x - 7, y + 7}, Pt{x + 5, y + 4}}) {
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    // The scale applies only while the circle is laid down, turning it into an ellipse. Restoring
    // before the stroke keeps the outline equally thick all round.
    cairo_scale(cr, 1.3, 1);
    cairo_arc(cr, 0, 0, 3.4, 0, 2 * kPi);
    cairo_restore(cr);
    set_colour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    stroke(cr, palette::outline, 1.8);
  }
}

void speaker_icon(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x - 10, y - 4);
  cairo_line_to(cr, x - 5, y - 4);
  cairo_line_to(cr, x + 2, y - 10);
  cairo_line_to(cr, x + 2, y + 10);
  cairo_line_to(cr, x - 5, y + 4);
  cairo_line_to(cr, x - 10, y + 4);
  cairo_close_path(cr);
  set_colour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  stroke(cr, palette::outline, 1.8);
  // The sound waves share a centre on the cone's front edge and open about 46 degrees above and
  // below the horizontal. Each gets a dark stroke under a white one.
  for (const double r : {6.0, 10.5}) {
    cairo_arc(cr, x + 2, y, r, -0.8, 0.8);
    stroke(cr, palette::outline, 4.2, true);
    stroke(cr, {1, 1, 1}, 2);
  }
}

void gauge_icon(cairo_t* cr, double x, double y) {
  // With y pointing down, the angles from pi to twice pi trace the upper half circle, and closing
  // the path draws the flat base.
  cairo_arc(cr, x, y + 4, 11, kPi, 2 * kPi);
  cairo_close_path(cr);
  set_colour(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  stroke(cr, palette::outline, 1.8);
  cairo_arc(cr, x, y + 4, 8, kPi * 1.05, kPi * 1.45);
  stroke(cr, palette::green, 3);
  cairo_arc(cr, x, y + 4, 8, kPi * 1.55, kPi * 1.95);
  stroke(cr, palette::red, 3);
  // The needle starts at the dial's centre and is about 9.4 long, inside the radius of 11. It
  // points into the red band.
  cairo_move_to(cr, x, y + 4);
  cairo_line_to(cr, x + 5, y - 4);
  stroke(cr, palette::outline, 2);
}

// One line of the screen: y is its vertical centre, shared by icon, label and slot, and the icon
// function receives the centre to draw around.
struct Row {
  const char* label;
  double y, slot_cx, slot_w, slot_h;
  void (*icon)(cairo_t*, double, double);
};

void settings(cairo_t* cr) {
  Rng rng(std::string("settings"));
  const Theme& t = theme("meadow");
  // Sky and hills take the same generator in turn, and the hills must cover the sky, so this order
  // is part of the picture.
  draw_sky(cr, t, rng);
  draw_hills(cr, t, rng, 210);
  TextStyle title;
  title.size = 30;
  title.outline = hex(0x1c3c7a);
  title.outline_width = 5.5;
  text(cr, "Settings", 240, 34, title);
  panel(cr, 40, 62, 400, 206, 20, hex(0x5a8ad8), hex(0x2f5aa8), palette::outline);
  // The slot sizes repeat the 113 by 33 of the switch pictures made below; change them together.
  // The bars, 50 high round each centre, run from 70 to 255, inside the panel's 62 to 268.
  const Row rows[] = {{"Music", 95, 315, 113, 33, note_icon},
                      {"Sound", 163, 315, 113, 33, speaker_icon},
                      {"Difficulty", 230, 315, 113, 33, gauge_icon}};
  TextStyle label;
  label.size = 20;
  label.align = Align::Left;
  label.outline = hex(0x17284f);
  label.outline_width = 4;
  for (const Row& r : rows) {
    rounded_rect(cr, 56, r.y - 25, 368, 50, 14);
    set_colour(cr, {1, 1, 1}, 0.14);
    cairo_fill(cr);
    r.icon(cr, 80, r.y);
    text(cr, r.label, 100, r.y, label);
    // The slot is 4 pixels larger than the switch on every side, 121 by 41, and its radius of half
    // the height gives it the same pill shape.
    slot(cr, r.slot_cx - r.slot_w / 2 - 4, r.y - r.slot_h / 2 - 4, r.slot_w + 8, r.slot_h + 8, (r.slot_h + 8) / 2);
  }
  stage_button(cr, 350, 290, 115, 30, "BACK", palette::orange);
}

// A pill split in two: the chosen half lit, the other dim.
void two_sided(cairo_t* cr, double w, double h, const char* left, const char* right, bool right_lit, Rgb lit) {
  const double r = h / 2;
  rounded_rect(cr, 0, 0, w, h, r);
  set_colour(cr, palette::outline);
  cairo_fill(cr);
  const double e = 2;
  for (int side = 0; side < 2; ++side) {
    // True for the right half when right_lit is set and for the left half when it is not, so
    // exactly one half is lit.
    const bool on = (side == 1) == right_lit;
    cairo_save(cr);
    // Clipping to a pill 2 pixels smaller leaves the dark one showing as a rim and lets both
    // halves be plain rectangles with rounded outer ends.
    rounded_rect(cr, e, e, w - 2 * e, h - 2 * e, r - e);
    cairo_clip(cr);
    // The halves stop a pixel short of the middle on each side. At width 113 the left ends at 55.5
    // and the right starts at 57.5, leaving a dark divider.
    const double x0 = side == 0 ? 0 : w / 2 + 1;
    cairo_rectangle(cr, x0, 0, w / 2 - 1, h);
    const Rgb base = on ? lit : hex(0x6a707c);
    fill_vertical(cr, e, h - e, lighter(base, on ? 0.18 : 0.15), darker(base, on ? 0.15 : 0.3));
    if (on) {
      // A faint gloss over the upper 40% of the inner height marks the lit half only.
      cairo_rectangle(cr, x0 + 3, e + 1, w / 2 - 7, (h - 2 * e) * 0.4);
      set_colour(cr, {1, 1, 1}, 0.18);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    const char* label = side == 0 ? left : right;
    // The size starts at half the height and shrinks in proportion if the measured word is too
    // wide. At 113 by 33 the room is 41.65 pixels, so a word measuring 50 at size 16.5 brings it
    // down to about 13.7.
    TextStyle s;
    // One size for every label of every switch: the longest, "Normal", fits its half.
    s.size = std::min(h * 0.5, h * 0.5 * (w / 2 - h * 0.45) / text_width(cr, "Normal", h * 0.5));
    s.outline_width = on ? s.size * 0.2 : 0;
    s.outline = darker(base, 0.55);
    s.fill = on ? Rgb{1, 1, 1} : hex(0xb4b8c0);
    s.shadow = false;
    text(cr, label, side == 0 ? w / 4 + 1 : w * 3 / 4 - 1, h / 2, s);
  }
}

}  // namespace

void add_settings_art(std::vector<ImageJob>& jobs) {
  jobs.push_back(
      {art::kSettings.name(), art::kSettings.width, art::kSettings.height, [](cairo_t* cr, double) { settings(cr); }});
  // Both pictures of a pair keep the same words on the same sides and change only the lit half and
  // its colour, so the labels stay put when one replaces the other.
  jobs.push_back({"level-settings-ON.png", 113, 33,
                  [](cairo_t* cr, double) { two_sided(cr, 113, 33, "OFF", "ON", true, palette::green); }});
  jobs.push_back({"level-settings-OFF.png", 113, 33,
                  [](cairo_t* cr, double) { two_sided(cr, 113, 33, "OFF", "ON", false, palette::red); }});
  jobs.push_back({"level-settings-Normal.png", 113, 33,
                  [](cairo_t* cr, double) { two_sided(cr, 113, 33, "Easy", "Normal", true, palette::orange); }});
  jobs.push_back({"level-settings-Easy.png", 113, 33,
                  [](cairo_t* cr, double) { two_sided(cr, 113, 33, "Easy", "Normal", false, palette::green); }});
}

}  // namespace assetgen
