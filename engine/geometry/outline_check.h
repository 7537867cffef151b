// The check an outline passes before it becomes a polygon body: plain
// geometry, shared by the physics world and the level data reader.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Box2D aborts on a degenerate polygon: an outline must have 3 to 8
// vertices, be convex, run clockwise on screen and have a real area.
// Returns an empty string when it is sound, else what is wrong.
std::string validateOutline(const std::vector<double>& outline);

}  // namespace engine
