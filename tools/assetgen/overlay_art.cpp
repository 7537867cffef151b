// Screens laid over a running level: the whole stage darkened, a central
// panel, counters' slots and buttons exactly on their tap areas.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/picture_sizes.h"
#include "assets.h"
#include "canvas.h"
#include "figure_art.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// icon() has a case for each value and no default, so a value added here draws nothing until it
// gets its own case there.
enum class Icon { Stars, Trophy, SadPotato, Pause, Restart, Home };

// x and y are the top left corner, in pixels of the 480 by 320 stage. The rectangle must stay
// equal to the button's tap area, and the lowest one also sets the panel's height.
struct OverlayButton {
  const char* label;
  double x, y, w, h;
  Rgb colour;
};

// y is the middle of the slot. Slots start at x 316 whatever the counter, so slot_right alone sets
// the width: 392 gives 76 px.
struct Counter {
  const char* label;
  double y, slot_right;
};

struct Overlay {
  const char* file;
  const char* title;
  Icon icon;
  std::vector<Counter> counters;
  std::vector<OverlayButton> buttons;
};

// Draws around the origin, in units that overlay() moves into place and enlarges by 1.3: the
// trophy's base, 32 wide here, comes out 41.6 px wide.
void icon(cairo_t* cr, Icon which) {
  const double cx = 0, cy = 0;
  switch (which) {
    case Icon::Stars:
      // The game lays the stars won over this soft glow.
      cairo_arc(cr, cx, cy, 44, 0, 2 * kPi);
      fill_radial(cr, cx, cy, 44, hex(0xfff4c0), hex(0xfff6e0), false, 0.9, 0.0);
      break;
    case Icon::Trophy:
      // Angles grow clockwise because y points down, so 0 to pi is the lower half of the circle;
      // closing it makes the flat rim.
      cairo_arc(cr, cx, cy - 16, 20, 0, kPi);
      cairo_close_path(cr);
      for (const double s : {-1.0, 1.0}) {
        // Without a new sub-path the arc would be joined to the previous point by a line. Bowl and
        // handles stay one path and share one gradient and outline.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * 20, cy - 8, 7, 0, 2 * kPi);
      }
      fill_vertical(cr, cy - 20, cy + 6, hex(0xffe45a), hex(0xe09010), true);
      stroke(cr, hex(0x6a3e08), 2.2);
      rounded_rect(cr, cx - 5, cy + 3, 10, 14, 2);
      rounded_rect(cr, cx - 16, cy + 16, 32, 9, 3);
      fill_vertical(cr, cy + 3, cy + 25, hex(0xffd24a), hex(0xc88010), true);
      stroke(cr, hex(0x6a3e08), 2);
      star_path(cr, cx, cy - 7, 8, 3.5);
      set_colour(cr, {1, 1, 1}, 0.9);
      cairo_fill(cr);
      break;
    case Icon::SadPotato:
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, -0.15);
      draw_potato(cr, -24, -27, 48, 54);
      cairo_restore(cr);
      for (const double s : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + s * 9, cy - 5);
        // The scale applies only while the path is built, giving an eye with radii 5 and 6; it is
        // undone before the stroke, which would otherwise be thicker at the top and bottom.
        cairo_scale(cr, 1, 1.2);
        cairo_arc(cr, 0, 0, 5, 0, 2 * kPi);
        cairo_restore(cr);
        set_colour(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        stroke(cr, palette::outline, 1.5);
        cairo_arc(cr, cx + s * 8, cy - 2.5, 2.3, 0, 2 * kPi);
        set_colour(cr, palette::outline);
        cairo_fill(cr);
        cairo_move_to(cr, cx + s * 14, cy - 12);
        cairo_line_to(cr, cx + s * 4, cy - 15);
        stroke(cr, palette::outline, 2.2);
      }
      // From 1.15 pi to 1.85 pi the arc passes the top of its circle at 1.5 pi, so the corners of
      // the mouth hang down.
      cairo_arc(cr, cx, cy + 17, 7, kPi * 1.15, kPi * 1.85);
      stroke(cr, palette::outline, 2.5);
      cairo_move_to(cr, cx + 13, cy + 1);
      cairo_curve_to(cr, cx + 10, cy + 6, cx + 10, cy + 9, cx + 13, cy + 9);
      cairo_curve_to(cr, cx + 16, cy + 9, cx + 16, cy + 6, cx + 13, cy + 1);
      set_colour(cr, hex(0x6ac8ff));
      cairo_fill_preserve(cr);
      stroke(cr, hex(0x2a6aa8), 1);
      break;
    case Icon::Pause:
      for (const double s : {-1.0, 1.0}) {
        rounded_rect(cr, cx + s * 10 - 7, cy - 22, 14, 44, 5);
        fill_vertical(cr, cy - 22, cy + 22, {1, 1, 1}, hex(0xc8d4ea), true);
        stroke(cr, palette::outline, 2.5);
      }
      break;
    case Icon::Restart:
      cairo_arc(cr, cx, cy, 20, kPi * 0.1, kPi * 1.75);
      // The dark stroke keeps the path for the white one, which covers its middle and leaves a rim
      // of (10 - 5.5) / 2 = 2.25 on each side.
      stroke(cr, palette::outline, 10, true);
      stroke(cr, {1, 1, 1}, 5.5);
      cairo_move_to(cr, cx + 14, cy - 32);
      cairo_line_to(cr, cx + 24, cy - 10);
      cairo_line_to(cr, cx + 1, cy - 12);
      cairo_close_path(cr);
      set_colour(cr, {1, 1, 1});
      cairo_fill_preserve(cr);
      stroke(cr, palette::outline, 2.2);
      break;
    case Icon::Home:
      cairo_move_to(cr, cx - 26, cy - 2);
      cairo_line_to(cr, cx, cy - 24);
      cairo_line_to(cr, cx + 26, cy - 2);
      cairo_close_path(cr);
      fill_vertical(cr, cy - 24, cy, hex(0xf06a4a), hex(0xb83a2a), true);
      stroke(cr, palette::outline, 2.2);
      cairo_rectangle(cr, cx - 18, cy - 2, 36, 26);
      fill_vertical(cr, cy, cy + 24, palette::cream, hex(0xe8c890), true);
      stroke(cr, palette::outline, 2.2);
      rounded_rect(cr, cx - 5, cy + 8, 10, 16, 2);
      set_colour(cr, hex(0x8a5a30));
      cairo_fill(cr);
      break;
  }
}

// Paints from back to front, so the order of the steps matters: the shade goes under the panel,
// and the panel under the lettering, icon, slots and buttons.
void overlay(cairo_t* cr, const Overlay& o) {
  cairo_rectangle(cr, 0, 0, 480, 320);
  set_colour(cr, {0, 0, 0}, 0.55);
  cairo_fill(cr);
  // The panel ends 12 px below the lowest button: with one at 210, 30 high, it runs from 42 to
  // 252. Each overlay needs a button, since bottom would otherwise stay 0 and the height come out
  // at -30.
  double bottom = 0;
  for (const auto& b : o.buttons) bottom = std::max(bottom, b.y + b.h);
  // Centred on the stage; the buttons lie on their tap areas inside it.
  panel(cr, 40, 42, 400, bottom + 12 - 42, 22, hex(0xfff6e0), hex(0xf2d49a), palette::outline);
  TextStyle title;
  title.size = 27;
  title.outline = hex(0x7a3a10);
  title.outline_width = 5;
  text(cr, o.title, 240, 76, title);
  cairo_save(cr);
  // With two counters, at 125 and 160, the icon's middle moves up to 142, about halfway between
  // them.
  cairo_translate(cr, 150, o.counters.size() > 1 ? 142 : 150);
  cairo_scale(cr, 1.3, 1.3);
  icon(cr, o.icon);
  cairo_restore(cr);
  TextStyle label;
  label.size = 18;
  label.align = Align::Right;
  label.outline = hex(0x7a3a10);
  label.outline_width = 3.5;
  for (const Counter& c : o.counters) {
    text(cr, c.label, 308, c.y, label);
    // Centred on the label's y: rows at 125 and 160 take 111 to 139 and 146 to 174, 7 px apart.
    slot(cr, 316, c.y - 14, c.slot_right - 316, 28, 10);
  }
  for (const auto& b : o.buttons) button(cr, b.x, b.y, b.w, b.h, b.label, b.colour);
}

std::vector<Overlay> overlays() {
  using namespace palette;
  const std::vector<Counter> score_only = {{"Score", 125, 432}};
  const std::vector<Counter> score_and_shots = {{"Score", 125, 430}, {"Shots", 160, 392}};
  return {
      {"level_completed_iphone.png",
       "Level complete!",
       Icon::Stars,
       score_only,
       {{"NEXT", 140, 210, 110, 30, green}, {"MENU", 258, 210, 110, 30, purple}}},
      {"all_levels_completed.png", "All levels done!", Icon::Trophy, score_only, {{"MENU", 258, 210, 110, 30, purple}}},
      {"level_failed_iphone.png",
       "Level failed",
       Icon::SadPotato,
       score_only,
       {{"TRY AGAIN", 150, 212, 85, 25, orange}, {"MENU", 258, 212, 110, 25, purple}}},
      {"gamepaused_iphone.png",
       "Paused",
       Icon::Pause,
       score_and_shots,
       {{"RESUME", 145, 210, 90, 30, green}, {"MENU", 255, 210, 125, 30, purple}}},
      {"levelRestartOnClick.png",
       "Restart level?",
       Icon::Restart,
       score_and_shots,
       {{"RESTART", 145, 195, 180, 30, orange}, {"RESUME", 175, 230, 100, 30, green}}},
      {"levelMainMenuOnClick.png",
       "Back to the menu?",
       Icon::Home,
       score_and_shots,
       {{"MAIN MENU", 140, 195, 170, 30, purple}, {"RESUME", 170, 230, 110, 30, green}}},
  };
}

// A star of the won overlay and the chooser cards, lit or unlit.
void star_image(cairo_t* cr, double size, bool lit) {
  // The measures follow size: at 44 the radius is 20.24, the centre is lowered by 1.32 and the
  // outline is 2.64 wide.
  const double c = size / 2, r = size * 0.46;
  star_path(cr, c, c + size * 0.03, r, r * 0.45);
  if (lit) {
    fill_vertical(cr, c - r, c + r, hex(0xfff07a), hex(0xf0a010), true);
  } else {
    fill_vertical(cr, c - r, c + r, hex(0xc8c2b4), hex(0x8e887c), true);
  }
  stroke(cr, lit ? hex(0x6a3e08) : hex(0x4a4640), size * 0.06);
}

// The line on the lost overlay that says why the level was lost, and the
// line of the game's stars on the last overlay: dark lettering on the panel.
void panel_caption(cairo_t* cr, const std::string& s, double w, double h, Rgb colour) {
  TextStyle style;
  style.size = h * 0.68;
  style.fill = colour;
  // The outline has the panel's upper colour, so it blends into the panel instead of framing the
  // letters.
  style.outline = hex(0xfff6e0);
  style.outline_width = 2;
  style.shadow = false;
  text(cr, s, w / 2, h / 2, style);
}

}  // namespace

void add_overlay_art(std::vector<ImageJob>& jobs) {
  const struct {
    std::string_view file;
    const char* words;
    int width;
    Rgb colour;
  } captions[] = {{"lost_out_of_shots.png", "Out of shots", 180, hex(0xa8321e)},
                  {"lost_out_of_time.png", "Out of time", 180, hex(0xa8321e)},
                  {art::kStarsEarned.file, "Stars earned", art::kStarsEarned.width, hex(0x7a3a10)},
                  {"hint_not_fresh.png", "Restart the level for a hint", 340, hex(0x7a3a10)},
                  {"hint_none.png", "No hint for this level", 340, hex(0x7a3a10)}};
  for (const auto& c : captions) {
    const std::string words = c.words;
    const double w = c.width;
    const Rgb colour = c.colour;
    jobs.push_back({std::string(c.file), c.width, 24,
                    [words, w, colour](cairo_t* cr, double) { panel_caption(cr, words, w, 24, colour); }});
  }
  for (Overlay& o : overlays()) {
    // o refers into a list that is gone after this loop, so the job takes the whole Overlay by
    // value.
    jobs.push_back({o.file, 480, 320, [o](cairo_t* cr, double) { overlay(cr, o); }});
  }
  // The pause overlay's small HINT button, drawn with room for its shadow.
  jobs.push_back({art::kHintButton.name(), art::kHintButton.width, art::kHintButton.height,
                  [](cairo_t* cr, double) { button(cr, 2, 1, 56, 22, "HINT", palette::blue, 13); }});
  // star_image works in a square, so the width alone is passed.
  jobs.push_back({art::kStarOn.name(), art::kStarOn.width, art::kStarOn.height,
                  [](cairo_t* cr, double) { star_image(cr, art::kStarOn.width, true); }});
  jobs.push_back({"star_off.png", 44, 44, [](cairo_t* cr, double) { star_image(cr, 44, false); }});
}

}  // namespace assetgen
