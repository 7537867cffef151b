// Engine internals: the game does not include this header.
// Key names: the words scripts write for a key press ("Escape", "Ctrl+Q",
// "Alt+Return"), and the events the keyboard gives in a window.
#pragma once

#include <optional>
#include <string>

#include "engine/input.h"

union SDL_Event;

namespace engine {

// A key as SDL names it, after any of the modifiers "Ctrl+", "Alt+" and
// "Shift+"; nothing for a name SDL does not know.
std::optional<KeyEvent> parseKeyName(const std::string& text);
// A key press from the keyboard, with its name in SDL's spelling; nothing
// for other events and for the repeats of a key held down.
std::optional<KeyEvent> keyFromSdl(const SDL_Event& event);

}  // namespace engine
