/*
 * Paints a scene's backdrop in two passes: a gradient sky with the features of the theme's sky
 * kind, then two wavy layers of hills that cover the sky's lower part, so the sky has to come
 * first. Both passes draw from the caller's random generator, and an extra draw anywhere changes
 * what follows it. Each restores the caller's cairo state when done. The cloud painter serves day
 * and dusk skies as well as the smoke of the factory chimneys.
 */
#include "sky_art.h"

#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A halo of 3.2 radii fades from 0.45 opacity to nothing, and the disc goes over it. The disc's
// gradient is centred up and left, which makes it look round.
void sun(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
  cairo_arc(cr, cx, cy, r * 3.2, 0, 2 * kPi);
  fill_radial(cr, cx, cy, r * 3.2, colour, colour, false, 0.45, 0.0);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  fill_radial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, lighter(colour, 0.6), mix(colour, hex(0xffb030), 0.35));
}

void moon(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
  cairo_arc(cr, cx, cy, r * 3, 0, 2 * kPi);
  fill_radial(cr, cx, cy, r * 3, colour, colour, false, 0.25, 0.0);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  fill_radial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, lighter(colour, 0.5), darker(colour, 0.1));
  // Offsets and radii are fractions of the moon's radius. At r = 20 the first crater sits 6 left
  // and 4 down with radius 4.4, and all three stay within the disc.
  const double craters[3][3] = {{-0.3, 0.2, 0.22}, {0.35, -0.1, 0.15}, {0.05, -0.45, 0.12}};
  for (const auto& c : craters) {
    cairo_arc(cr, cx + c[0] * r, cy + c[1] * r, c[2] * r, 0, 2 * kPi);
    set_colour(cr, darker(colour, 0.15), 0.6);
    cairo_fill(cr);
  }
}

void stars(cairo_t* cr, Rng& rng, double w, double h) {
  for (int i = 0; i < 70; ++i) {
    // Stars keep to the upper 60 per cent of the sky, 0 to 192 in a box 320 high.
    const double x = rng.uniform(0, w), y = rng.uniform(0, h * 0.6);
    const double r = rng.uniform(0.4, 1.3);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    set_colour(cr, {1, 1, 0.9}, rng.uniform(0.4, 1.0));
    cairo_fill(cr);
  }
  for (int i = 0; i < 5; ++i) {
    star_path(cr, rng.uniform(0, w), rng.uniform(0, h * 0.45), 3.2, 1.1, 4);
    set_colour(cr, {1, 1, 0.85}, 0.9);
    cairo_fill(cr);
  }
}

void stalactites(cairo_t* cr, const Theme& t, Rng& rng, double w) {
  double x = -10;
  while (x < w + 10) {
    const double width = rng.uniform(18, 46), depth = rng.uniform(20, 75);
    // The roots start at y = -2, so the outline along their top edge falls above the picture.
    cairo_move_to(cr, x, -2);
    cairo_curve_to(cr, x + width * 0.3, depth * 0.5, x + width * 0.45, depth, x + width * 0.5, depth);
    cairo_curve_to(cr, x + width * 0.55, depth, x + width * 0.7, depth * 0.5, x + width, -2);
    cairo_close_path(cr);
    fill_vertical(cr, 0, depth, darker(t.hill_near, 0.3), t.hill_far, true);
    stroke(cr, darker(t.hill_near, 0.6), 1.5);
    // A step of at most one width makes neighbours touch or overlap. It is at least 18 * 0.7 =
    // 12.6, so the loop always reaches the right edge.
    x += width * rng.uniform(0.7, 1.0);
  }
}

void smokestacks(cairo_t* cr, const Theme& t, Rng& rng, double w, double h) {
  for (int i = 0; i < 4; ++i) {
    const double x = 40 + i * w / 4 + rng.uniform(-20, 20);
    const double top = rng.uniform(70, 120);
    // The chimney is as tall as the whole box and so runs out past its bottom; no foot has to be
    // placed.
    cairo_rectangle(cr, x, top, 16, h);
    set_colour(cr, darker(t.hill_far, 0.15));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 2, top, 20, 6);
    set_colour(cr, darker(t.hill_far, 0.3));
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
      // Each puff is 14 further right, 12 higher, 4 larger and 0.1 fainter than the last, going
      // from 0.5 to 0.2 opacity.
      draw_cloud(cr, x + 8 + k * 14, top - 14 - k * 12, 10 + k * 4, lighter(t.sky_top, 0.4), 0.5 - k * 0.1);
    }
  }
}

}  // namespace

void draw_cloud(cairo_t* cr, double cx, double cy, double size, Rgb colour, double alpha) {
  const double puffs[5][3] = {
      {-0.9, 0.15, 0.5}, {-0.35, -0.2, 0.7}, {0.3, -0.3, 0.8}, {0.9, 0.05, 0.55}, {0.0, 0.2, 0.6}};
  // The puffs are painted solid into a group and the group is faded once. Fading them one by one
  // would show darker patches where they overlap.
  cairo_push_group(cr);
  for (const auto& p : puffs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + p[0] * size, cy + p[1] * size, p[2] * size, 0, 2 * kPi);
  }
  fill_vertical(cr, cy - size, cy + size * 0.8, colour, darker(colour, 0.12), true);
  // The path is not part of the state a group saves, so the outline kept by the fill is dropped
  // here before it can join the caller's next shape.
  cairo_new_path(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void draw_sky(cairo_t* cr, const Theme& t, Rng& rng, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  fill_vertical(cr, 0, h * 0.8, t.sky_top, t.sky_bottom);
  switch (t.sky) {
    case SkyKind::Day:
      sun(cr, w * rng.uniform(0.62, 0.85), h * rng.uniform(0.13, 0.22), 22, t.sun);
      for (int i = 0; i < 4; ++i) {
        // On a 480 wide sky the clouds start from 48, 168, 288 and 408, each moved by up to 20,
        // which spreads them without an even rhythm.
        draw_cloud(cr, w * (0.1 + 0.25 * i) + rng.uniform(-20, 20), h * rng.uniform(0.1, 0.35), rng.uniform(18, 28),
                   {1, 1, 1}, 0.92);
      }
      break;
    case SkyKind::Dusk:
      sun(cr, w * rng.uniform(0.25, 0.7), h * 0.52, 30, t.sun);
      for (int i = 0; i < 3; ++i) {
        draw_cloud(cr, w * (0.15 + 0.33 * i) + rng.uniform(-20, 20), h * rng.uniform(0.12, 0.3), rng.uniform(16, 26),
                   hex(0xf4b8c8), 0.75);
      }
      break;
    case SkyKind::Night:
      // The stars go first so that the moon and its halo cover those behind them.
      stars(cr, rng, w, h);
      moon(cr, w * rng.uniform(0.65, 0.85), h * 0.18, 20, t.sun);
      break;
    case SkyKind::Cave:
      // Three soft glows, at 96, 240 and 384 on a 480 wide sky, are laid down before the rock that
      // hangs in front of them.
      for (int i = 0; i < 3; ++i) {
        const double x = w * (0.2 + 0.3 * i);
        cairo_arc(cr, x, h * 0.45, 90, 0, 2 * kPi);
        fill_radial(cr, x, h * 0.45, 90, t.sun, t.sun, false, 0.18, 0.0);
      }
      stalactites(cr, t, rng, w);
      break;
    case SkyKind::Smog:
      sun(cr, w * 0.75, h * 0.2, 20, mix(t.sun, t.sky_bottom, 0.4));
      smokestacks(cr, t, rng, w, h);
      break;
  }
  cairo_restore(cr);
}

void draw_hills(cairo_t* cr, const Theme& t, Rng& rng, double top, double w, double h) {
  cairo_save(cr);
  for (int layer = 0; layer < 2; ++layer) {
    const double base = top + layer * 30;
    const double p1 = rng.uniform(0, 2 * kPi), p2 = rng.uniform(0, 2 * kPi);
    const double f1 = rng.uniform(1.2, 2.2), f2 = rng.uniform(3.0, 4.5);
    // The path starts and ends 5 outside the box, which hides the outline's sides and bottom.
    cairo_move_to(cr, -5, h + 5);
    for (double x = -5; x <= w + 5; x += 4) {
      const double u = x / w * 2 * kPi;
      // The two waves add up to at most 18 either way, so a crest lies between base - 4 and base +
      // 32. With top = 210 the far layer spans 206 to 242 and the near one 236 to 272.
      const double y = base + 14 + 12 * std::sin(u * f1 + p1) + 6 * std::sin(u * f2 + p2);
      cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w + 5, h + 5);
    cairo_close_path(cr);
    const Rgb c = layer == 0 ? t.hill_far : t.hill_near;
    fill_vertical(cr, base, base + 90, lighter(c, 0.12), darker(c, 0.1), true);
    stroke(cr, darker(c, 0.25), 1.5, false, 0.7);
  }
  cairo_restore(cr);
}

}  // namespace assetgen
