#include "rules/level_dump.h"

#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/level_context.h"
#include "rules/outcome.h"
#include "rules/run.h"
#include "rules/shot_trail.h"

namespace rules {

namespace {
const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Won:
    case Outcome::Finished: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::None: break;
  }
  return "none";
}
}  // namespace

nlohmann::ordered_json levelStateDump(engine::Engine& eng) {
  // A level is on stage exactly while its scene holds its object, whatever
  // the scene is called (a level played from a file).
  if (!eng.hasModule<Run>()) return nullptr;
  auto level = run(eng).level.lock();
  if (!level) return nullptr;
  const LevelState& s = *level;
  nlohmann::ordered_json j;
  j["currentLevel"] = levelAfterOutcome(*level);
  j["gameScore"] = s.gameScore;
  j["shotsLeft"] = hud::shots(eng).getScore();
  j["currentLevelTotalShots"] = s.currentLevelTotalShots;
  j["holdFiring"] = s.holdFiring;
  j["gamePaused"] = s.gamePaused;
  j["angle"] = s.angle;
  j["power"] = s.power;
  j["arrowWidth"] = s.arrowPower ? s.arrowPower->width() : 0.0;
  j["touchingScreen"] = s.touchingScreen;
  j["targets"] = s.targets ? s.targets->numChildren() : 0;
  j["outcomeShown"] = outcomeName(s.outcomeShown);
  addShotTrail(*level, j);
  return j;
}

}  // namespace rules
