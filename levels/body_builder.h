// Turns level data into display objects and physics bodies.
#pragma once

#include "engine/display.h"
#include "engine/physics.h"
#include "levels/reader/level_data.h"

namespace levels {

// The display object of an entry: an image, or an invisible rectangle,
// circle or zero-size anchor, tagged and placed.
engine::ObjectPtr makeObject(const ObjectSpec& spec);
// Gives the object the entry's body in the world; every part takes the same
// constants.
void giveBody(engine::Physics& world, const engine::ObjectPtr& object, const ObjectSpec& spec);

}  // namespace levels
