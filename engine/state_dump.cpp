/*
 * Turns the running game into a JSON snapshot: clock, scene, the level's own values, then the
 * display tree, walked recursively from the stage. Ordered JSON keeps the keys in the order they
 * are written here.
 */
#include "engine/runtime.h"

namespace engine {

namespace {
const char* bodyTypeName(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return "dynamic";
    case BodyType::Kinematic: return "kinematic";
    case BodyType::Static: break;
  }
  return "static";
}
}  // namespace

nlohmann::ordered_json dumpDisplay(const DisplayObject& o) {
  nlohmann::ordered_json n;
  n["type"] = o.typeName();
  n["name"] = o.name;
  if (!o.id.empty()) n["id"] = o.id;
  if (const auto* img = dynamic_cast<const Image*>(&o)) n["image"] = img->file();
  if (const auto* sp = dynamic_cast<const Sprite*>(&o)) {
    n["image"] = sp->sheet();
    n["frame"] = sp->frame();
  }
  n["x"] = o.x();
  n["y"] = o.y();
  n["width"] = o.width();
  n["height"] = o.height();
  n["rotation"] = o.rotation();
  n["alpha"] = o.alpha();
  n["visible"] = o.visible();
  // Left out when both are 1, so a reader must take missing scales as 1.
  if (o.xScale() != 1 || o.yScale() != 1) {
    n["xScale"] = o.xScale();
    n["yScale"] = o.yScale();
  }
  if (const Body* b = o.body()) {
    double vx, vy;
    b->linearVelocityPx(vx, vy);
    n["body"] = {{"type", bodyTypeName(b->type())},
                 {"sensor", b->isSensor()},
                 {"vx", vx},
                 {"vy", vy},
                 {"av", b->angularVelocityDegrees()}};
  }
  // An empty group still gets an empty array; an object that is no group has no such key. Children
  // keep the group's order.
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    auto kids = nlohmann::ordered_json::array();
    for (const auto& c : g->children()) kids.push_back(dumpDisplay(*c));
    n["children"] = kids;
  }
  return n;
}

nlohmann::ordered_json dumpState(Engine& engine, const GameHooks& hooks) {
  nlohmann::ordered_json s;
  s["t"] = engine.now();
  s["scene"] = engine.scenes().current();
  // Level values join the top level: a key "t" or "scene" replaces the one above, while "display"
  // is overwritten below.
  if (hooks.levelState) {
    auto level = hooks.levelState(engine);
    if (level.is_object())
      for (auto it = level.begin(); it != level.end(); ++it) s[it.key()] = it.value();
  }
  s["display"] = dumpDisplay(*engine.stage());
  return s;
}

}  // namespace engine
