// The keyboard: every key that stands for a button presses that button, so
// the key does exactly what a tap on it does.
#pragma once

#include "engine/input.h"

namespace engine {
class Engine;
}

namespace app {

// What a key press (or the window losing focus) does on the screen now shown.
void onKey(engine::Engine& engine, const engine::KeyInput& input);

}  // namespace app
