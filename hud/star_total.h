// The stars earned across the game, as the chooser and the last overlay
// show them: a lit star and "earned/possible" in the small lettering.
#pragma once

#include "engine/display.h"

namespace hud {

// A group named "starTotal", its left end at the origin, centred on y 0.
engine::GroupPtr starTotal(int earned, int possible);

}  // namespace hud
