/*
 * Builds an ordered JSON snapshot of the level in play from the level state, the rules module and
 * the shots counter, then passes it to addShotTrail.
 */
#include "rules/level_dump.h"

#include "engine/engine.h"
#include "hud/counter.h"
#include "rules/level_state.h"
#include "rules/rules_module.h"
#include "rules/shot_trail.h"

namespace rules {

namespace {
const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::None: break;
  }
  return "none";
}
}  // namespace

nlohmann::ordered_json levelStateDump() {
  auto& eng = engine::Engine::current();
  // Searching backwards from position 0 matches only a scene name that begins with "level". The
  // module is tested before rulesModule() is called, and nullptr turns into a JSON null.
  if (eng.scenes().current().rfind("level", 0) != 0 || !eng.hasModule<RulesModule>()) return nullptr;
  LevelState& s = state();
  const RulesModule& m = rulesModule();
  nlohmann::ordered_json j;
  j["currentLevel"] = s.currentLevel;
  j["gameScore"] = s.gameScore;
  j["shotsLeft"] = hud::shots().getScore();
  j["currentLevelTotalShots"] = s.currentLevelTotalShots;
  j["holdFiring"] = s.holdFiring;
  j["gamePaused"] = s.gamePaused;
  j["angle"] = s.angle;
  j["power"] = s.power;
  j["arrowWidth"] = s.arrowPower ? s.arrowPower->width() : 0.0;
  j["touchingScreen"] = s.touchingScreen;
  j["targets"] = s.targets ? s.targets->numChildren() : 0;
  j["outcomeShown"] = outcomeName(m.outcomeShown);
  addShotTrail(j);
  return j;
}

}  // namespace rules
