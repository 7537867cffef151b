// Distances between centres as the blast's reach tests count them: px,
// rounded down.
#pragma once

#include <cmath>

#include "engine/display.h"

namespace levels {

inline int distance(const engine::DisplayObject& o, double x, double y) {
  return static_cast<int>(std::floor(std::hypot(x - o.x(), y - o.y())));
}

}  // namespace levels
