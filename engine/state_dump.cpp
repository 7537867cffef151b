/*
 * Turns a running engine into ordered JSON: the clock, the current scene, the fields the game's
 * level hook supplies, then the display tree. dumpState and dumpDisplay both rely on dumpTree,
 * which recurses through groups. The object to leave out is passed down with each call, and null
 * leaves nothing out.
 */
#include <optional>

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

namespace {
// The tree without the debug view: a dump says the same with it on or off.
nlohmann::ordered_json dumpTree(const DisplayObject& o, const DisplayObject* leaveOut);
}  // namespace

nlohmann::ordered_json dumpDisplay(const DisplayObject& o) { return dumpTree(o, nullptr); }

namespace {
// The size of the group that holds the object left out, as if it did not;
// nothing for any other object.
std::optional<Bounds> boundsWithout(const DisplayObject& o, const DisplayObject* leaveOut) {
  const auto* g = dynamic_cast<const Group*>(&o);
  if (!g || !leaveOut || leaveOut->parent() != g) return std::nullopt;
  Bounds b;
  for (const auto& c : g->children()) {
    if (c.get() == leaveOut) continue;
    const Bounds cb = c->localBounds();
    // An empty child has no corners to add; if no child adds one, the result stays as the default
    // Bounds.
    if (cb.empty) continue;
    const Affine t = c->localTransform();
    // All four corners are transformed, since under rotation any of them may reach furthest: a 10
    // by 10 box turned 45 degrees spans about 14.1 each way.
    for (double cx : {cb.xMin, cb.xMax})
      for (double cy : {cb.yMin, cb.yMax}) {
        double px = 0, py = 0;
        t.apply(cx, cy, px, py);
        b.add(px, py);
      }
  }
  return b;
}

nlohmann::ordered_json dumpTree(const DisplayObject& o, const DisplayObject* leaveOut) {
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
  const std::optional<Bounds> size = boundsWithout(o, leaveOut);
  n["width"] = size ? size->width() : o.width();
  n["height"] = size ? size->height() : o.height();
  n["rotation"] = o.rotation();
  n["alpha"] = o.alpha();
  n["visible"] = o.visible();
  // Both scales are written as soon as one differs from 1, so missing keys mean 1 on both axes.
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
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    auto kids = nlohmann::ordered_json::array();
    for (const auto& c : g->children())
      if (c.get() != leaveOut) kids.push_back(dumpTree(*c, leaveOut));
    n["children"] = kids;
  }
  return n;
}
}  // namespace

nlohmann::ordered_json dumpState(Engine& engine, const GameHooks& hooks) {
  nlohmann::ordered_json s;
  s["t"] = engine.now();
  s["scene"] = engine.scenes().current();
  if (hooks.levelState) {
    auto level = hooks.levelState(engine);
    // The hook's keys land beside the engine's own: a "t" or "scene" from the hook replaces the
    // value set above, while "display" is assigned afterwards and wins. A result that is not an
    // object adds nothing.
    if (level.is_object())
      for (auto it = level.begin(); it != level.end(); ++it) s[it.key()] = it.value();
  }
  s["display"] = dumpTree(*engine.stage(), engine.debugView().overlay());
  return s;
}

}  // namespace engine
