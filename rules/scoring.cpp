/*
 * Keeps the running score in gameScore, but the shots left only in their counter, so shotsLeft()
 * reads the number back from the display object.
 */
#include "rules/scoring.h"

#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/level_state.h"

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

}  // namespace rules
