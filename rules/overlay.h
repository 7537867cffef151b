// Overlays laid over a level: a 480 x 320 picture with transparent tap areas.
#pragma once

#include <functional>

#include "engine/display.h"

namespace rules {

class LevelContext;

// A new overlay group holding the picture, centred on the stage.
engine::GroupPtr newOverlay(const char* image);
// The area's tag names the button for the keys that press it: "resumeArea",
// "nextLevelArea", "tryAgainArea", "restartLevelArea", "outcomeMenuArea",
// "overlayMenuArea".
void addOverlayTap(engine::Group& overlay, const char* tag, double left, double top, double w, double h,
                   std::function<void()> action);
// Adds what play makes (an explosion, the shot's trail) to the level on top
// of everything but the overlays, which stand above all.
void insertUnderOverlays(engine::Group& game, const engine::ObjectPtr& object);
// Puts the overlay on top of the level and the score counter (and the shots
// counter) above it.
void raiseOverlay(LevelContext& level, const engine::GroupPtr& overlay, bool withShots);

}  // namespace rules
