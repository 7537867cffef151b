// explosion.png: 16 frames of 256 x 256 in a 4 x 4 sheet, row by row: a
// flash, a growing fireball, then smoke puffs that drift apart and fade.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "assets.h"
#include "canvas.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kCell = 256, kColumns = 4, kFrames = 16;

// The angle is in radians; distance and size are factors that each frame multiplies by its own
// lengths, so the same puffs move and grow from frame to frame.
struct Puff {
  double angle, distance, size;
};

// A round cartoon puff: light upper left, shaded lower right, soft rim.
void puff(cairo_t* cr, double x, double y, double r, Rgb light, Rgb shade, double alpha) {
  // fit returns a negative radius for a centre too close to the cell's edge; such a puff is
  // skipped.
  if (r <= 0 || alpha <= 0) return;
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.05, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.8, shade.r, shade.g, shade.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, shade.r * 0.85, shade.g * 0.85, shade.b * 0.85, alpha * 0.8);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void rays(cairo_t* cr, double c, double inner, double outer, double alpha, Rgb colour) {
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6 + 0.13;
    const double spread = 0.11, reach = outer * (i % 2 ? 0.7 : 1.0);
    cairo_move_to(cr, c + inner * std::cos(a - spread), c + inner * std::sin(a - spread));
    cairo_line_to(cr, c + reach * std::cos(a), c + reach * std::sin(a));
    cairo_line_to(cr, c + inner * std::cos(a + spread), c + inner * std::sin(a + spread));
    cairo_close_path(cr);
  }
  set_colour(cr, colour, alpha);
  cairo_fill(cr);
}

// Keeps a puff inside its cell.
double fit(double x, double y, double r, double c) {
  // With c = 128, a puff 60 from the centre may have a radius of at most 128 - 4 - 60 = 64, which
  // keeps it inside a circle of 124 and off the neighbouring frames.
  const double room = c - 4 - std::hypot(x - c, y - c);
  return std::min(r, room);
}

void fireball(cairo_t* cr, double c, double r, double heat, const std::vector<Puff>& puffs) {
  const Rgb white{1, 1, 0.9}, yellow = hex(0xffe14a), orange = hex(0xff8a1e), red = hex(0xd2341e);
  const Rgb outer = mix(red, hex(0x7a1e14), 1 - heat), middle = mix(orange, red, 1 - heat);
  for (const Puff& p : puffs) {
    const double d = r * 0.55 * p.distance, x = c + d * std::cos(p.angle), y = c + d * std::sin(p.angle);
    puff(cr, x, y, fit(x, y, r * 0.45 * p.size, c), middle, outer, 1.0);
  }
  // The core hides the inner parts of the ring of puffs. The white glow on top takes heat as its
  // alpha, so it vanishes as the fire cools.
  puff(cr, c, c, r * 0.7, mix(yellow, orange, 1 - heat), middle, 1.0);
  cairo_arc(cr, c, c, r * 0.45, 0, 2 * kPi);
  fill_radial(cr, c, c, r * 0.45, white, yellow, false, heat, 0.0);
}

void frame(cairo_t* cr, int index, const std::vector<Puff>& fire, const std::vector<Puff>& smoke) {
  const double c = kCell / 2.0;
  const Rgb yellow = hex(0xffe14a), orange = hex(0xff8a1e);
  if (index == 0) {
    rays(cr, c, 14, 78, 0.95, yellow);
    cairo_arc(cr, c, c, 44, 0, 2 * kPi);
    fill_radial(cr, c, c, 44, {1, 1, 0.95}, yellow, false, 1.0, 0.0);
    return;
  }
  // In frames 1 to 3 the reach is 115, 140 and 165 while alpha falls from 0.63 to 0.19. The later
  // two pass the cell's half width of 128 and rely on the clip set in sheet.
  if (index <= 3) rays(cr, c, 40, 90 + 25 * index, 0.85 - index * 0.22, orange);
  // Smoke gathers from frame 5, billows up and out, and fades away.
  const double s = std::clamp((index - 4) / 11.0, 0.0, 1.0);
  // Frame 5 gives 0.5 and frame 6 full strength; from frame 10 the second factor drops below 1,
  // down to 1.5 / 7.5 = 0.2 in frame 15.
  const double smoke_alpha =
      index < 5 ? 0.0 : std::min(1.0, (index - 4) / 2.0) * std::clamp((16.5 - index) / 7.5, 0.0, 1.0);
  const double spread = 35 + 40 * std::sqrt(s), rise = 22 * s;
  const Rgb warm = mix(hex(0x8a6a58), hex(0xa8a4a8), s), dark = mix(hex(0x3a2822), hex(0x4a474e), s);
  const Rgb top = lighter(warm, 0.45), bottom = darker(warm, 0.1);
  // One cloud: every puff outlined first, then all filled, so only the
  // cloud's rim carries the outline; painted at one alpha.
  auto smoke_layer = [&](std::size_t from, std::size_t to, double alpha) {
    if (alpha <= 0) return;
    std::vector<std::array<double, 3>> circles;
    for (std::size_t i = from; i < to && i < smoke.size(); ++i) {
      const Puff& p = smoke[i];
      const double x = c + spread * p.distance * std::cos(p.angle);
      const double y = c + spread * p.distance * std::sin(p.angle) * 0.85 - rise;
      circles.push_back({x, y, fit(x, y, (26 + 22 * s) * p.size, c - 2)});
    }
    // The puffs are drawn opaque into a group that is painted once, so overlapping ones do not
    // show through each other when the cloud is half transparent.
    cairo_push_group(cr);
    for (const auto& k : circles) {
      cairo_arc(cr, k[0], k[1], k[2], 0, 2 * kPi);
      stroke(cr, dark, 4);
    }
    for (const auto& k : circles) {
      cairo_arc(cr, k[0], k[1], k[2], 0, 2 * kPi);
      fill_vertical(cr, k[1] - k[2], k[1] + k[2], top, bottom);
    }
    for (std::size_t i = 0; i < circles.size(); i += 3) {
      const auto& k = circles[i];
      cairo_arc(cr, k[0], k[1], k[2] * 0.7, kPi * 1.15, kPi * 1.4);
      stroke(cr, {1, 1, 1}, 2.5, false, 0.3);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  };
  // In frames 5 and 6 the smoke lies behind the fire; from frame 7 it is painted over it.
  if (index < 7) smoke_layer(0, smoke.size(), smoke_alpha);
  // The fire swells for five frames, then dies down inside the smoke.
  const double heat = index <= 5 ? 1.0 : std::max(0.0, 1.0 - (index - 5) / 5.0);
  // Both branches meet at 110 in frame 5. Afterwards the radius loses 22 per frame: 88 in frame 6,
  // 22 in frame 9 and 0 in frame 10, where the fire is skipped.
  const double r = index <= 5 ? 48 + 62 * std::pow(index / 5.0, 0.6) : 110 * heat;
  if (heat > 0 && r > 4) fireball(cr, c, r, heat, fire);
  if (index >= 7) smoke_layer(0, smoke.size(), smoke_alpha);
}

void sheet(cairo_t* cr) {
  Rng rng(std::string("explosion"));
  std::vector<Puff> fire, smoke;
  for (int i = 0; i < 12; ++i) {
    // A jitter of 0.2 radians against slots of 0.52 keeps the puffs in order round the ring.
    // Braces evaluate from left to right, which fixes the order of the random numbers.
    fire.push_back({i * 2 * kPi / 12 + rng.uniform(-0.2, 0.2), rng.uniform(0.7, 1.0), rng.uniform(0.75, 1.1)});
  }
  for (int i = 0; i < 22; ++i) {
    // The square root spreads the puffs evenly over the disc's area; a plain uniform distance
    // would crowd them at the centre.
    smoke.push_back({rng.uniform(0, 2 * kPi), std::sqrt(rng.uniform(0.05, 1.0)), rng.uniform(0.7, 1.2)});
  }
  for (int i = 0; i < kFrames; ++i) {
    cairo_save(cr);
    cairo_translate(cr, (i % kColumns) * kCell, (i / kColumns) * kCell);
    cairo_rectangle(cr, 0, 0, kCell, kCell);
    cairo_clip(cr);
    frame(cr, i, fire, smoke);
    cairo_restore(cr);
  }
}

}  // namespace

void add_explosion_art(std::vector<ImageJob>& jobs) {
  // The height uses the column count too, which holds while the 16 frames fill a square of 4 x 4.
  jobs.push_back({"explosion.png", kCell * kColumns, kCell * kColumns, [](cairo_t* cr, double) { sheet(cr); }, false});
}

}  // namespace assetgen
