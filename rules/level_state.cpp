#include "rules/level_state.h"

#include "engine/engine.h"
#include "rules/level_context.h"
#include "rules/run.h"

namespace rules {

LevelState& state() {
  Run& r = run(engine::Engine::current());
  if (auto l = r.level.lock()) return *l;
  return *r.idle;
}

bool isTarget(const LevelState& level, const engine::DisplayObject& o) {
  const engine::Group* p = o.parent();
  return p && p->name == kTargetsGroupTag && p == level.targets.get();
}

}  // namespace rules
