#include "rules/level_state.h"

#include "engine/engine.h"

namespace rules {

LevelState& state() { return engine::Engine::current().module<LevelState>(); }

std::weak_ptr<const void> levelGuard() { return state().levelAlive; }

void LevelState::resetLevelObjects() {
  scoreGroup.reset();
  shotsGroup.reset();
  targets.reset();
  dynamites.reset();
  boxes.reset();
  fence3.reset();
  leftWall.reset();
  rightWall.reset();
  pitFall.reset();
  barrel.reset();
  slidingWood.reset();
  wall1.reset();
  wall2.reset();
  topBox.reset();
  woodenBlock.reset();
  dummyPipe.reset();
  arrowPower.reset();
  arrowOutline.reset();
  blastRadius = 0;
  boxForceApply = 0;
}

bool isTarget(const engine::DisplayObject& o) {
  const engine::Group* p = o.parent();
  return p && p->name == kTargetsGroupTag && p == state().targets.get();
}

}  // namespace rules
