// What the game plugs into the runtime: start-up, the level state for
// state dumps, and the scripted aiming gestures.
#pragma once

#include "engine/runtime.h"

namespace app {

const engine::GameHooks& gameHooks();

}  // namespace app
