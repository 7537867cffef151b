// Purpose-built worlds for the rules tests: a level scene made from data
// written in the test (its objects and its catalogue row), entered at
// virtual time 0 like a level started from the command line, and helpers to
// read the state dump and the event log frame by frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display_query.h"
#include "game_fixture.h"
#include "levels/level_scene.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/level_data.h"

namespace world {

using nlohmann::json;
using nlohmann::ordered_json;

// Every level is drawn on its own background; worlds borrow level 1's for
// levels whose art is not generated yet, and for the numbers just outside
// the catalogue (0 and one past its last level) that levels played from a
// file may carry. The folder links to the generated
// assets and goes when the test program ends.
inline const std::string& assetsWithEveryBackground() {
  namespace fs = std::filesystem;
  struct Folder {
    fs::path path;
    Folder() : path(fs::temp_directory_path() / ("gorvanta-world-assets-" + std::to_string(::getpid()))) {
      const fs::path src = GORVANTA_ASSET_DIR;
      fs::remove_all(path);
      fs::create_directories(path);
      for (const auto& e : fs::directory_iterator(src)) fs::create_symlink(e.path(), path / e.path().filename());
      for (int n = 0; n <= levels::levelCount() + 1; ++n) {
        const std::string name = "level" + std::to_string(n) + ".png";
        if (!fs::exists(path / name)) fs::create_symlink(src / "level1.png", path / name);
      }
    }
    ~Folder() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static const Folder folder;
  static const std::string dir = folder.path.string();
  return dir;
}

using display_query::findNode;
using display_query::named;
using display_query::speedOf;
using display_query::withImage;

// Objects of a level file, written compactly.
inline json figure(double x, double y) {
  return {{"type", "image"}, {"file", "target.png"}, {"size", {35, 43}}, {"at", {x, y}}, {"group", "targets"}};
}
inline json rect(const std::string& tag, double left, double top, double w, double h, json body = nullptr) {
  json o = {{"type", "rect"}, {"topLeft", {left, top}}, {"size", {w, h}}};
  if (!tag.empty()) o["name"] = tag;
  o["body"] = body.is_null() ? json{{"type", "static"}, {"shape", "rect"}} : body;
  return o;
}
inline json staticBody(double friction) { return {{"type", "static"}, {"shape", "rect"}, {"friction", friction}}; }
inline json dynamicBody(double density, double friction = 0.3) {
  return {{"type", "dynamic"}, {"shape", "rect"}, {"density", density}, {"friction", friction}};
}

struct World {
  json objects = json::array();
  levels::CatalogueRow row = [] {
    levels::CatalogueRow r;
    r.level = 1;
    r.shots = 3;
    r.spawn = {240, 200};
    r.arrow = {37.5, 187.5};
    r.score = {450, 305};
    r.shotsCounter = {395, 303};
    return r;
  }();
  double blastRadius = 0, boxForceApply = 0;
  json machinery = json::array();

  World& add(json o) {
    objects.push_back(std::move(o));
    return *this;
  }
  World& machine(json m) {
    machinery.push_back(std::move(m));
    return *this;
  }
  World& shots(int n) {
    row.shots = n;
    return *this;
  }
  World& spawn(double x, double y) {
    row.spawn = {x, y};
    return *this;
  }
  World& level(int n) {
    row.level = n;
    return *this;
  }
  World& reverse() {
    row.reverse = 1;
    row.arrow = {440, 187.5};
    return *this;
  }
  json document() const {
    json doc = {{"level", row.level}, {"objects", objects}};
    if (blastRadius > 0) doc["blastRadius"] = blastRadius;
    if (boxForceApply > 0) doc["boxForceApply"] = boxForceApply;
    if (!machinery.empty()) doc["machinery"] = machinery;
    // Members of a group are drawn where its group entry stands: on top.
    std::vector<std::string> groups;
    for (const auto& o : objects) {
      const std::string g = o.value("group", "");
      if (!g.empty() && o["type"] != "group" && std::find(groups.begin(), groups.end(), g) == groups.end())
        groups.push_back(g);
    }
    for (const auto& g : groups) doc["objects"].push_back({{"type", "group"}, {"group", g}});
    return doc;
  }
};

// Virtual time of frame n; scripts use times on multiples of 50 ms, which
// are frame times too.
inline double frameMs(long n) { return static_cast<double>(n) * 1000.0 / 60.0; }

}  // namespace world

class WorldFixture : public GameFixture {
 protected:
  // Boots the game with the main menu and enters the world at 0 ms; its
  // stage takes aiming touches from 1000 ms on, like any level's. The world
  // stands in for the level its row names ("level1" for row level 1), so
  // playing it again enters it afresh.
  void enter(const world::World& w) {
    startGame("");
    add(w);
    eng().scenes().gotoScene("level" + std::to_string(w.row.level));
    runUntil(0);
  }
  // Makes the world the scene of the level its row names.
  void add(const world::World& w) {
    auto row = w.row;
    auto data = levels::parseLevel(w.document(), "world");
    eng().scenes().add("level" + std::to_string(row.level),
                       [&eng = eng(), row, data] { return levels::makeLevelScene(eng, row, data); });
  }

  // Like GameFixture::start, with a background for every level.
  void startGame(const std::string& scene) {
    engine::RuntimeOptions o;
    o.headless = true;
    o.scene = scene;
    o.dataDir = (dir_ / "data").string();
    o.assets = world::assetsWithEveryBackground();
    o.events = eventsPath();
    session_ = std::make_unique<engine::HeadlessSession>(o, app::gameHooks());
  }

  // Plays until the first outcome overlay shows (at most until limit);
  // returns its event.
  nlohmann::json untilOutcome(double limit) {
    while (eng().now() <= limit) {
      runUntil(eng().now() + 200);
      auto o = events("outcome");
      if (!o.empty()) return o[0];
    }
    ADD_FAILURE() << "no outcome by " << limit;
    return nlohmann::json::object();
  }

  // Runs frame by frame up to ms, handing each frame's dump to fn.
  void eachFrameUntil(double ms, const std::function<void(const world::ordered_json&)>& fn) {
    while (eng().now() <= ms + 1e-6) {
      session().frame();
      fn(dump());
    }
  }

  // Plays frame by frame until a blast has started (an explosion is on
  // stage) or ms has passed, handing each earlier frame's dump to fn.
  // Returns the time of the frame the blast started in, or 0.
  double eachFrameUntilBlast(double ms, const std::function<void(const world::ordered_json&)>& fn) {
    while (eng().now() <= ms + 1e-6) {
      const double frame = eng().now();
      session().frame();
      auto d = dump();
      if (world::named(d, "explosion")) return frame;
      fn(d);
    }
    return 0;
  }

  // The values of one event field, in order.
  std::vector<double> values(const std::string& event, const std::string& field) {
    std::vector<double> out;
    for (const auto& e : events(event)) out.push_back(e[field].get<double>());
    return out;
  }
};
