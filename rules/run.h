// What lives for the whole run, beside the level played now: the sounds the
// rules play, the scene the game goes to next, whether the pausable clock
// has been loaded, the number of levels in the catalogue, and which level
// (if any) is being played. Everything of one visit of a level is the
// level's own (rules/level_context.h) and goes with it.
#pragma once

#include <memory>
#include <string>

#include "engine/audio.h"

namespace engine {
class Engine;
}

namespace rules {

class LevelContext;
struct LevelState;

// The blast's animation, drawn from one sheet.
inline constexpr const char* kExplosionSheet = "explosion.png";

struct Run {
  Run();
  ~Run();
  // Loads the sounds and the blast's sheet; the first level of the run does.
  void load(engine::Engine& eng);
  bool loaded = false;

  // The sounds the rules play; 0 while other audio plays.
  engine::SoundId gunshotSound = 0, explosionSound = 0, wonSound = 0, lostSound = 0;
  // The level scene to enter next, "level7" (or the scene a level played
  // from a file came in by).
  std::string scene;
  // Set once a level with driven machinery has loaded the pausable clock.
  bool pacer = false;
  // The levels of the catalogue: the last of them, once won, finishes the
  // game. Given at set-up (the start-up, or a level scene): the rules lie
  // below the catalogue and take its count.
  int levelCount = 0;
  // The level now played; expired between levels.
  std::weak_ptr<LevelContext> level;
};

Run& run(engine::Engine& eng);

}  // namespace rules
