// The one level scene: builds any of the 40 levels from its catalogue row
// and its level file, following the level frame every level shares.
#pragma once

#include <memory>
#include <vector>

#include "engine/scenes.h"
#include "levels/machinery/registry.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/level_data.h"
#include "rules/level_context.h"

namespace levels {

struct Groups {
  engine::GroupPtr targets, dynamites, boxes, fence3;
};

class LevelScene : public engine::Scene {
 public:
  // The level's set-up: fills the level state and makes its display objects.
  explicit LevelScene(int level);
  // A level built from given data (purpose-built worlds in tests).
  LevelScene(const CatalogueRow& row, LevelData data);
  ~LevelScene() override;
  engine::GroupPtr create() override;
  void clean() override;

 private:
  struct Built {
    const ObjectSpec* spec = nullptr;
    engine::ObjectPtr object;  // null for a group entry
  };
  void setUp();
  CatalogueRow row_;
  LevelData data_;
  engine::GroupPtr game_;
  Groups groups_;
  std::shared_ptr<engine::Image> background_, gun_, arrowPower_, arrowOutline_;
  std::vector<Built> cast_;
  std::vector<MachineBuilder> machinery_;  // read with the data, built with the bodies
  // Everything the visit makes beyond its display group; dropped when the
  // level is left.
  std::shared_ptr<rules::LevelContext> level_;
};

std::unique_ptr<engine::Scene> makeLevelScene(int level);
std::unique_ptr<engine::Scene> makeLevelScene(const CatalogueRow& row, LevelData data);

}  // namespace levels
