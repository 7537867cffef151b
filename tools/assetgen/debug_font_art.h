// The pictures the engine itself draws with, rather than the game.
#pragma once

#include <vector>

#include "assets.h"

namespace assetgen {

// The debug view's letters (debug-font.png, one size only).
void add_debug_font_art(std::vector<ImageJob>& jobs);
// Every picture of the engine's own.
void add_engine_art(std::vector<ImageJob>& jobs);

}  // namespace assetgen
