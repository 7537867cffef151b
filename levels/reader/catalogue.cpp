/*
 * Reads the list of levels from JSON into rows and serves them by level number. readCatalogue
 * checks each row's number against its position, then lets readFrame read the remaining fields; a
 * level file with a frame of its own goes through readFrame too. The game's catalogue is read on
 * first use and kept, so the data folder must be settled before then.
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

const std::vector<CatalogueRow>& gameCatalogue() {
  // A read that throws leaves the static unset, so the next call tries again.
  static const std::vector<CatalogueRow> rows = readCatalogue(dataPath("levels/catalogue.json"));
  return rows;
}
}  // namespace

CatalogueRow readFrame(const Fields& f) {
  CatalogueRow r;
  r.shots = f.whole("shots", {1, kMaxShots});
  r.reverse = f.whole("reverse", {0, 1});
  r.spawn = f.point("spawn", kStageReach);
  r.arrow = f.point("arrow", kStageReach);
  r.gun = f.optionalPoint("gun", kStageReach);
  r.score = f.point("score", kStageReach);
  r.shotsCounter = f.point("shotsCounter", kStageReach);
  r.timer = f.optionalPoint("timer", kStageReach);
  f.refuseUnknown();
  return r;
}

std::vector<CatalogueRow> readCatalogue(const std::string& path) {
  nlohmann::json doc = readJsonFile(path);
  if (!doc.is_array() || doc.empty() || doc.size() > kMaxLevelNumber)
    throw DataError(path + ": must list the levels, 1 to " + std::to_string(kMaxLevelNumber) + " of them");
  std::vector<CatalogueRow> rows;
  for (size_t i = 0; i < doc.size(); ++i) {
    Fields f(doc[i], path + ": row " + std::to_string(i + 1));
    // Must be read before readFrame, whose closing check would otherwise refuse "level" as
    // unknown.
    const int level = f.whole("level", {1, kMaxLevelNumber});
    // The row at index 2 must say 3; catalogueRow relies on this when it indexes by level - 1.
    if (level != static_cast<int>(i) + 1) f.fail("level", "rows must run 1, 2, 3 ... in order");
    CatalogueRow r = readFrame(f);
    r.level = level;
    rows.push_back(r);
  }
  return rows;
}

int levelCount() { return static_cast<int>(gameCatalogue().size()); }

const CatalogueRow& catalogueRow(int level) {
  const auto& rows = gameCatalogue();
  if (level < 1 || level > levelCount()) throw DataError("no level " + std::to_string(level) + " in the catalogue");
  return rows[static_cast<size_t>(level - 1)];
}

}  // namespace levels
