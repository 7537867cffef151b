// The main menu and the interstitial shown while the next level loads.
#include <cmath>
#include <numbers>

#include "art/picture_sizes.h"
#include "assets.h"
#include "canvas.h"
#include "figure_art.h"
#include "prop_art.h"
#include "sky_art.h"
#include "theme.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Sky and hills draw from one Rng in turn, so swapping the two calls or changing the seed changes
// the picture.
void meadow_backdrop(cairo_t* cr, const std::string& seed, double hills, double ground) {
  Rng rng(seed);
  const Theme& t = theme("meadow");
  draw_sky(cr, t, rng);
  draw_hills(cr, t, rng, hills);
  cairo_rectangle(cr, 0, ground, 480, 320 - ground);
  fill_vertical(cr, ground, 320, t.soil, t.soil_dark);
  // The strip starts 26 px above the ground line and is 32 px tall, so it overlaps the soil's edge
  // by 6 px.
  draw_grass_strip(cr, 0, ground - 26, 480, 32, 26, t, seed + "grass");
}

// Potatoes flying from the muzzle along a dotted arc.
void potato_trail(cairo_t* cr, Pt from, Pt peak, Pt to, int count) {
  // A quadratic Bézier curve: peak pulls the arc but isn't on it. For the menu's points, u = 0.5
  // gives about (202, 88.5), well below the peak's y of 30.
  auto at = [&](double u) {
    const double a = (1 - u) * (1 - u), b = 2 * u * (1 - u), c = u * u;
    return Pt{a * from.x + b * peak.x + c * to.x, a * from.y + b * peak.y + c * to.y};
  };
  for (double u = 0.04; u < 0.98; u += 0.035) {
    const Pt p = at(u);
    cairo_arc(cr, p.x, p.y, 1.6, 0, 2 * kPi);
    set_colour(cr, {1, 1, 1}, 0.75);
    cairo_fill(cr);
  }
  for (int i = 1; i <= count; ++i) {
    // The extra half keeps the last potato short of the end: with a count of 2 they sit at u = 0.4
    // and 0.8.
    const Pt p = at(i / (count + 0.5));
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_rotate(cr, i * 0.9);
    draw_potato(cr, -9, -10, 18, 20);
    cairo_restore(cr);
  }
}

void main_menu(cairo_t* cr) {
  meadow_backdrop(cr, "menu", 170, 268);
  // The gun, big, on the left, firing over the title.
  cairo_save(cr);
  cairo_translate(cr, 92, 212);
  cairo_scale(cr, 2.3, 2.3);
  draw_gun(cr, 0, 0, false);
  cairo_restore(cr);
  // These are stage coordinates, outside the gun's scaling, so moving or resizing the gun means
  // moving the start point too.
  potato_trail(cr, {127, 164}, {190, 30}, {300, 130}, 2);
  // A figure waiting on the far side.
  draw_figure(cr, large_figure(), 408, 226, 35, 43);
  title_text(cr, "GORVANTA", 240, 58, 62, hex(0xffe45a), hex(0xf07a18), hex(0x4a1e08));
  TextStyle tag;
  tag.size = 15;
  tag.outline = hex(0x1c3c7a);
  tag.outline_width = 3.5;
  text(cr, "Aim. Fire. Topple them all!", 300, 112, tag);
  cairo_save(cr);
  // Moves the origin to the button's centre, (349.5, 191.5), so that the tilt turns it about its
  // middle.
  cairo_translate(cr, 237 + 225 / 2.0, 155 + 73 / 2.0);
  cairo_rotate(cr, -2 * kPi / 180);
  button(cr, -225 / 2.0, -73 / 2.0, 225, 73, "PLAY", palette::green, 40);
  cairo_restore(cr);
  stage_button(cr, 350, 290, 110, 35, "SETTINGS", palette::blue, 15);
}

void next_level(cairo_t* cr) {
  meadow_backdrop(cr, "next", 180, 270);
  panel(cr, 80, 95, 320, 120, 22, palette::cream, hex(0xf3d9a0), palette::outline);
  TextStyle t;
  t.size = 25;
  t.outline = hex(0x7a3a10);
  t.outline_width = 4.5;
  text(cr, "Loading next level...", 240, 135, t);
  for (int i = 0; i < 5; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 180 + i * 30, 178);
    cairo_rotate(cr, i * 0.7);
    // The potatoes grow from 0.75 to 1.07 of full size; scaling the offsets as well keeps each one
    // centred on its spot.
    const double s = 0.75 + 0.08 * i;
    draw_potato(cr, -9 * s, -10 * s, 18 * s, 20 * s);
    cairo_restore(cr);
  }
  draw_figure(cr, large_figure(), 405, 222, 35, 43);
}

}  // namespace

// Both painters use fixed coordinates and ignore the scale argument, so changing a size here
// doesn't rearrange the picture.
void add_menu_art(std::vector<ImageJob>& jobs) {
  jobs.push_back(
      {art::kMainMenu.name(), art::kMainMenu.width, art::kMainMenu.height, [](cairo_t* cr, double) { main_menu(cr); }});
  jobs.push_back({"nextLevelSwitch.png", 480, 320, [](cairo_t* cr, double) { next_level(cr); }});
}

}  // namespace assetgen
