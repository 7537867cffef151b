// The level catalogue: the handful of numbers each level's frame is built
// from (shots, gun side, spawn and arrow points, gun picture, counters). A
// level file may carry the same fields as its own "frame".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace levels {

class Fields;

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
  std::optional<Point> timer;  // the countdown counter's place, for a level with one
};

// The highest level number a level file may give itself.
inline constexpr int kMaxLevelNumber = 9999;

// The number of levels of the game: the rows of its catalogue.
int levelCount();
// The row of the game's catalogue; throws std::runtime_error naming the
// file and the row of a fault.
const CatalogueRow& catalogueRow(int level);
// Reads a catalogue file: at least one row, levels 1, 2, ... in order.
std::vector<CatalogueRow> readCatalogue(const std::string& path);
// Reads the frame fields of one row (all but "level", which the caller
// reads and sets); refuses unknown fields.
CatalogueRow readFrame(const Fields& f);

}  // namespace levels
