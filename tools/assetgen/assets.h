// The list of everything the generator writes: image jobs (drawn once per
// scale) and sound jobs (bytes of a finished file).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct GameData;

// Draws in 1x units (the context is already scaled); scale is given for
// drawings that want to snap detail to whole pixels.
using DrawFn = std::function<void(cairo_t* cr, double scale)>;

struct ImageJob {
  std::string name;  // "shooter.png"; the @2x file is derived from it
  int width = 0;
  int height = 0;
  DrawFn draw;
  bool retina = true;  // also write name@2x.png at twice the size
};

struct SoundJob {
  std::string name;
  std::function<std::vector<std::uint8_t>()> make;
};

// "shooter.png" -> "shooter@2x.png"
std::string retina_name(const std::string& name);

void add_menu_art(std::vector<ImageJob>& jobs);
// The game's icon (icon.png and icon@2x.png).
void add_icon_art(std::vector<ImageJob>& jobs);
void add_settings_art(std::vector<ImageJob>& jobs);
void add_chooser_art(std::vector<ImageJob>& jobs, const GameData& data);
void add_hud_art(std::vector<ImageJob>& jobs);
void add_figure_art(std::vector<ImageJob>& jobs);
void add_explosion_art(std::vector<ImageJob>& jobs);
void add_overlay_art(std::vector<ImageJob>& jobs);
void add_level_art(std::vector<ImageJob>& jobs, const GameData& data);
void add_sounds(std::vector<SoundJob>& jobs);

}  // namespace assetgen
