#include "levels/reader/catalogue.h"

#include <vector>

#include "levels/reader/data_files.h"
#include "levels/reader/json_fields.h"

namespace levels {

std::vector<CatalogueRow> readCatalogue(const std::string& path) {
  nlohmann::json doc = readJsonFile(path);
  if (!doc.is_array() || doc.size() != kLevelCount)
    throw DataError(path + ": must list " + std::to_string(kLevelCount) + " levels");
  std::vector<CatalogueRow> rows;
  for (size_t i = 0; i < doc.size(); ++i) {
    Fields f(doc[i], path + ": row " + std::to_string(i + 1));
    CatalogueRow r;
    r.level = f.whole("level");
    if (r.level != static_cast<int>(i) + 1) f.fail("level", "rows must run 1 to 40 in order");
    r.shots = f.whole("shots");
    if (r.shots < 1) f.fail("shots", "must be at least 1");
    r.reverse = f.whole("reverse");
    if (r.reverse != 0 && r.reverse != 1) f.fail("reverse", "must be 0 or 1");
    r.spawn = f.point("spawn");
    r.arrow = f.point("arrow");
    r.gun = f.optionalPoint("gun");
    r.score = f.point("score");
    r.shotsCounter = f.point("shotsCounter");
    r.timer = f.optionalPoint("timer");
    rows.push_back(r);
  }
  return rows;
}

const CatalogueRow& catalogueRow(int level) {
  static const std::vector<CatalogueRow> rows = readCatalogue(dataPath("levels/catalogue.json"));
  if (level < 1 || level > kLevelCount) throw DataError("no level " + std::to_string(level));
  return rows[static_cast<size_t>(level - 1)];
}

}  // namespace levels
