// The shipped levels, played from the stage: each level file as it stands
// or edited for a test, the times its scenes were built, its stored
// solution, and the check that every figure stands where the file puts it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "display_query.h"
#include "game_fixture.h"
#include "levels/level_scene.h"
#include "levels/reader/catalogue.h"
#include "levels/reader/level_data.h"

// The target figures of a dump, in drawing order.
inline std::vector<const nlohmann::ordered_json*> figures(const nlohmann::ordered_json& dump) {
  std::vector<const nlohmann::ordered_json*> out;
  display_query::collect(
      dump["display"], [](const nlohmann::ordered_json& n) { return n.value("image", "").rfind("target", 0) == 0; },
      out);
  return out;
}

inline const nlohmann::ordered_json* potato(const nlohmann::ordered_json& dump) {
  return display_query::named(dump, "potato");
}

class LevelFixture : public GameFixture {
 protected:
  static nlohmann::json levelFile(int level) {
    std::ifstream in(levels::levelFilePath(level));
    return nlohmann::json::parse(in);
  }

  // A stored solution's lines without its closing quit.
  static std::string solutionShots(int level) {
    std::ifstream in(std::string(GORVANTA_SOURCE_DIR) + "/levels/solutions/level" + std::to_string(level) + ".txt");
    std::string out;
    for (std::string line; std::getline(in, line);)
      if (line.find(" quit") == std::string::npos) out += line + "\n";
    return out;
  }

  // The time of the last build of a scene; -1 if it was never built.
  double builtAt(const std::string& scene) {
    double t = -1;
    for (const auto& e : events("scene"))
      if (e["name"] == scene) t = e["t"].get<double>();
    return t;
  }

  // Enters the level built from its own file after change has edited it,
  // at virtual time 0, as if started from the command line.
  void enterChanged(int level, const std::function<void(nlohmann::json&)>& change) {
    start("");
    nlohmann::json doc = levelFile(level);
    change(doc);
    auto data = levels::parseLevel(doc, "level" + std::to_string(level) + ".json");
    const auto& row = levels::catalogueRow(level);
    const std::string scene = "level" + std::to_string(level);
    eng().scenes().add(scene, [&eng = eng(), row, data] { return levels::makeLevelScene(eng, row, data); });
    eng().scenes().gotoScene(scene);
    runUntil(0);
  }

  // Every figure has come to rest, upright, where the level file puts it.
  void expectFiguresStandWherePlaced(int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    TearDown();
    SetUp();
    start("level" + std::to_string(level));
    runUntil(3000);
    auto d = dump();
    std::vector<nlohmann::json> placed;
    const nlohmann::json file = levelFile(level);
    for (const auto& o : file["objects"])
      if (o.value("group", "") == "targets" && o["type"] == "image") placed.push_back(o);
    auto standing = figures(d);
    ASSERT_EQ(standing.size(), placed.size());
    EXPECT_EQ(d["targets"], placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      const auto& f = *standing[i];
      SCOPED_TRACE("figure at " + placed[i]["at"].dump());
      EXPECT_NEAR(f["x"].get<double>(), placed[i]["at"][0].get<double>(), 1.5);
      EXPECT_NEAR(f["y"].get<double>(), placed[i]["at"][1].get<double>(), 1.5);
      EXPECT_NEAR(f["rotation"].get<double>(), 0, 2);
      EXPECT_LT(display_query::speedOf(f), 1);
    }
  }
};
