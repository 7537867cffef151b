#include "engine/geometry/outline_check.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {
// How far a vertex may sit inside the line of its neighbours (in pixels) and
// still count as convex; Box2D takes the hull of such outlines.
constexpr double kConvexTolerancePx = 2.0;
}  // namespace

std::string validateOutline(const std::vector<double>& o) {
  if (o.size() % 2 != 0) return "odd number of coordinates";
  size_t n = o.size() / 2;
  if (n < 3 || n > 8) return "has " + std::to_string(n) + " vertices (3 to 8 allowed)";
  for (double v : o)
    if (!std::isfinite(v)) return "has a coordinate that is not a number";
  double area2 = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    double dx = o[2 * j] - o[2 * i], dy = o[2 * j + 1] - o[2 * i + 1];
    if (std::hypot(dx, dy) < 0.5)
      return "has vertices " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " on one spot";
    area2 += o[2 * i] * o[2 * j + 1] - o[2 * j] * o[2 * i + 1];
  }
  // y grows downwards, so a clockwise outline on screen has a positive area.
  if (area2 <= 0) return "does not run clockwise";
  if (area2 / 2 < 1.0) return "is degenerate (area under 1 px^2)";
  for (size_t i = 0; i < n; ++i) {
    size_t p = (i + n - 1) % n, q = (i + 1) % n;
    double ex = o[2 * q] - o[2 * p], ey = o[2 * q + 1] - o[2 * p + 1];
    double vx = o[2 * i] - o[2 * p], vy = o[2 * i + 1] - o[2 * p + 1];
    double cross = ex * vy - ey * vx;  // > 0: vertex lies inside the chord
    double inside = cross / std::hypot(ex, ey);
    if (inside > kConvexTolerancePx) {
      std::ostringstream s;
      s << "is not convex at vertex " << (i + 1);
      return s.str();
    }
  }
  return {};
}

}  // namespace engine
