// The dearest levels the reader accepts, each count at its limit and every
// part on one spot, played by the game binary: each must play at least as
// fast as real time on one core (the game runs on one thread), measured as
// the wall time of the run against its virtual time.
#include <algorithm>
#include <cstdio>
#include <string>

#include "bad_input_fixture.h"
#include "levels/reader/level_data.h"

namespace {

using nlohmann::json;

// A build with the sanitizers runs every step many times slower: there the
// levels are played, and their time is reported, not held to real time.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif
constexpr double kPlayMs = 4000;       // the figures get their bodies at 1000 ms, then all falls and meets
constexpr size_t kLargestFamily = 57;  // the parts of level27lowBorderShape

// What one worst level is made of, besides one target figure.
struct Pile {
  const char* what;
  size_t dynamicBodies;   // on one spot
  json dynamicBody;       // each one's object, without place
  size_t staticFamilies;  // bodies of the largest outline family under the pile
  size_t shuttles, wheelPairs, pivots;
};

json at(json object, double x, double y) {
  object[object["type"] == "rect" ? "topLeft" : "at"] = {x, y};
  return object;
}

json worstLevel(const Pile& p) {
  json objects = json::array();
  objects.push_back({{"type", "image"},
                     {"file", "target.png"},
                     {"size", {35, 43}},
                     {"at", {240, 150}},
                     {"group", "targets"},
                     {"body", {{"type", "dynamic"}, {"family", "pagri"}}}});
  for (size_t i = 0; i < p.dynamicBodies; ++i) objects.push_back(at(p.dynamicBody, 240, 150));
  for (size_t i = 0; i < p.staticFamilies; ++i)
    objects.push_back({{"type", "anchor"}, {"at", {240, 250}}, {"body", {{"family", "level27lowBorderShape"}}}});
  json machinery = json::array();
  auto kinematic = [&](const std::string& id, double w) {
    objects.push_back({{"type", "rect"},
                       {"id", id},
                       {"topLeft", {240 - w / 2, 140}},
                       {"size", {w, 20}},
                       {"body", {{"type", "kinematic"}}}});
  };
  for (size_t i = 0; i < p.shuttles; ++i) {
    const std::string id = "jack" + std::to_string(i);
    kinematic(id, 300);
    machinery.push_back({{"kind", "shuttle"},
                         {"object", id},
                         {"property", "y"},
                         {"stops", {100, 200}},
                         {"moveMs", 1},
                         {"everyMs", 1},
                         {"clock", i % 2 ? "pausable" : "plain"}});
  }
  for (size_t i = 0; i < p.wheelPairs; ++i) {
    const std::string id = "wheel" + std::to_string(i);
    kinematic(id + "a", 200);
    kinematic(id + "b", 200);
    machinery.push_back(
        {{"kind", "wheelPair"}, {"upper", id + "a"}, {"lower", id + "b"}, {"speed", 1e6}, {"throws", "left"}});
  }
  for (size_t i = 0; i < p.pivots; ++i) {
    const std::string id = "lever" + std::to_string(i);
    objects.push_back(at(p.dynamicBody, 240, 150));
    objects.back()["id"] = id;
    machinery.push_back({{"kind", "pivot"},
                         {"object", id},
                         {"to", i ? "lever" + std::to_string(i - 1) : id + "x"},
                         {"at", {240, 150}}});
    if (!i) {
      objects.push_back(at(p.dynamicBody, 240, 150));
      objects.back()["id"] = id + "x";
    }
  }
  return {{"level", 3}, {"theme", "meadow"}, {"objects", objects}, {"machinery", machinery}};
}

class WorstLevel : public BadInputFixture {};

TEST_F(WorstLevel, EveryLevelTheReaderAcceptsPlaysAtLeastAtRealTime) {
  using levels::kMaxBodies;
  using levels::kMaxDynamicParts;
  using levels::kMaxMachines;
  // Static parts fill what the dynamic ones leave of the level's parts.
  const size_t statics = (levels::kMaxLevelParts - kMaxDynamicParts) / kLargestFamily;
  // As many dynamic bodies as the counts allow, besides the figure's four
  // parts and the statics.
  auto pile = [&](size_t partsEach, size_t otherBodies) {
    return std::min(kMaxBodies - 1 - otherBodies, (kMaxDynamicParts - 4) / partsEach);
  };
  // Each shuttle moves one body, each wheel pair two, and the pivots join
  // a chain of one more dynamic body than they are.
  const size_t shuttles = kMaxMachines / 2, wheelPairs = kMaxMachines / 4, pivots = kMaxMachines / 4;
  const size_t machineBodies = shuttles + 2 * wheelPairs;
  const json circle = {{"type", "circle"}, {"radius", levels::kMaxDynamicRadius}, {"body", {{"type", "dynamic"}}}};
  const json box = {
      {"type", "rect"}, {"size", {levels::kMaxDynamicSide, levels::kMaxDynamicSide}}, {"body", {{"type", "dynamic"}}}};
  const json figure = {{"type", "anchor"}, {"body", {{"type", "dynamic"}, {"family", "pagri"}}}};
  const Pile piles[] = {
      {"the largest dynamic circles", pile(1, statics), circle, statics, 0, 0, 0},
      {"the largest dynamic boxes", pile(1, statics), box, statics, 0, 0, 0},
      {"dynamic figures of four parts", pile(4, statics), figure, statics, 0, 0, 0},
      {"every machine, on a pile of boxes", pile(1, machineBodies + statics) - pivots - 1, box, statics, shuttles,
       wheelPairs, pivots},
  };
  const std::string assets = assetsWithOwnData();
  for (const Pile& p : piles) {
    SCOPED_TRACE(p.what);
    writeGameData("levels/level3.json", worstLevel(p).dump());
    auto run = runGame({"--assets", assets, "--scene", "level3", "--until", std::to_string(kPlayMs), "--events",
                        path("events.jsonl")});
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    const auto log = events("events.jsonl");
    ASSERT_FALSE(log.empty());
    const double wallMs = log.back()["wallMs"], virtualMs = log.back()["virtualMs"];
    ASSERT_GE(virtualMs, kPlayMs);
    const double ratio = wallMs / virtualMs;
    std::printf("worst level: %s: %.0f ms of wall time for %.0f ms of play, %.2f of real time\n", p.what, wallMs,
                virtualMs, ratio);
    if (kTimed) {
      EXPECT_LT(ratio, 1.0);
    }
  }
}

}  // namespace
