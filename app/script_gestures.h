// The scripted aim, release and shot commands of the headless runtime.
#pragma once

#include <memory>

#include "engine/runtime.h"

namespace app {

std::unique_ptr<engine::Gesture> makeScriptGesture(engine::Engine& engine, const engine::ScriptCommand& command);

}  // namespace app
