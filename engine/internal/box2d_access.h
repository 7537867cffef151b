// Not for the game. The physics library's own objects behind the engine's
// world and bodies, for the benches that time a bare copy of a level's world
// and the tests that look at what the library was given. The game reaches
// physics through engine/physics.h alone, and a test holds it so.
#pragma once

#include <box2d/box2d.h>

#include "engine/physics.h"

namespace engine::internal {

b2World& rawWorld(Physics& physics);
b2Body* rawBody(const Body& body);

}  // namespace engine::internal
