// The one level scene: builds any level from its catalogue row and its
// level file, following the level frame every level shares. It owns the
// level's object (rules/level_context.h) for the visit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scenes.h"
#include "levels/machinery/registry.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/level_data.h"
#include "rules/level_context.h"

namespace engine {
class Engine;
}

namespace levels {

class LevelScene : public engine::Scene {
 public:
  // The level of the catalogue with that number.
  LevelScene(engine::Engine& eng, int level);
  // A level built from given data: a purpose-built world in a test, or a
  // level played from a file. A row whose number lies outside the
  // catalogue makes a level that records no progress and plays again from
  // its outcome.
  LevelScene(engine::Engine& eng, const CatalogueRow& row, LevelData data);
  ~LevelScene() override;
  engine::GroupPtr create() override;
  void clean() override;

 private:
  struct Built {
    const ObjectSpec* spec = nullptr;
    engine::ObjectPtr object;  // null for a group entry
  };
  void setUp();
  engine::GroupPtr& group(const std::string& name);
  engine::Engine& eng_;
  CatalogueRow row_;
  LevelData data_;
  engine::GroupPtr game_;
  // Every group the data names, by name.
  std::map<std::string, engine::GroupPtr> groups_;
  std::shared_ptr<engine::Image> background_, gun_, arrowPower_, arrowOutline_;
  std::vector<Built> cast_;
  std::vector<MachineBuilder> machinery_;  // read with the data, built with the bodies
  // The level of this visit; dropped when the level is left.
  std::shared_ptr<rules::LevelContext> level_;
};

std::unique_ptr<engine::Scene> makeLevelScene(engine::Engine& eng, int level);
std::unique_ptr<engine::Scene> makeLevelScene(engine::Engine& eng, const CatalogueRow& row, LevelData data);

}  // namespace levels
