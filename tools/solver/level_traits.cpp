#include "level_traits.h"

#include <algorithm>
#include <string_view>

#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"
#include "levels/reader/outline_library.h"

namespace solver {

namespace {

// A repeat of a machine whose data gives none (wheels turn, levers swing).
constexpr double kDefaultPeriodMs = 1500;

// Kinds that never move by themselves; every other kind, one added later
// included, is taken to move, so that its timing is searched.
bool standsStill(std::string_view kind) {
  for (std::string_view still : {"detonator", "countdown", "pipeMouth", "barrelFuse"})
    if (kind == still) return true;
  return false;
}

levels::Point middleOf(const nlohmann::json& topLeft, const nlohmann::json& size) {
  return {topLeft[0].get<double>() + size[0].get<double>() / 2, topLeft[1].get<double>() + size[1].get<double>() / 2};
}

}  // namespace

LevelTraits readTraits(const std::string& source, int level) {
  const auto rows = levels::readCatalogue(source + "/levels/data/catalogue.json");
  const levels::CatalogueRow& row = rows.at(static_cast<size_t>(level - 1));
  const std::string file = "level" + std::to_string(level) + ".json";
  const auto outlines = levels::OutlineLibrary::load(source + "/rules/outlines");
  return traitsOf(row, levels::parseLevel(levels::readJsonFile(source + "/levels/data/" + file), file, outlines));
}

LevelTraits traitsOf(const levels::CatalogueRow& row, const levels::LevelData& data) {
  LevelTraits t;
  t.shots = row.shots;
  t.reverse = row.reverse == 1;
  for (const auto& m : data.machinery) {
    if (m.kind == "countdown") t.countdown = true;
    if (m.kind == "detonator") t.detonator = middleOf(m.params.at("topLeft"), m.params.at("size"));
    if (standsStill(m.kind)) continue;
    t.moving = true;
    t.periodMs = std::max(t.periodMs, m.params.value("everyMs", kDefaultPeriodMs));
  }
  return t;
}

}  // namespace solver
