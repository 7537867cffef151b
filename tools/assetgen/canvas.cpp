/*
 * Draws the generator's pictures with cairo, in 1x units whatever the output scale. An Image owns
 * a surface and a context scaled to it, and saves the result as a PNG. The shape functions only
 * add a path to the context; the fill and stroke functions paint that path and use it up unless
 * asked to preserve it. Buttons, panels and slots are layered from these, back to front. Colour,
 * line width, font and path are state of the context shared by all of them, and cairo_save covers
 * all of these but the path.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace assetgen {

// Takes 0xRRGGBB and gives channels from 0 to 1: the red of 0x23283d is 35 / 255, about 0.137.
// Bits above the lowest 24 are ignored.
Rgb hex(std::uint32_t rgb) { return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0}; }

// A t of 0 gives a and 1 gives b; t is not clamped, so values outside that range run past the two
// colours.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb lighter(Rgb c, double amount) { return mix(c, {1, 1, 1}, amount); }
// An amount of 0.62 leaves 38% of each channel.
Rgb darker(Rgb c, double amount) { return mix(c, {0, 0, 0}, amount); }

void set_colour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The pixel size is rounded to the nearest whole number. The context is made from surface_, so
// surface_ has to be declared before cr_ in the class.
Image::Image(int w, int h, double scale)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(w * scale)),
                                          static_cast<int>(std::lround(h * scale)))),
      cr_(cairo_create(surface_)) {
  cairo_scale(cr_, scale, scale);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  // With hinting off, glyph shapes and advances grow in proportion to the scale, so text is laid
  // out alike at 1x and 2x.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr_, options);
  // The context keeps its own copy of the options.
  cairo_font_options_destroy(options);
}

Image::~Image() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

int Image::pixel_width() const { return cairo_image_surface_get_width(surface_); }
int Image::pixel_height() const { return cairo_image_surface_get_height(surface_); }

void Image::save_png(const std::filesystem::path& file) const {
  cairo_surface_flush(surface_);
  // A cairo context remembers its first error and ignores drawing after it, so this one check
  // covers everything drawn so far.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(file.filename().string() +
                             ": drawing failed: " + cairo_status_to_string(cairo_status(cr_)));
  }
  const cairo_status_t status = cairo_surface_write_to_png(surface_, file.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(file.string() + ": " + cairo_status_to_string(status));
  }
}

// The same text gives the same sequence on every run. The cast to unsigned char keeps letters
// beyond ASCII from giving other states where char is signed.
Rng::Rng(const std::string& seed_text) : state_(1469598103934665603ull) {
  for (const char c : seed_text) {
    state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
}

// SplitMix64: the state moves by a fixed odd step, so it takes every 64-bit value before
// repeating, and the shifts and multiplications scramble a copy of it. Unsigned overflow wraps, as
// intended here.
std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The top 53 bits, as many as a double holds exactly, make a fraction from 0 up to but not
// including 1.
double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(next() >> 11) * 0x1.0p-53); }

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius too big for the box shrinks to half its shorter side: 100 by 20 with r 15 gets 10,
  // which makes the ends half circles.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  const double pi = std::numbers::pi;
  // Without a new sub-path, cairo would draw a line from the current point to the first arc. The
  // arcs run clockwise from the top right, and cairo joins each to the next with the straight
  // side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void smooth_polygon(cairo_t* cr, const std::vector<Pt>& pts, double roundness) {
  const std::size_t n = pts.size();
  if (n < 3) return;
  auto lerp = [](Pt a, Pt b, double t) { return Pt{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
  // At most half of each edge goes to a corner, so neighbouring curves meet at the middle of the
  // edge and never cross. A roundness of 0 leaves the corners sharp.
  const double t = 0.5 * std::clamp(roundness, 0.0, 1.0);
  cairo_new_sub_path(cr);
  for (std::size_t i = 0; i < n; ++i) {
    // Adding n before subtracting keeps the unsigned index from wrapping at the first point.
    const Pt prev = pts[(i + n - 1) % n];
    const Pt cur = pts[i];
    const Pt next = pts[(i + 1) % n];
    const Pt in = lerp(cur, prev, t);
    const Pt out = lerp(cur, next, t);
    if (i == 0) {
      cairo_move_to(cr, in.x, in.y);
    } else {
      cairo_line_to(cr, in.x, in.y);
    }
    // Quadratic through the corner, written as a cubic.
    const Pt c1 = lerp(in, cur, 2.0 / 3.0);
    const Pt c2 = lerp(out, cur, 2.0 / 3.0);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, out.x, out.y);
  }
  cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Pt>& pts) {
  if (pts.empty()) return;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

void star_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Outer and inner corners alternate, half a point's angle apart: 36 degrees for five points.
    // Since y grows downwards, starting at minus a quarter turn puts the first tip at the top.
    const double a = rotation - std::numbers::pi / 2 + i * std::numbers::pi / points;
    const double r = (i % 2 == 0) ? r_out : r_in;
    const double x = cx + r * std::cos(a);
    const double y = cy + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

// The gradient runs between y0 and y1 in the context's units, not over the path's own height;
// beyond them the end colours carry on.
void fill_vertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  // The context holds its own reference to the pattern, which stays its source until another is
  // set.
  cairo_pattern_destroy(p);
}

void fill_radial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, bool preserve, double inner_alpha,
                 double outer_alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner_alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer_alpha);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void stroke(cairo_t* cr, Rgb c, double width, bool preserve, double alpha) {
  set_colour(cr, c, alpha);
  cairo_set_line_width(cr, width);
  preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
}

void use_font(cairo_t* cr, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
}

// The advance, not the inked width, so spaces at the end count. The font stays selected at this
// size.
double text_width(cairo_t* cr, const std::string& s, double size) {
  use_font(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  return ext.x_advance;
}

void text(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& style) {
  use_font(cr, style.size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  // Capital height keeps lines of mixed letters on one visual centre.
  cairo_text_extents_t caps;
  cairo_text_extents(cr, "H", &caps);
  // Taking off the bearing puts the ink's edge, not the pen's origin, at x.
  double left = x - ext.x_bearing;
  if (style.align == Align::Centre) left = x - ext.x_bearing - ext.width / 2;
  if (style.align == Align::Right) left = x - ext.x_bearing - ext.width;
  // y_bearing is negative above the baseline: capitals 20 high centred on y 100 get a baseline at
  // 110 and fill 90 to 110.
  const double baseline = y - caps.y_bearing / 2;
  cairo_save(cr);
  // Drops any path the caller left, which would otherwise be painted with the letters.
  cairo_new_path(cr);
  if (style.shadow) {
    cairo_move_to(cr, left, baseline + style.size * 0.07);
    cairo_text_path(cr, s.c_str());
    set_colour(cr, style.outline, 0.45);
    cairo_set_line_width(cr, style.outline_width > 0 ? style.outline_width : style.size * 0.08);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, s.c_str());
  // The outline goes under the fill, which covers its inner half, so about half of outline_width
  // shows around the letters.
  if (style.outline_width > 0) {
    stroke(cr, style.outline, style.outline_width, true);
  }
  set_colour(cr, style.fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void title_text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb top, Rgb bottom, Rgb outline) {
  use_font(cr, size);
  cairo_text_extents_t ext, caps;
  cairo_text_extents(cr, s.c_str(), &ext);
  cairo_text_extents(cr, "H", &caps);
  const double left = x - ext.x_bearing - ext.width / 2;
  const double baseline = y - caps.y_bearing / 2;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, left + size * 0.04, baseline + size * 0.08);
  cairo_text_path(cr, s.c_str());
  set_colour(cr, {0, 0, 0}, 0.35);
  cairo_set_line_width(cr, size * 0.18);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_move_to(cr, left, baseline);
  cairo_text_path(cr, s.c_str());
  // Two strokes and a fill, each covering the middle of the one before. At size 100 the outline
  // reaches 9 beyond the letters and the white 3.5, which leaves a 5.5 rim of outline colour.
  stroke(cr, outline, size * 0.18, true);
  stroke(cr, {1, 1, 1}, size * 0.07, true);
  fill_vertical(cr, baseline + caps.y_bearing, baseline, top, bottom, true);
  // The fill preserved the path, and restoring the context would not remove it.
  cairo_new_path(cr);
  cairo_restore(cr);
}

void button(cairo_t* cr, double x, double y, double w, double h, const std::string& label, Rgb colour,
            double font_size) {
  const double r = h / 2;
  const double edge = std::max(1.5, h * 0.07);
  cairo_save(cr);
  // Dark rim and bottom shadow: the whole tap area.
  rounded_rect(cr, x, y, w, h, r);
  set_colour(cr, darker(colour, 0.62));
  cairo_fill(cr);
  // Face, lifted off the shadow.
  const double fx = x + edge, fy = y + edge, fw = w - 2 * edge, fh = h - edge * 2.6;
  rounded_rect(cr, fx, fy, fw, fh, fh / 2);
  fill_vertical(cr, fy, fy + fh, lighter(colour, 0.35), darker(colour, 0.12));
  // Gloss on the upper half.
  rounded_rect(cr, fx + fh * 0.25, fy + fh * 0.08, fw - fh * 0.5, fh * 0.42, fh * 0.21);
  set_colour(cr, {1, 1, 1}, 0.28);
  cairo_fill(cr);
  // Label.
  double size = font_size > 0 ? font_size : h * 0.5;
  const double max_w = fw - fh * 0.6;
  const double tw = text_width(cr, label, size);
  // Width grows in proportion to size, so one scaling is enough to fit a long label.
  if (tw > max_w) size *= max_w / tw;
  TextStyle style;
  style.size = size;
  style.outline = darker(colour, 0.55);
  style.outline_width = std::max(1.2, size * 0.16);
  style.shadow = false;
  text(cr, label, x + w / 2, fy + fh / 2, style);
  cairo_restore(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, Rgb outline) {
  cairo_save(cr);
  // Three see-through layers, largest first and centred 3 below the panel, overlap to about 32%
  // black in the middle and fade in steps at the rim.
  for (int i = 3; i >= 1; --i) {
    rounded_rect(cr, x - i + 2, y - i + 5, w + 2 * i - 4, h + 2 * i - 4, r + i);
    set_colour(cr, {0, 0, 0}, 0.12);
    cairo_fill(cr);
  }
  rounded_rect(cr, x, y, w, h, r);
  fill_vertical(cr, y, y + h, top, bottom, true);
  stroke(cr, outline, 3);
  rounded_rect(cr, x + 5, y + 5, w - 10, h - 10, std::max(1.0, r - 5));
  stroke(cr, {1, 1, 1}, 1.5, false, 0.35);
  cairo_restore(cr);
}

void slot(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_save(cr);
  rounded_rect(cr, x, y, w, h, r);
  fill_vertical(cr, y, y + h, hex(0x23283d), hex(0x3a4260), true);
  set_colour(cr, {0, 0, 0}, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // A faint sheen over the lower 45%, one unit inside the edge.
  rounded_rect(cr, x + 1, y + h * 0.55, w - 2, h * 0.45 - 1, r);
  set_colour(cr, {1, 1, 1}, 0.06);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Each side is clamped by itself, so a button that hangs over the stage's edge is trimmed, not
// moved: x -10 with w 100 becomes 2 to 90, and the label is centred in those 88.
void stage_button(cairo_t* cr, double x, double y, double w, double h, const std::string& label, Rgb colour,
                  double font_size) {
  constexpr double kMargin = 2, kStageW = 480, kStageH = 320;
  const double left = std::max(x, kMargin), top = std::max(y, kMargin);
  const double right = std::min(x + w, kStageW - kMargin), bottom = std::min(y + h, kStageH - kMargin);
  button(cr, left, top, right - left, bottom - top, label, colour, font_size);
}

}  // namespace assetgen
