// Levels 36 to 40 as a player meets them: what stands over the figures, a
// level with no ground damping anywhere, level 40's top box, and the end
// of the game after the last level (40 today).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display_query.h"
#include "level_fixture.h"

namespace {

using display_query::withId;
using display_query::withImage;
using nlohmann::ordered_json;

class Levels36To40 : public LevelFixture {
 protected:
  std::vector<const ordered_json*> all(const ordered_json& d, const display_query::NodeTest& test) {
    std::vector<const ordered_json*> found;
    display_query::collect(d["display"], test, found);
    return found;
  }
  // Position of a node in the drawing order of the whole tree.
  int drawIndex(const ordered_json& d, const ordered_json* node) {
    auto nodes = all(d, [](const ordered_json&) { return true; });
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i] == node) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(Levels36To40, Level36GrassStandsOverTheFiguresWithoutABody) {
  start("level36");
  runUntil(1200);
  auto d = dump();
  const auto* grass = withImage(d, "level36-grass.png");
  ASSERT_NE(grass, nullptr);
  EXPECT_FALSE(grass->contains("body"));
  auto figures =
      all(d, [](const ordered_json& n) { return n.value("image", "").rfind("target", 0) == 0 && n.contains("body"); });
  ASSERT_EQ(figures.size(), 3u);
  for (const auto* f : figures) EXPECT_LT(drawIndex(d, f), drawIndex(d, grass)) << "drawn before it, so under it";
}

// The two steel bars lean on the columns and stay there while nobody
// shoots: at 5 s each stands still where the level puts it.
TEST_F(Levels36To40, Level37SteelBarsStandUntilAShotMovesThem) {
  start("level37");
  runUntil(5000);
  auto d = dump();
  auto bars = all(d, [](const ordered_json& n) { return n.value("image", "") == "level37-steelShape.png"; });
  std::vector<nlohmann::json> placed;
  const nlohmann::json file = levelFile(37);
  for (const auto& o : file["objects"])
    if (o.value("file", "") == "level37-steelShape.png") placed.push_back(o);
  ASSERT_EQ(bars.size(), placed.size());
  ASSERT_EQ(bars.size(), 2u);
  for (size_t i = 0; i < bars.size(); ++i) {
    const auto& bar = *bars[i];
    SCOPED_TRACE("bar placed at " + placed[i]["at"].dump());
    EXPECT_NEAR(bar["x"].get<double>(), placed[i]["at"][0].get<double>(), 5);
    EXPECT_NEAR(bar["y"].get<double>(), placed[i]["at"][1].get<double>(), 5);
    EXPECT_NEAR(bar["rotation"].get<double>(), placed[i]["rotation"].get<double>(), 10);
    EXPECT_LT(display_query::speedOf(bar), 1);
  }
}

// Without any "ground" the potato keeps its speed along the terrain: it is
// slowed by friction alone and still bursts once it has come to rest.
TEST_F(Levels36To40, Level38HasNoGroundAndARollingPotatoStillComesToRest) {
  start("level38");
  runUntil(1200);
  auto d = dump();
  EXPECT_TRUE(all(d, [](const ordered_json& n) { return n["name"] == "ground"; }).empty());
  play("1300 shot -20 1.2\n");
  runUntil(12000);
  ASSERT_EQ(events("fire").size(), 1u);
  EXPECT_EQ(events("blast").size(), 1u) << "it burst where it stopped";
}

// Two shots from a fresh start: one sets off the dynamite row on the left,
// the other runs flat along the top into the block under the top box.
TEST_F(Levels36To40, Level40TopBoxFallsOnlyWhenItsBlockIsStruck) {
  struct Case {
    const char* shot;
    bool strikesBlock;
  };
  for (const Case& c : {Case{"1100 shot -81 1.7\n", false}, Case{"1100 shot -8 2.2\n", true}}) {
    SCOPED_TRACE(c.shot);
    TearDown();
    SetUp();
    start("level40");
    runUntil(1050);
    EXPECT_EQ((*withId(dump(), "topBox"))["body"]["type"], "static");
    play(c.shot);
    runUntil(6000);
    auto d = dump();
    const bool blockThere =
        !all(d, [](const ordered_json& n) { return n.value("image", "") == "level40-rightWoodenBlock.png"; }).empty();
    EXPECT_EQ(blockThere, !c.strikesBlock);
    const auto* box = withId(d, "topBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["body"]["type"], c.strikesBlock ? "dynamic" : "static");
    if (c.strikesBlock) {
      EXPECT_GT((*box)["y"].get<double>(), 60) << "it fell";
    } else {
      EXPECT_NEAR((*box)["y"].get<double>(), 40, 0.01);
    }
  }
}

// Clearing the last level shows the all-levels-done overlay, whose only way
// on is the main menu; the furthest level stored stays the last one.
TEST_F(Levels36To40, ClearingTheLastLevelEndsTheGame) {
  const int last = levels::levelCount();
  const std::string scene = "level" + std::to_string(last);
  writeDefaults("lastLevel=" + std::to_string(last) + "\n");
  start(scene);
  play(solutionShots(last));
  runUntil(eng().now() + 9000);
  auto outcome = events("outcome");
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_EQ(outcome[0]["result"], "allLevelsDone");
  EXPECT_EQ(outcome[0]["level"], last);
  const double t = eng().now();
  // The won overlay's "next" button stands here; on this overlay it is not there.
  play(std::to_string(t + 300) + " tap 195 225\n");
  runUntil(t + 2000);
  EXPECT_EQ(dump()["scene"], scene);
  play(std::to_string(t + 2100) + " tap 313 225\n");
  runUntil(t + 4000);
  EXPECT_EQ(dump()["scene"], "mainMenu");
  for (const auto& e : events("scene")) EXPECT_NE(e["name"], "loading");
  EXPECT_NE(readDefaults().find("lastLevel=" + std::to_string(last) + "\n"), std::string::npos) << readDefaults();
  EXPECT_EQ(readDefaults().find("lastLevel=" + std::to_string(last + 1)), std::string::npos);
}

}  // namespace
