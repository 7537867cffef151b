// Where a level's outcome leads: the scene that plays the level again, the
// one that plays the level after it, and the level the game goes on to.
#pragma once

#include <string>

namespace rules {

class LevelContext;

// "level7" for level 7; for a level outside the catalogue, the scene it
// was entered by, which plays it again from the same data.
std::string sameScene(const LevelContext& level);
// "level8" after level 7 (after the catalogue's last level, the scene one
// past it: the game is finished); the same scene again for a level outside
// the catalogue.
std::string nextScene(const LevelContext& level);
// The level's number, one more once a level of the catalogue is won (the
// catalogue's count plus one once the game is finished).
int levelAfterOutcome(const LevelContext& level);

}  // namespace rules
