/*
 * Turns script text and SDL events into KeyEvents, both named by SDL_GetKeyName so that the two
 * compare equal.
 */
#include "engine/internal/input_keys.h"

#include <SDL.h>

namespace engine {

std::optional<KeyEvent> parseKeyName(const std::string& text) {
  KeyEvent key;
  std::string rest = text;
  for (bool more = true; more;) {
    more = false;
    // Passes repeat until one strips nothing, so prefixes may come in any order: "Shift+Ctrl+R"
    // loses Shift+ in the first pass and Ctrl+ in the second. A prefix with nothing after it is
    // left in place.
    for (auto [prefix, flag] : {std::pair{"Ctrl+", &key.ctrl}, {"Alt+", &key.alt}, {"Shift+", &key.shift}}) {
      const std::string p = prefix;
      if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
        *flag = true;
        rest.erase(0, p.size());
        more = true;
      }
    }
  }
  const SDL_Keycode code = SDL_GetKeyFromName(rest.c_str());
  if (code == SDLK_UNKNOWN) return std::nullopt;
  // One spelling for every key, whatever case the script used.
  key.key = SDL_GetKeyName(code);
  return key;
}

std::optional<KeyEvent> keyFromSdl(const SDL_Event& event) {
  // Auto-repeats are dropped, so a held key counts as one press.
  if (event.type != SDL_KEYDOWN || event.key.repeat) return std::nullopt;
  const SDL_Keycode code = event.key.keysym.sym;
  if (code == SDLK_UNKNOWN) return std::nullopt;
  const Uint16 mod = event.key.keysym.mod;
  KeyEvent key;
  key.key = SDL_GetKeyName(code);
  key.ctrl = (mod & KMOD_CTRL) != 0;
  key.alt = (mod & KMOD_ALT) != 0;
  key.shift = (mod & KMOD_SHIFT) != 0;
  return key;
}

}  // namespace engine
