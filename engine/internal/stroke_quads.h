// Engine internals: the game does not include this header.
// The strokes of a Lines object as quads on the output: four corners
// (x, y each) per segment, the stroke at least one output pixel wide.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display.h"

namespace engine {

inline void strokeQuads(const Lines& lines, const Affine& world, std::vector<double>& corners) {
  corners.clear();
  const double scale = std::sqrt(std::abs(world.a * world.d - world.b * world.c));
  const double half = std::max(1.0, lines.lineWidth() * scale) / 2;
  const std::vector<double>& s = lines.segments();
  for (size_t i = 0; i + 3 < s.size(); i += 4) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    world.apply(s[i], s[i + 1], x0, y0);
    world.apply(s[i + 2], s[i + 3], x1, y1);
    double dx = x1 - x0, dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    if (length < 1e-9) {
      dx = 1, dy = 0;  // a dot: a square as wide as the stroke
    } else {
      dx /= length, dy /= length;
    }
    // Each end reaches half the width past its point, so strokes meet at
    // the corners of an outline.
    const double nx = -dy * half, ny = dx * half, ex = dx * half, ey = dy * half;
    corners.insert(corners.end(), {x0 - ex + nx, y0 - ey + ny, x1 + ex + nx, y1 + ey + ny, x1 + ex - nx, y1 + ey - ny,
                                   x0 - ex - nx, y0 - ey - ny});
  }
}

}  // namespace engine
