// Cairo helpers shared by every drawing: colours, an image surface that owns
// its context, rounded shapes, the pill button, the panel and outlined text.
// All drawing functions work in 1x stage units; the Image applies the scale.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

struct Pt {
  double x = 0, y = 0;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double amount);  // towards white, 0..1
Rgb darker(Rgb c, double amount);   // towards black, 0..1
void set_colour(cairo_t* cr, Rgb c, double alpha = 1.0);

// An ARGB image of (w * scale) x (h * scale) pixels whose context is
// already scaled, so callers draw in 1x units.
class Image {
 public:
  Image(int w, int h, double scale);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int pixel_width() const;
  int pixel_height() const;
  // Writes a PNG; throws std::runtime_error on failure.
  void save_png(const std::filesystem::path& file) const;

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Deterministic pseudo random numbers (splitmix64), one per drawing.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  explicit Rng(const std::string& seed_text);
  std::uint64_t next();
  double uniform(double lo = 0.0, double hi = 1.0);

 private:
  std::uint64_t state_;
};

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed path through the midpoints of the polygon's edges with curved
// corners: a soft cartoon version of a convex outline. roundness 0..1.
void smooth_polygon(cairo_t* cr, const std::vector<Pt>& pts, double roundness = 1.0);
void polygon(cairo_t* cr, const std::vector<Pt>& pts);
void star_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points = 5, double rotation = 0.0);

// Fills the current path with a vertical gradient from y0 to y1.
void fill_vertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve = false);
void fill_radial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, bool preserve = false,
                 double inner_alpha = 1.0, double outer_alpha = 1.0);
void stroke(cairo_t* cr, Rgb c, double width, bool preserve = false, double alpha = 1.0);

enum class Align { Left, Centre, Right };

struct TextStyle {
  double size = 16;
  Rgb fill{1, 1, 1};
  Rgb outline{0.1, 0.1, 0.15};
  double outline_width = 3;  // 0 draws no outline
  Align align = Align::Centre;
  bool shadow = true;
};

void use_font(cairo_t* cr, double size);
double text_width(cairo_t* cr, const std::string& s, double size);
// Draws bold text whose visual (ink) centre line is at y.
void text(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& style);

// Big title lettering: drop shadow, thick outline, gradient face.
void title_text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb top, Rgb bottom, Rgb outline);

// A rounded pill button filling exactly the rectangle (x, y, w, h): darker
// outline and bottom shadow, glossy face, bold white label.
void button(cairo_t* cr, double x, double y, double w, double h, const std::string& label, Rgb colour,
            double font_size = 0);
// A button on a full-stage picture whose tap area reaches the stage's edge:
// drawn inside the stage with a small margin, so no edge cuts it.
void stage_button(cairo_t* cr, double x, double y, double w, double h, const std::string& label, Rgb colour,
                  double font_size = 0);

// A rounded panel with a gradient face, dark outline and a soft drop shadow.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, Rgb outline);

// A darker, inset slot (behind switches and counters).
void slot(cairo_t* cr, double x, double y, double w, double h, double r);

namespace palette {
inline const Rgb outline = hex(0x1f2233);
inline const Rgb green = hex(0x4cbb3c);
inline const Rgb blue = hex(0x3b8ee0);
inline const Rgb orange = hex(0xf0902a);
inline const Rgb red = hex(0xe0483a);
inline const Rgb purple = hex(0x8a5ad6);
inline const Rgb gold = hex(0xf7c531);
inline const Rgb cream = hex(0xfff4d8);
}  // namespace palette

}  // namespace assetgen
