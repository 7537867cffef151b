// A level's cast as data: read from data/levels/levelN.json into plain
// structs with defaults, and checked as it loads. The level scene builds the
// display objects and bodies from it, the asset generator its pictures.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "levels/catalogue.h"

namespace levels {

struct BodySpec {
  engine::BodyType type = engine::BodyType::Static;
  enum class Shape { Rect, Circle, Outlines } shape = Shape::Rect;
  std::vector<std::string> outlines;  // names, in body-part order
  double friction = 0.3, bounce = 0, density = 1;
  double radius = 0;  // circle bodies
  bool sensor = false;
};

struct ObjectSpec {
  enum class Type { Image, Rect, Circle, Anchor, Group } type = Type::Image;
  std::string name;   // the rules tag
  std::string group;  // targets, dynamites, boxes, fence3; for Group: which one
  std::string prop;   // pitFall, woodenBlock, topBox, ...
  std::string file;   // images
  std::string art;    // how the background paints an invisible piece
  double width = 0, height = 0;
  double x = 0, y = 0;  // the centre (images, rectangles, circles) or the anchor point
  double rotation = 0;
  double radius = 0;
  std::optional<BodySpec> body;
};

struct LevelData {
  int level = 0;
  std::string theme;
  std::vector<ObjectSpec> objects;  // drawing order, bottom first
  double blastRadius = 0, boxForceApply = 0;
  nlohmann::json machinery = nlohmann::json::array();  // named machinery with its parameters
};

// The known groups and props.
bool isGroupName(const std::string& g);
bool isPropName(const std::string& p);

// Reads and checks a level file; throws DataError naming the file, the
// object and the field of the first fault (outline names are checked
// against the outline library).
LevelData parseLevel(const nlohmann::json& doc, const std::string& where);
LevelData loadLevel(int level);
std::string levelFilePath(int level);

}  // namespace levels
