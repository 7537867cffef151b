/*
 * Hands the engine one shared set of the game's callbacks, built on the first call and returned by
 * reference.
 */
#include "app/game_hooks.h"

#include "app/level_file_play.h"
#include "app/script_gestures.h"
#include "app/startup.h"
#include "rules/level_dump.h"

namespace app {

const engine::GameHooks& gameHooks() {
  static const engine::GameHooks hooks{
      startUp,
      [](engine::Engine& eng) { return rules::levelStateDump(eng); },
      makeScriptGesture,
      watchLevelFile,
  };
  return hooks;
}

}  // namespace app
