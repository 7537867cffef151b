#include "level_traits.h"

#include <algorithm>

#include "levels/machinery/registry.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/level_data.h"
#include "levels/reader/outline_library.h"
#include "playout.h"

namespace solver {

namespace {

// A repeat of a machine whose data gives none (wheels turn, levers swing).
constexpr double kDefaultPeriodMs = 1500;

levels::Point middleOf(const nlohmann::json& topLeft, const nlohmann::json& size) {
  return {topLeft[0].get<double>() + size[0].get<double>() / 2, topLeft[1].get<double>() + size[1].get<double>() / 2};
}

}  // namespace

std::vector<std::string> fenceTags(const levels::LevelData& data) {
  std::vector<std::string> tags{kSharedFenceTag};
  for (const auto& m : data.machinery) {
    const auto& traits = levels::machineTraits(m.kind);
    if (!traits.breaksOnTouch) continue;
    for (std::string& tag : traits.breaksOnTouch(m))
      if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
  }
  return tags;
}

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
    const levels::MachineTraits& traits = levels::machineTraits(m.kind);
    if (traits.timeLimit) t.countdown = true;
    if (traits.tapArea) t.detonator = middleOf(m.params.at("topLeft"), m.params.at("size"));
    if (!traits.moving) continue;
    t.moving = true;
    const double period = traits.periodField ? m.params.value(traits.periodField, kDefaultPeriodMs) : kDefaultPeriodMs;
    t.periodMs = std::max(t.periodMs, period);
  }
  t.fenceTags = fenceTags(data);
  recordFenceTags(row.level, t.fenceTags);
  return t;
}

}  // namespace solver
