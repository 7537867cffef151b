// A level's cast as data: read from data/levels/levelN.json into plain
// structs with defaults, and checked as it loads. The level scene builds the
// display objects and bodies from it, the asset generator its pictures.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "levels/reader/catalogue.h"
#include "levels/reader/outline_library.h"

namespace levels {

struct BodySpec {
  enum class Type { Static, Dynamic, Kinematic } type = Type::Static;
  enum class Shape { Rect, Circle, Outlines } shape = Shape::Rect;
  std::vector<std::string> outlines;  // names, in body-part order
  double friction = 0.3, bounce = 0, density = 1;
  double radius = 0;  // circle bodies
  bool sensor = false;
  double angularVelocity = 0;  // degrees per second, clockwise; kinematic bodies turn from the build on
};

struct ObjectSpec {
  enum class Type { Image, Rect, Circle, Anchor, Group } type = Type::Image;
  std::string name;   // the rules tag
  std::string group;  // the group it is drawn in (targets, dynamites, boxes, ...); for Group: which one
  std::string id;     // names this one object for machinery and rules: "pitFall", "upperWheel"
  std::string file;   // images
  std::string art;    // how the background paints an invisible piece; empty: not given
  // Images: how the asset generator paints the picture, {"kind": ..., its
  // parameters}; null: not given. The game itself does not read it.
  nlohmann::json paint;
  double width = 0, height = 0;
  double x = 0, y = 0;  // the reference point (below; images, rectangles, circles) or the anchor point
  double rotation = 0;
  double radius = 0;
  // What x and y stand for, and what the object turns about: its centre, or
  // the middle of its bottom edge (a lever swung about its lower end).
  enum class Ref { Center, BottomCenter } ref = Ref::Center;
  std::optional<BodySpec> body;
};

// One entry of a level's machinery list: the kind of machine and its
// parameters, checked by the machine's own reader when the level loads.
struct MachinerySpec {
  std::string kind;
  nlohmann::json params;  // the whole entry, "kind" included
  std::string where;      // "level11.json: machinery 1 (\"wheelPair\")", for errors
};

struct LevelData {
  int level = 0;
  std::string theme;
  std::vector<ObjectSpec> objects;  // drawing order, bottom first
  double blastRadius = 0, boxForceApply = 0;
  std::vector<MachinerySpec> machinery;
  // The player is shown, before the first shot, a fingertip drawing a shot.
  bool firstShotHint = false;
  // The level's own frame, given in its file; none: the catalogue's row.
  std::optional<CatalogueRow> frame;

  // The object with that id, or null.
  const ObjectSpec* object(const std::string& id) const;
};

// Whether g can name a group: letters, digits and "_", at most
// kMaxGroupNameLength of them. "targets" holds the figures; the game gives
// every other group its meaning through its name.
inline constexpr size_t kMaxGroupNameLength = 40;
bool isGroupName(const std::string& g);

// How much a level may hold. With every count at its limit and every part
// on one spot a level still plays several times faster than real time on
// one core; the levels of the game hold about half of each at most.
inline constexpr size_t kMaxObjects = 200;
inline constexpr size_t kMaxBodies = 80;
inline constexpr size_t kMaxBodyParts = 64;  // of one body
inline constexpr size_t kMaxLevelParts = 320;
inline constexpr size_t kMaxDynamicParts = 64;
inline constexpr size_t kMaxMachines = 16;
// The largest dynamic rectangle, px each way, and circle: large dynamic
// bodies lying on one another and on the ground keep Box2D's contacts and
// its time of impact busy for far longer than a step.
inline constexpr double kMaxDynamicSide = 200;
inline constexpr double kMaxDynamicRadius = 100;

// Reads and checks a level file; throws DataError naming the file, the
// object and the field of the first fault (outline names are checked
// against the outline library).
LevelData parseLevel(const nlohmann::json& doc, const std::string& where,
                     const OutlineLibrary& outlines = OutlineLibrary::get());
// A level of the game: its file must say its number and hold a figure.
LevelData loadLevel(int level);
// Throws DataError naming the path when the level has no target figure.
void requireFigure(const LevelData& d, const std::string& path);
std::string levelFilePath(int level);

}  // namespace levels
