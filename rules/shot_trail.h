// The last shot's trail and the marker of a potato above the stage. While a
// potato flies its path is noted; once it has landed (exploded or been
// swallowed) a line of small dots shows where it went, until the next potato
// is fired, with the shot's angle and power beside its start. While a potato is above the stage a small marker on the
// top edge shows its x. Both belong to the level's group and go with it.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/display.h"

namespace rules {

class LevelContext;

// A potato has been fired: the previous trail goes, this path is noted. A
// level starts with no trail and no marker.
void followShot(LevelContext& level, const engine::ObjectPtr& potato);
// For the state dump: "trailDots", the dots shown, "shotReading", the
// angle and power shown beside them (null with no trail), and
// "offTopMarker", the marker's x (null when hidden).
void addShotTrail(LevelContext& level, nlohmann::ordered_json& levelState);

}  // namespace rules
