// Moved to engine/internal/renderer.h, which is not for the game; this name
// stays for the runtime and the tools that still include it here.
#pragma once

#include "engine/internal/renderer.h"
