#include "rules/level_state.h"

#include "engine/engine.h"
#include "rules/level_context.h"
#include "rules/run.h"

namespace rules {

bool isTarget(const LevelState& level, const engine::DisplayObject& o) {
  const engine::Group* p = o.parent();
  return p && p->name == kTargetsGroupTag && p == level.targets.get();
}

}  // namespace rules
