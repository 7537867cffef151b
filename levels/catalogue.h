// The level catalogue: the handful of numbers each level's frame is built
// from (shots, gun side, spawn and arrow points, gun picture, counters).
#pragma once

#include <optional>
#include <string>

namespace levels {

inline constexpr int kLevelCount = 40;

struct Point {
  double x = 0, y = 0;
};

struct CatalogueRow {
  int level = 0;
  int shots = 0;
  int reverse = 0;
  Point spawn, arrow;
  std::optional<Point> gun;  // none: the gun is part of the background
  Point score, shotsCounter;
  std::optional<Point> timer;  // the countdown counter's place, level 28 only
};

// Throws std::runtime_error naming the file and the row of a fault.
const CatalogueRow& catalogueRow(int level);

}  // namespace levels
