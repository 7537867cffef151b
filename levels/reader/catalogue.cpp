/*
 * Reads the level catalogue into rows, checking each number's range and refusing unknown fields.
 * The rows must stand in level order, because lookup goes by position and not by searching.
 */
#include "levels/reader/catalogue.h"

#include <vector>

#include "levels/reader/data_files.h"
#include "levels/reader/json_fields.h"

namespace levels {

namespace {
constexpr int kMaxShots = 99;
// Where the gun, the arrow and the counters may stand: on the stage or near it.
constexpr Range kStageReach{-1000, 1000};
}  // namespace

std::vector<CatalogueRow> readCatalogue(const std::string& path) {
  nlohmann::json doc = readJsonFile(path);
  if (!doc.is_array() || doc.size() != kLevelCount)
    throw DataError(path + ": must list " + std::to_string(kLevelCount) + " levels");
  std::vector<CatalogueRow> rows;
  for (size_t i = 0; i < doc.size(); ++i) {
    Fields f(doc[i], path + ": row " + std::to_string(i + 1));
    CatalogueRow r;
    r.level = f.whole("level", {1, kLevelCount});
    // The row at index 4 must say level 5; catalogueRow relies on this when it takes level - 1 as
    // the index.
    if (r.level != static_cast<int>(i) + 1) f.fail("level", "rows must run 1 to 40 in order");
    r.shots = f.whole("shots", {1, kMaxShots});
    r.reverse = f.whole("reverse", {0, 1});
    r.spawn = f.point("spawn", kStageReach);
    r.arrow = f.point("arrow", kStageReach);
    r.gun = f.optionalPoint("gun", kStageReach);
    r.score = f.point("score", kStageReach);
    r.shotsCounter = f.point("shotsCounter", kStageReach);
    r.timer = f.optionalPoint("timer", kStageReach);
    // Has to follow the reads above, which tell it the known names; an optional field left out
    // still counts as known.
    f.refuseUnknown();
    rows.push_back(r);
  }
  return rows;
}

// The file is read on the first call and kept, so returned references stay good afterwards. If
// reading throws, nothing is kept and the next call tries again.
const CatalogueRow& catalogueRow(int level) {
  static const std::vector<CatalogueRow> rows = readCatalogue(dataPath("levels/catalogue.json"));
  if (level < 1 || level > kLevelCount) throw DataError("no level " + std::to_string(level));
  return rows[static_cast<size_t>(level - 1)];
}

}  // namespace levels
