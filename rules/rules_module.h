// The rules' share of a level visit (the potato and explosion of the visit,
// the open overlay, the outcome shown, the fingers counted) is part of the
// level's state now (rules/level_state.h); this name stays for callers that
// still reach it so.
#pragma once

#include "rules/level_state.h"
#include "rules/run.h"

namespace rules {

using RulesModule = LevelState;

// The state of the level now played (rules::state()).
RulesModule& rulesModule();

}  // namespace rules
