// HUD pieces: the score and shot digits, the small lettering of the level
// number and the last shot's reading, the first-shot hint and the aiming
// arrow family.
#include <string>

#include "art/picture_sizes.h"
#include "assets.h"
#include "canvas.h"

namespace assetgen {

namespace {

// Builds one character's outline and leaves it as the current path for the caller to stroke and
// fill. The character is centred across by its own ink box, but its height comes from the box of
// "0", so the digits share one baseline whatever their own shapes. The y bearing is negative for
// ink above the baseline, so subtracting it moves the baseline down.
void digit_path(cairo_t* cr, const std::string& d, double w, double h, double size) {
  use_font(cr, size);
  cairo_text_extents_t ext, zero;
  cairo_text_extents(cr, d.c_str(), &ext);
  cairo_text_extents(cr, "0", &zero);
  const double left = w / 2 - ext.x_bearing - ext.width / 2;
  const double baseline = h / 2 - zero.y_bearing - zero.height / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, d.c_str());
}

// The marker on the top edge under a potato above the stage: a small
// potato-coloured arrowhead pointing up.
void offstage_marker(cairo_t* cr) {
  cairo_move_to(cr, 7, 1);
  cairo_line_to(cr, 13, 9);
  cairo_line_to(cr, 1, 9);
  cairo_close_path(cr);
  set_colour(cr, hex(0xf0c060));
  cairo_fill_preserve(cr);
  stroke(cr, hex(0x3a1a08), 1.6);
}

// Score digit: dark outline, white rim, yellow-to-orange face.
void score_digit(cairo_t* cr, const std::string& d) {
  // The layers go from widest to narrowest on one path. The 5.5 stroke reaches 2.75 px either side
  // of the edge, the 2.6 stroke covers 1.3 px of that, and the face hides the inner halves.
  // Another order would bury the rim or the face.
  digit_path(cr, d, 28, 36, 32);
  stroke(cr, hex(0x3a1a08), 5.5, true);
  stroke(cr, {1, 1, 1}, 2.6, true);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, 30);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.93, 0.35);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.97, 0.52, 0.1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Shots digit: white face with a blue outline.
void shots_digit(cairo_t* cr, const std::string& d) {
  digit_path(cr, d, 30, 38, 33);
  stroke(cr, hex(0x0e2a66), 6, true);
  stroke(cr, hex(0x3b82e0), 3.5, true);
  fill_vertical(cr, 7, 31, {1, 1, 1}, hex(0xdfeaff));
}

// Small lettering: white with a dark rim, one glyph a picture, centred in
// its cell, so the game can set any reading of digits and signs.
void small_glyph(cairo_t* cr, const std::string& g, double w, double h) {
  TextStyle style;
  // The size follows the picture's height, so the glyph pictures 16 px high are all lettered at
  // 12.8 whatever their widths.
  style.size = h * 0.8;
  style.outline = hex(0x1f2233);
  style.outline_width = 2.6;
  style.shadow = false;
  text(cr, g, w / 2, h / 2, style);
}

// The hint's finger: a round white fingertip with a dark rim and a soft
// shadow ring, pressed on the stage.
void hint_finger(cairo_t* cr) {
  cairo_arc(cr, 16, 16, 14, 0, 6.2832);
  set_colour(cr, {0, 0, 0}, 0.18);
  cairo_fill(cr);
  // The preceding fill has emptied the path, so this arc starts a fresh circle. It covers the
  // middle of the shadow, which stays visible only as a ring out to radius 14.
  cairo_arc(cr, 16, 16, 9, 0, 6.2832);
  set_colour(cr, {1, 1, 1}, 0.95);
  cairo_fill_preserve(cr);
  stroke(cr, hex(0x1f2233), 2.4);
}

// The arrow pictures share this box and the outline drawn in it, so they line up when laid over
// one another. The mask's job repeats the size as 250 by 61 and has to change with it.
constexpr double kArrowW = 250, kArrowH = 61;

void arrow_path(cairo_t* cr) {
  // With mid at 30.5 the shaft runs from y 19.5 to 41.5. The head's rear corners lie at x 172, 4
  // px behind the neck, which gives it swept-back barbs, and its tip is at x 247.
  const double m = 3, mid = kArrowH / 2, shaft = 11, neck = 176;
  cairo_new_path(cr);
  cairo_move_to(cr, m + 4, mid - shaft);
  cairo_line_to(cr, neck, mid - shaft);
  cairo_line_to(cr, neck - 4, m);
  cairo_line_to(cr, kArrowW - m, mid);
  cairo_line_to(cr, neck - 4, kArrowH - m);
  cairo_line_to(cr, neck, mid + shaft);
  cairo_line_to(cr, m + 4, mid + shaft);
  cairo_curve_to(cr, m, mid + shaft, m, mid - shaft, m + 4, mid - shaft);
  cairo_close_path(cr);
}

void arrow_power(cairo_t* cr) {
  arrow_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kArrowW, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.86, 0.12, 0.1);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.98, 0.55, 0.1);
  cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.9, 0.2);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // The clip uses up the path kept by the fill and confines the pale band over the top 42 percent
  // (about 25.6 px) to the arrow. A clip can only shrink, so the save and restore are what lift it
  // again.
  cairo_save(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, kArrowW, kArrowH * 0.42);
  set_colour(cr, {1, 1, 1}, 0.22);
  cairo_fill(cr);
  cairo_restore(cr);
}

void arrow_outline(cairo_t* cr) {
  arrow_path(cr);
  // Nothing is filled, so the inside stays clear. The white line covers the middle of the dark
  // one, leaving 1.25 px of dark on each side.
  stroke(cr, hex(0x2a1a12), 4.5, true);
  stroke(cr, {1, 1, 1}, 2.0);
}

void arrow_mask(cairo_t* cr) {
  // The black has to cover the whole box first, since the white arrow is painted over it. The
  // result is opaque everywhere, unlike the other arrow pictures.
  cairo_rectangle(cr, 0, 0, kArrowW, kArrowH);
  set_colour(cr, {0, 0, 0});
  cairo_fill(cr);
  arrow_path(cr);
  set_colour(cr, {1, 1, 1});
  cairo_fill(cr);
}

}  // namespace

void add_hud_art(std::vector<ImageJob>& jobs) {
  for (int i = 0; i <= 9; ++i) {
    // The jobs draw after this loop has moved on, so each lambda holds its own copy of the digit.
    const std::string d = std::to_string(i);
    jobs.push_back({"o" + d + ".png", 28, 36, [d](cairo_t* cr, double) { score_digit(cr, d); }});
    jobs.push_back({"y" + d + ".png", 30, 38, [d](cairo_t* cr, double) { shots_digit(cr, d); }});
  }
  // A blank cell the size of a score digit; its job paints nothing, so the picture stays clear.
  jobs.push_back({"space.png", 28, 36, [](cairo_t*, double) {}});
  const struct {
    const char* file;
    const char* glyph;
    int width;
  } glyphs[] = {{"txt0.png", "0", 11},           {"txt1.png", "1", 11},     {"txt2.png", "2", 11},
                {"txt3.png", "3", 11},           {"txt4.png", "4", 11},     {"txt5.png", "5", 11},
                {"txt6.png", "6", 11},           {"txt7.png", "7", 11},     {"txt8.png", "8", 11},
                {"txt9.png", "9", 11},           {"txt_minus.png", "-", 9}, {"txt_dot.png", ".", 6},
                {"txt_degree.png", "\u00b0", 8}, {"txt_slash.png", "/", 9}, {"txt_space.png", " ", 6},
                {"txt_percent.png", "%", 13}};
  // Widths differ by glyph while the height stays 16, so a reading's width is the sum of its
  // cells: "-12.5" set edge to edge takes 9 + 11 + 11 + 6 + 11 = 48 px.
  for (const auto& g : glyphs) {
    const std::string glyph = g.glyph;
    const double w = g.width;
    jobs.push_back({g.file, g.width, 16, [glyph, w](cairo_t* cr, double) { small_glyph(cr, glyph, w, 16); }});
  }
  jobs.push_back({art::kLevelWord.name(), art::kLevelWord.width, art::kLevelWord.height, [](cairo_t* cr, double) {
                    small_glyph(cr, "LEVEL", art::kLevelWord.width, art::kLevelWord.height);
                  }});
  jobs.push_back({art::kHintFinger.name(), art::kHintFinger.width, art::kHintFinger.height,
                  [](cairo_t* cr, double) { hint_finger(cr); }});
  jobs.push_back({art::kOffstageMarker.name(), art::kOffstageMarker.width, art::kOffstageMarker.height,
                  [](cairo_t* cr, double) { offstage_marker(cr); }});
  jobs.push_back({art::kArrowPower.name(), art::kArrowPower.width, art::kArrowPower.height,
                  [](cairo_t* cr, double) { arrow_power(cr); }});
  jobs.push_back({art::kArrowOutline.name(), art::kArrowOutline.width, art::kArrowOutline.height,
                  [](cairo_t* cr, double) { arrow_outline(cr); }});
  jobs.push_back({"arrow-mask.png", 250, 61, [](cairo_t* cr, double) { arrow_mask(cr); }});
}

}  // namespace assetgen
