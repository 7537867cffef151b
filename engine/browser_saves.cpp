/*
 * Calls the page's gorvantaSaved hook in browser builds, if set; elsewhere does nothing.
 */
#include "engine/browser_saves.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void keepSaves() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module['gorvantaSaved']) Module['gorvantaSaved']();
  });
#endif
}

}  // namespace engine
