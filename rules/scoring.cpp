#include "rules/scoring.h"

#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/level_state.h"
#include "store/level_results.h"
#include "store/property.h"

namespace rules {

void addScore(int points) {
  LevelState& s = state();
  s.gameScore += points;
  hud::score().setScore(s.gameScore);
  engine::Engine::current().log().write("score", {{"value", s.gameScore}});
}

void setShotsLeft(int shots) {
  hud::shots().setScore(shots);
  engine::Engine::current().log().write("shots", {{"value", shots}});
}

int shotsLeft() { return hud::shots().getScore(); }

int starsEarned() {
  int stars = 0;
  for (int level = 1; level <= property::kLevelCount; ++level)
    if (auto best = results::best(level)) stars += best->stars;
  return stars;
}

int starsPossible() { return 3 * property::kLevelCount; }

}  // namespace rules
