#include "rules/scoring.h"

#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/level_context.h"
#include "store/level_results.h"

namespace rules {

void addScore(LevelContext& level, int points) {
  level.gameScore += points;
  hud::score(level.engine()).setScore(level.gameScore);
  level.engine().log().write("score", {{"value", level.gameScore}});
}

void setShotsLeft(LevelContext& level, int shots) {
  hud::shots(level.engine()).setScore(shots);
  level.engine().log().write("shots", {{"value", shots}});
}

int shotsLeft(LevelContext& level) { return hud::shots(level.engine()).getScore(); }

int starsEarned(engine::Engine& eng, int levelCount) {
  int stars = 0;
  for (int level = 1; level <= levelCount; ++level)
    if (auto best = results::best(eng, level)) stars += best->stars;
  return stars;
}

int starsPossible(int levelCount) { return 3 * levelCount; }

}  // namespace rules
