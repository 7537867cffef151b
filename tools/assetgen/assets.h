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
// Levels 6 to 10: their fitted grass strips and level 10's logs; before add_level_art.
void add_levels_6_10_art(std::vector<ImageJob>& jobs, const GameData& data);
// Levels 31 to 40: level 36's low grass and the pipe pictures of levels 33 and 34; before add_level_art.
void add_levels_31_40_art(std::vector<ImageJob>& jobs, const GameData& data);
// Levels 2 to 5: their fitted grass strips and level 5's fence rails; before add_level_art.
void add_levels_2_5_art(std::vector<ImageJob>& jobs, const GameData& data);
// Levels 21 to 30: the pictures of their mechanisms; before add_level_art.
void add_levels_21_30_art(std::vector<ImageJob>& jobs);
// Levels 11 to 20: wheels, hoods, footers, jacks, levers and blocks; before add_level_art.
void add_levels_11_20_art(std::vector<ImageJob>& jobs, const GameData& data);
// Levels 16 to 20 and 26 to 30: their own pictures; before add_level_art.
void add_levels_16_20_art(std::vector<ImageJob>& jobs, const GameData& data);
void add_levels_26_30_art(std::vector<ImageJob>& jobs, const GameData& data);
void add_sounds(std::vector<SoundJob>& jobs);

}  // namespace assetgen
