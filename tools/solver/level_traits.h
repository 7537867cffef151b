// What of a level the search must know, read from its data alone: the shot
// allowance and the gun's side from the catalogue, and from its machinery
// whether anything moves on its own (then the moment of firing matters),
// whether a countdown runs and where a detonator is tapped.
#pragma once

#include <optional>
#include <string>

#include "levels/reader/catalogue.h"
#include "levels/reader/level_data.h"

namespace solver {

struct LevelTraits {
  int shots = 0;
  bool reverse = false;  // the gun on the right, shooting leftwards
  bool moving = false;   // machinery that moves on its own timers or motors
  // The longest repeat of its moving machinery: the moments of firing tried
  // spread over one of them.
  double periodMs = 0;
  bool countdown = false;
  std::optional<levels::Point> detonator;  // the middle of its tap area
};

// Reads level's traits from the tree at source; throws what the level
// reader throws for bad data.
LevelTraits readTraits(const std::string& source, int level);
// The traits of a level given its frame and its data (a level file's own).
LevelTraits traitsOf(const levels::CatalogueRow& row, const levels::LevelData& data);

}  // namespace solver
