// A bare Box2D world with the same bodies, fixtures and joints as a game's
// world at one moment (poses, speeds, sleep), and no listener: what a
// frame's physics would cost with nothing of the game around it.
#pragma once

#include <memory>

#include "engine/internal/box2d_access.h"

namespace bench {

std::unique_ptr<b2World> copyOfWorld(b2World& from);
// Steps as the game's physics does.
void bareStep(b2World& world);
// Bodies in the world, and those awake.
int bodies(b2World& world);
int awakeBodies(b2World& world);

}  // namespace bench
