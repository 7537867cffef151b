// Pictures a level's machinery keeps drawn over its potatoes (the front of
// a pipe a potato runs through): each new potato goes under them.
#pragma once

#include <string>

namespace rules {

class LevelContext;

// The level's object of that id is brought over every potato the level
// fires, while that level is the one played.
void keepAboveShots(const LevelContext& level, const std::string& id);
void forgetAboveShots(const LevelContext& level, const std::string& id);

// Brings the level's kept objects over everything else in its group;
// called right after a potato joins it.
void raiseAboveShots(LevelContext& level);

}  // namespace rules
