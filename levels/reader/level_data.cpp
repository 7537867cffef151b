/*
 * Turns a level's JSON document into a LevelData and refuses values outside fixed limits.
 * loadLevel reads the numbered file, hands it to parseLevel and then checks the number and the
 * figures; parseLevel reads the level's own fields, then the objects, then the machinery. An
 * object's body is expanded from its preset before parseBody sees it, and needs the object's type
 * and size first. Machine entries are only checked for a kind here and kept as JSON. The first
 * fault ends the load with a DataError.
 */
#include "levels/reader/level_data.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "levels/reader/data_files.h"
#include "levels/reader/json_fields.h"
#include "levels/reader/outline_library.h"

namespace levels {

namespace {
constexpr std::array kArts = {"earth", "rock", "wood", "plank", "metal", "spring", "bush", "tree", "none"};
constexpr std::array kThemes = {"meadow", "dusk", "desert", "snow", "night", "autumn", "cave", "factory"};

// What the physics world is given stays where Box2D computes safely (its
// floats, its polygon and mass checks) and where a level still plays in
// real time: every number has its range, and so has the count of bodies.
constexpr Range kPlace{-5000, 5000};   // px, any point of an object
constexpr Range kSize{0, 5000};        // px, width and height
constexpr double kMinBodySide = 0.05;  // px: a thinner box has no area Box2D can weigh
constexpr Range kRadius{1, 1000};      // px
constexpr Range kRotation{-3600, 3600};
constexpr Range kTurnSpeed{-3600, 3600};  // degrees per second
constexpr Range kFriction{0, 1000};
constexpr Range kBounce{0, 1};
constexpr Range kDensity{0.0001, 1000};
constexpr Range kBlastRadius{0, 1000};
constexpr Range kBoxForce{0, 100000};

template <size_t N>
bool among(const std::array<const char*, N>& names, const std::string& s) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return s == n; });
}

// A picture's name leads into the assets folder: never from the root of
// the file system, nor up out of the folder.
bool insideAssets(const std::string& file) {
  // Works on the text of the name alone, without looking at the disk. "a/../b.png" is refused
  // although it stays in the folder, while "a..b.png" passes, as its dots are not a whole part of
  // the path.
  const std::filesystem::path p(file);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

BodySpec::Type bodyType(const Fields& f) {
  std::string t = f.text("type", "static");
  if (t == "static") return BodySpec::Type::Static;
  if (t == "dynamic") return BodySpec::Type::Dynamic;
  if (t == "kinematic") return BodySpec::Type::Kinematic;
  f.fail("type", "must be static, dynamic or kinematic");
}

// Reads a body already expanded from its preset. The object's type, width, height and radius must
// be set by then: they decide the default shape and are what the size limits are tested on.
BodySpec parseBody(const nlohmann::json& j, const ObjectSpec& o, const std::string& where, const OutlineLibrary& lib) {
  Fields f(j, where + ": body");
  if (!j.is_object()) throw DataError(where + ": field \"body\": must be an object");
  BodySpec b;
  b.type = bodyType(f);
  b.friction = f.number("friction", 0.3, kFriction);
  b.bounce = f.number("bounce", 0, kBounce);
  b.density = f.number("density", 1, kDensity);
  b.sensor = f.flag("sensor", false);
  b.angularVelocity = f.number("angularVelocity", 0, kTurnSpeed);
  // An explicit 0 is accepted for any type, so an object can make a turning preset static by also
  // setting its speed to 0.
  if (b.angularVelocity != 0 && b.type != BodySpec::Type::Kinematic)
    f.fail("angularVelocity", "only a kinematic body turns at a set speed");
  // The list is read from j directly, so Fields must be told of it. A family wins when both are
  // given.
  f.allow({"outlines"});
  if (f.has("family")) {
    std::string stem = f.text("family");
    if (!lib.hasFamily(stem)) f.fail("family", "no outline family named \"" + stem + "\"");
    b.outlines = lib.family(stem);
  } else if (f.has("outlines")) {
    if (!j.at("outlines").is_array() || j.at("outlines").empty()) f.fail("outlines", "must list outline names");
    for (const auto& n : j.at("outlines")) {
      if (!n.is_string() || !lib.has(n.get<std::string>())) f.fail("outlines", "no outline named " + n.dump());
      b.outlines.push_back(n.get<std::string>());
    }
  }
  if (b.outlines.size() > kMaxBodyParts)
    f.fail(f.has("family") ? "family" : "outlines",
           "a body has at most " + std::to_string(kMaxBodyParts) + " parts, not " + std::to_string(b.outlines.size()));
  // Named outlines make "outlines" the default. Without them a circle object gets a circle and any
  // other a rectangle.
  std::string shape = f.text("shape", b.outlines.empty() ? "" : "outlines");
  if (shape.empty()) shape = o.type == ObjectSpec::Type::Circle ? "circle" : "rect";
  if (shape == "outlines") {
    if (b.outlines.empty()) f.fail("shape", "outlines need \"family\" or \"outlines\"");
    b.shape = BodySpec::Shape::Outlines;
  } else if (shape == "circle") {
    b.shape = BodySpec::Shape::Circle;
    if (!f.has("radius") && o.radius <= 0) f.fail("radius", "a circle body needs a radius");
    // The body's own radius goes before the object's. Only the former is range-checked here, as a
    // circle object's radius was checked when it was read.
    b.radius = f.has("radius") ? f.number("radius", kRadius) : o.radius;
    if (b.type == BodySpec::Type::Dynamic && b.radius > kMaxDynamicRadius)
      f.fail("radius", "a dynamic circle has a radius of at most " + std::to_string(int(kMaxDynamicRadius)) + " px");
  } else if (shape == "rect") {
    b.shape = BodySpec::Shape::Rect;
    if (o.width < kMinBodySide || o.height < kMinBodySide)
      f.fail("shape", "a rectangle body needs an object at least 0.05 px wide and high");
    if (b.type == BodySpec::Type::Dynamic && (o.width > kMaxDynamicSide || o.height > kMaxDynamicSide))
      f.fail("shape", "a dynamic rectangle is at most " + std::to_string(int(kMaxDynamicSide)) + " px each way");
  } else {
    f.fail("shape", "must be rect, circle or outlines");
  }
  if (o.type == ObjectSpec::Type::Anchor && b.shape != BodySpec::Shape::Outlines)
    f.fail("shape", "an anchor carries outlines only");
  f.refuseUnknown();
  return b;
}

// An object's body as written, or its preset with the object's own fields
// over it: "body": "ground", or "body": {"preset": "ground", "friction": 100}.
nlohmann::json expandBody(const nlohmann::json& body, const nlohmann::json& presets, const Fields& f) {
  std::string name;
  if (body.is_string()) name = body.get<std::string>();
  if (body.is_object() && body.contains("preset")) {
    if (!body.at("preset").is_string()) f.fail("body", "its \"preset\" must be a text");
    name = body.at("preset").get<std::string>();
  }
  if (name.empty()) return body;
  if (!presets.contains(name)) f.fail("body", "no body preset named \"" + name + "\"");
  // A copy, so the preset stays as it was for the next object. Fields are replaced whole: a preset
  // with friction 0.3 and bounce 0.5, under "friction": 100, gives friction 100 and bounce 0.5.
  // The key "preset" is left out because parseBody would refuse it as unknown.
  nlohmann::json merged = presets.at(name);
  if (body.is_object())
    for (auto it = body.begin(); it != body.end(); ++it)
      if (it.key() != "preset") merged[it.key()] = it.value();
  return merged;
}

// Reads the fields common to all types, then those of the one type, then the body. A branch reads
// only what its type uses, so a field of another type, such as "radius" on a rectangle, is refused
// as unknown.
ObjectSpec parseObject(const nlohmann::json& j, const std::string& where, const OutlineLibrary& lib,
                       const nlohmann::json& presets) {
  if (!j.is_object()) throw DataError(where + ": must be an object");
  Fields f(j, where);
  ObjectSpec o;
  std::string type = f.text("type");
  o.name = f.text("name");
  o.group = f.text("group");
  o.id = f.text("id");
  o.art = f.text("art");
  o.rotation = f.number("rotation", 0, kRotation);
  if (!o.group.empty() && !isGroupName(o.group))
    f.fail("group", "must be a name of letters, digits and _ (\"targets\", \"boxes\", ...)");
  std::string ref = f.text("refPoint", "center");
  if (ref == "bottomCenter") {
    o.ref = ObjectSpec::Ref::BottomCenter;
  } else if (ref != "center") {
    f.fail("refPoint", "must be center or bottomCenter");
  }
  if (!o.art.empty() && !among(kArts, o.art)) f.fail("art", "no art style \"" + o.art + "\"");
  auto size = [&] {
    Point s = f.point("size", kSize);
    o.width = s.x;
    o.height = s.y;
  };
  if (type == "image") {
    o.type = ObjectSpec::Type::Image;
    o.file = f.text("file");
    if (o.file.empty()) f.fail("file", "an image needs a file");
    if (!insideAssets(o.file)) f.fail("file", "names a picture of the assets folder, not \"" + o.file + "\"");
    // Kept as JSON with only its kind checked. The key is allowed further down for images alone,
    // so other types refuse it.
    if (j.contains("paint")) {
      o.paint = j.at("paint");
      if (!o.paint.is_object() || !o.paint.contains("kind") || !o.paint.at("kind").is_string())
        f.fail("paint", "must be an object naming its \"kind\"");
    }
    size();
    Point at = f.point("at", kPlace);
    o.x = at.x;
    o.y = at.y;
  } else if (type == "rect") {
    o.type = ObjectSpec::Type::Rect;
    size();
    Point tl = f.point("topLeft", kPlace);
    // With topLeft 100, 200 and size 40 by 20 the centre becomes 120, 210. For bottomCenter y then
    // moves on to 220, the lower edge.
    o.x = tl.x + o.width / 2;
    o.y = tl.y + o.height / 2;
  } else if (type == "circle") {
    o.type = ObjectSpec::Type::Circle;
    o.radius = f.number("radius", kRadius);
    Point at = f.point("at", kPlace);
    o.x = at.x;
    o.y = at.y;
  } else if (type == "anchor") {
    o.type = ObjectSpec::Type::Anchor;
    Point at = f.point("at", kPlace);
    o.x = at.x;
    o.y = at.y;
    if (!j.contains("body")) f.fail("body", "an anchor carries a body");
  } else if (type == "group") {
    o.type = ObjectSpec::Type::Group;
    if (o.group.empty()) f.fail("group", "a group entry names its group");
    // Group entries stop here, before "body" is allowed, so one that carries a body or a place is
    // refused.
    f.refuseUnknown();
    return o;
  } else {
    f.fail("type", "must be image, rect, circle, anchor or group");
  }
  // A rectangle turned about its lower end still gives its top-left corner.
  if (o.type == ObjectSpec::Type::Rect && o.ref == ObjectSpec::Ref::BottomCenter) o.y += o.height / 2;
  // The body is read from j directly. Refusing unknown fields before it is parsed reports a
  // misspelt object field ahead of faults in the body.
  f.allow({"body"});
  if (o.type == ObjectSpec::Type::Image) f.allow({"paint"});
  f.refuseUnknown();
  if (j.contains("body")) o.body = parseBody(expandBody(j.at("body"), presets, f), o, where, lib);
  return o;
}
}  // namespace

// The cast to unsigned char is needed because isalnum is undefined for negative values other than
// EOF, which bytes beyond ASCII may be in a plain char.
bool isGroupName(const std::string& g) {
  return !g.empty() && g.size() <= kMaxGroupNameLength && std::all_of(g.begin(), g.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// Gives the first object with the id, or null. The pointer leads into the objects list and may go
// stale when that list changes. An empty id would match the first object that has none, so callers
// should rule it out.
const ObjectSpec* LevelData::object(const std::string& id) const {
  auto it = std::find_if(objects.begin(), objects.end(), [&](const ObjectSpec& o) { return o.id == id; });
  return it == objects.end() ? nullptr : &*it;
}

namespace {
size_t partsOf(const BodySpec& b) { return b.shape == BodySpec::Shape::Outlines ? b.outlines.size() : 1; }

// What the physics world costs a step grows with the bodies and, most,
// with the dynamic parts that may all lie on one another: the worst level
// within these counts still plays faster than real time on one core.
void checkPhysicsLoad(const LevelData& d, const Fields& f) {
  size_t bodies = 0, parts = 0, dynamicParts = 0;
  for (const ObjectSpec& o : d.objects) {
    if (!o.body) continue;
    ++bodies;
    parts += partsOf(*o.body);
    // Dynamic parts count in both totals: a dynamic body of 3 outlines and a static rectangle give
    // 2 bodies, 4 parts and 3 dynamic parts.
    if (o.body->type == BodySpec::Type::Dynamic) dynamicParts += partsOf(*o.body);
  }
  auto most = [&](size_t count, size_t limit, const std::string& what) {
    if (count > limit)
      f.fail("objects", "a level has at most " + std::to_string(limit) + " " + what + ", not " + std::to_string(count));
  };
  most(bodies, kMaxBodies, "bodies");
  most(parts, kMaxLevelParts, "body parts");
  most(dynamicParts, kMaxDynamicParts, "parts of dynamic bodies");
}

// Keeps each machine's entry whole. Which other fields are valid depends on the kind, so there is
// no refuseUnknown here.
void readMachinery(const nlohmann::json& list, const Fields& f, LevelData& d) {
  if (!list.is_array()) f.fail("machinery", "must be a list");
  if (list.size() > kMaxMachines)
    f.fail("machinery",
           "a level has at most " + std::to_string(kMaxMachines) + " machines, not " + std::to_string(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    std::string where = f.where() + ": machinery " + std::to_string(i + 1);
    if (!entry.is_object()) throw DataError(where + ": must be an object");
    Fields m(entry, where);
    // The place is stored plain first, so an empty kind is reported by position; then the kind is
    // added, as in: machinery 2 ("shuttle").
    MachinerySpec spec{m.text("kind"), entry, where};
    if (spec.kind.empty()) m.fail("kind", "names the machine");
    spec.where += " (\"" + spec.kind + "\")";
    d.machinery.push_back(std::move(spec));
  }
}
}  // namespace

LevelData parseLevel(const nlohmann::json& doc, const std::string& where, const OutlineLibrary& outlines) {
  // Must come first: doc.value below throws the JSON library's own error on anything but an
  // object.
  if (!doc.is_object()) throw DataError(where + ": must hold one object");
  Fields f(doc, where);
  LevelData d;
  d.level = f.whole("level", {1, kMaxLevelNumber});
  d.theme = f.text("theme", "meadow");
  if (!among(kThemes, d.theme)) f.fail("theme", "no theme \"" + d.theme + "\"");
  const nlohmann::json presets = doc.value("bodies", nlohmann::json::object());
  if (!presets.is_object()) f.fail("bodies", "must map preset names to bodies");
  for (auto it = presets.begin(); it != presets.end(); ++it)
    if (!it.value().is_object()) f.fail("bodies", "the preset \"" + it.key() + "\" must be a body");
  d.blastRadius = f.number("blastRadius", 0, kBlastRadius);
  d.boxForceApply = f.number("boxForceApply", 0, kBoxForce);
  d.firstShotHint = f.flag("firstShotHint", false);
  f.allow({"bodies", "objects", "machinery", "frame"});
  f.refuseUnknown();
  if (doc.contains("frame")) {
    const nlohmann::json& frame = doc.at("frame");
    if (!frame.is_object()) f.fail("frame", "must be an object with the fields of a catalogue row");
    // readFrame does not read "level", so a frame that gives one is refused; the number comes from
    // the level itself.
    d.frame = readFrame(Fields(frame, where + ": frame"));
    d.frame->level = d.level;
  }
  if (!doc.contains("objects") || !doc.at("objects").is_array()) f.fail("objects", "must be a list");
  const auto& objects = doc.at("objects");
  if (objects.size() > kMaxObjects)
    f.fail("objects",
           "a level has at most " + std::to_string(kMaxObjects) + " objects, not " + std::to_string(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    std::string label = where + ": object " + std::to_string(i + 1);
    if (objects[i].is_object() && objects[i].contains("name") && objects[i]["name"].is_string())
      label += " (\"" + objects[i]["name"].get<std::string>() + "\")";
    d.objects.push_back(parseObject(objects[i], label, outlines, presets));
  }
  // Every group with members is drawn where its one group entry stands, or
  // where its first member stands when the file gives no entry.
  std::vector<std::string> groups;
  // Names are collected before the next loop, because that loop inserts into d.objects and so
  // could not walk it by iterator.
  for (const ObjectSpec& o : d.objects)
    if (!o.group.empty() && std::find(groups.begin(), groups.end(), o.group) == groups.end()) groups.push_back(o.group);
  for (const std::string& g : groups) {
    // count(true) gives the group's placing entries, count(false) its members. One entry with
    // members is left as written.
    auto count = [&](bool entry) {
      return std::count_if(d.objects.begin(), d.objects.end(), [&](const ObjectSpec& o) {
        return o.group == g && (o.type == ObjectSpec::Type::Group) == entry;
      });
    };
    if (count(true) > 1) f.fail("objects", "group \"" + g + "\" is placed twice");
    if (count(true) == 1 && count(false) == 0) f.fail("objects", "group \"" + g + "\" has no members");
    if (count(true) == 0 && count(false) > 0) {
      // The new entry goes just before the first member and takes its turn in the order. The
      // insert shifts later objects, so no pointer into the list may be held across it.
      auto first = std::find_if(d.objects.begin(), d.objects.end(), [&](const ObjectSpec& o) { return o.group == g; });
      ObjectSpec entry;
      entry.type = ObjectSpec::Type::Group;
      entry.group = g;
      d.objects.insert(first, entry);
    }
  }
  checkPhysicsLoad(d, f);
  for (size_t i = 0; i < d.objects.size(); ++i) {
    const std::string& id = d.objects[i].id;
    // The lookup returns the first match: for the ids a, b, a the third object gets the address of
    // the first, which is not its own, and fails. Objects without an id are skipped, as several
    // may lack one.
    if (!id.empty() && d.object(id) != &d.objects[i]) f.fail("objects", "the id \"" + id + "\" is given twice");
  }
  if (doc.contains("machinery")) readMachinery(doc.at("machinery"), f, d);
  return d;
}

std::string levelFilePath(int level) { return dataPath("levels/level" + std::to_string(level) + ".json"); }

// Called by loadLevel and not by parseLevel, so a document parsed on its own may lack figures. The
// group entry of "targets" does not count, since it only places the members.
void requireFigure(const LevelData& d, const std::string& path) {
  // A level is won when its last figure goes: without one it never ends.
  if (std::none_of(d.objects.begin(), d.objects.end(),
                   [](const ObjectSpec& o) { return o.group == "targets" && o.type != ObjectSpec::Type::Group; }))
    throw DataError(path +
                    ": field \"objects\": a level needs at least one target figure (an object of the group "
                    "\"targets\")");
}

LevelData loadLevel(int level) {
  if (level < 1 || level > levelCount()) throw DataError("no level " + std::to_string(level) + " in the catalogue");
  const std::string path = levelFilePath(level);
  // Faults in the content name just the file, such as level3.json, while those of reading or
  // parsing it carry the whole path.
  LevelData d = parseLevel(readJsonFile(path), std::filesystem::path(path).filename().string());
  // Catches a file copied under another number with its "level" left unchanged.
  if (d.level != level) throw DataError(path + ": field \"level\": says " + std::to_string(d.level));
  requireFigure(d, path);
  return d;
}

}  // namespace levels
