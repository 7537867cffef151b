#include "rules/level_state.h"

#include "engine/engine.h"
#include "rules/level_context.h"
#include "rules/run.h"

namespace rules {

LevelState& state() {
  if (LevelContext* l = level()) return *l;
  return *run(engine::Engine::current()).idle;
}

engine::DisplayObject* levelObject(const char* id) {
  LevelContext* l = level();
  return l ? l->object(id) : nullptr;
}

bool isTarget(const LevelState& level, const engine::DisplayObject& o) {
  const engine::Group* p = o.parent();
  return p && p->name == kTargetsGroupTag && p == level.targets.get();
}

bool isTarget(const engine::DisplayObject& o) { return isTarget(state(), o); }

}  // namespace rules
