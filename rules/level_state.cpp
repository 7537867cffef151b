#include "rules/level_state.h"

#include "engine/engine.h"
#include "rules/level_context.h"

namespace rules {

LevelState& state() { return engine::Engine::current().module<LevelState>(); }

engine::DisplayObject* levelObject(const char* id) {
  LevelContext* l = level();
  return l ? l->object(id) : nullptr;
}

void LevelState::resetLevelObjects() {
  scoreGroup.reset();
  shotsGroup.reset();
  targets.reset();
  dynamites.reset();
  boxes.reset();
  fence3.reset();
  leftWall.reset();
  rightWall.reset();
  arrowPower.reset();
  arrowOutline.reset();
  blastRadius = 0;
  boxForceApply = 0;
  hinted = false;
  hintShownAtShot = -1;
  hint.reset();
  hintNotice.reset();
}

bool isTarget(const engine::DisplayObject& o) {
  const engine::Group* p = o.parent();
  return p && p->name == kTargetsGroupTag && p == state().targets.get();
}

}  // namespace rules
