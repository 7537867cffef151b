// What of a level the search must know, read from its data alone: the shot
// allowance and the gun's side from the catalogue, and from its machinery
// whether anything moves (then the moment of firing matters), whether a
// countdown runs, where a detonator is tapped and which props stand in the
// way as fences; each as the machinery registry's traits of its kinds say.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
  std::vector<std::string> fenceTags;      // as fenceTags below
};

// The tag the shared rules judge as a fence (a slow potato goes off against
// it and knocks it away).
inline constexpr const char* kSharedFenceTag = "fence";

// The tags of the level's fences: the shared one, and every tag a machine
// of the level breaks on the potato's touch. Breaking one opens a way.
std::vector<std::string> fenceTags(const levels::LevelData& data);

// Reads level's traits from the tree at source; throws what the level
// reader throws for bad data.
LevelTraits readTraits(const std::string& source, int level);
// The traits of a level given its frame and its data (a level file's own);
// records its fence tags for readPlayout (playout.h).
LevelTraits traitsOf(const levels::CatalogueRow& row, const levels::LevelData& data);

}  // namespace solver
