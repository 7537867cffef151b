// Level backgrounds: the scene painted from a level's data and the button bar
// along the bottom; and the check that every picture a level shows is drawn.
#pragma once

#include <string>
#include <vector>

#include "assets.h"
#include "canvas.h"
#include "level_data.h"

namespace assetgen {

// Sky, hills, every static invisible body in its art style and, where the
// catalogue gives no gun picture, the gun. Given the generator's pictures,
// also draws the gun and the level's image objects with them, and the ground
// on down to the stage's bottom under where the bar would be (for the
// chooser card's preview).
void draw_level_scene(cairo_t* cr, const GameData& data, const Level& level, const std::vector<ImageJob>* pictures);
// The strip along the bottom the buttons stand on.
void draw_bar_strip(cairo_t* cr);
// The PAUSE, RESTART and MENU buttons.
void draw_bar_buttons(cairo_t* cr);
// PAUSE, RESTART and MENU buttons on the strip and the plate behind the
// counters.
void draw_level_bar(cairo_t* cr, const CatalogueRow& row);

// The background of every level of data (level<N>.png), and nothing else.
void add_level_backgrounds(std::vector<ImageJob>& jobs, const GameData& data);
// A stage-sized card saying why a level file was refused, the message
// wrapped to fit; what lies around the card is left clear.
void draw_error_card(cairo_t* cr, const std::string& message);

}  // namespace assetgen
