// The level catalogue: the handful of numbers each level's frame is built
// from (shots, gun side, spawn and arrow points, gun picture, counters).
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The row of the game's catalogue; throws std::runtime_error naming the
// file and the row of a fault.
const CatalogueRow& catalogueRow(int level);
// Reads a catalogue file: 40 rows, levels 1 to 40 in order.
std::vector<CatalogueRow> readCatalogue(const std::string& path);

}  // namespace levels
