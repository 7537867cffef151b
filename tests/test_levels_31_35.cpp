// Levels 31 to 35 as a player meets them: the dynamite that slides the wood
// away and drops the wall, the pipes that pass a potato on within the same
// shot, and the detonator tap and the swinging lever of level 35.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "display_query.h"
#include "level_fixture.h"

namespace {

using display_query::withId;
using display_query::withImage;
using nlohmann::ordered_json;

class Levels31To35 : public LevelFixture {
 protected:
  int count(const ordered_json& d, const std::string& tag) {
    std::vector<const ordered_json*> found;
    display_query::collect(
        d["display"], [&](const ordered_json& n) { return n["name"] == tag; }, found);
    return static_cast<int>(found.size());
  }
};

TEST_F(Levels31To35, Level31LowerStickSlidesTheWoodAwayAndTakesTheExceptionFigureWithIt) {
  start("level31");
  // Flat and fast: it strikes the figure on the wood and bursts beside the lower stick.
  play("1100 shot 0 2.6\n");
  runUntil(2700);
  {
    auto d = dump();
    EXPECT_EQ(count(d, "exception"), 1);
    EXPECT_NEAR((*withId(d, "slidingWood"))["x"].get<double>(), 410, 0.01);
  }
  runUntil(3500);
  auto d = dump();
  EXPECT_EQ(count(d, "exception"), 0) << "the lower stick's blast removes it, wherever it stands";
  EXPECT_NEAR((*withId(d, "slidingWood"))["x"].get<double>(), 439, 0.01);
  EXPECT_NEAR((*withId(d, "slidingWood"))["y"].get<double>(), 184, 0.01) << "it slides, it does not fall";
  bool scoredRemoval = false;
  for (const auto& e : events("score")) scoredRemoval = scoredRemoval || e["value"].get<int>() >= 10000;
  EXPECT_TRUE(scoredRemoval);
}

TEST_F(Levels31To35, Level31UpperStickRemovesTheTriggerAndTheWallDrops) {
  start("level31");
  play("1100 shot -45 3\n");
  runUntil(1700);
  double wallY = (*withId(dump(), "wall1"))["y"].get<double>();
  EXPECT_NEAR(wallY, 38, 0.5);
  runUntil(4000);
  auto d = dump();
  EXPECT_EQ(count(d, "wall_1"), 0) << "the trigger goes";
  const auto* wall = withId(d, "wall1");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ((*wall)["body"]["type"], "dynamic");
  EXPECT_GT((*wall)["y"].get<double>(), wallY + 5) << "and the wall it held drops";
}

// Every piece of level 32's terrain damps the potato as ground does, the
// main ground under the figures as much as the trees and the house.
TEST_F(Levels31To35, Level32EveryTerrainPieceIsGround) {
  start("level32");
  runUntil(1200);
  const auto d = dump();
  std::vector<const ordered_json*> terrain;
  display_query::collect(
      d["display"],
      [](const ordered_json& n) {
        return n.contains("body") && n["body"]["type"] == "static" && n.value("name", "") != "leftWall" &&
               n.value("name", "") != "rightWall";
      },
      terrain);
  ASSERT_GE(terrain.size(), 10u);
  for (const auto* piece : terrain)
    EXPECT_EQ((*piece)["name"], "ground") << "the piece at " << (*piece)["x"] << ", " << (*piece)["y"];
}

// The pipes pass the potato on: it vanishes at the mouth and 10 ms later a
// new one leaves the pipe's exit flying right, in the same shot.
TEST_F(Levels31To35, Level33PipeFiresThePotatoOnWithoutAShotOrAGunshot) {
  start("level33");
  play("1100 shot -55 1.6\n");
  runUntil(2000);
  auto fires = events("fire");
  ASSERT_EQ(fires.size(), 2u) << "the gun's potato and the pipe's";
  EXPECT_EQ(fires[1]["x"], 250);
  EXPECT_EQ(fires[1]["y"], 80);
  EXPECT_EQ(events("shots").size(), 1u) << "one shot counted";
  int gunshots = 0;
  for (const auto& e : events("sound")) gunshots += e["file"] == "gunshot.wav";
  EXPECT_EQ(gunshots, 1);
  auto d = dump();
  EXPECT_EQ(d["shotsLeft"], 4);
  EXPECT_TRUE(d["holdFiring"].get<bool>()) << "the new potato holds the gun as any does";
  const auto* p = potato(d);
  ASSERT_NE(p, nullptr);
  EXPECT_GT((*p)["x"].get<double>(), 250);
}

TEST_F(Levels31To35, Level33PotatoIsLostWhenAnOverlayHoldsTheGunBeforeThePipeFires) {
  start("level33");
  play("1100 shot -55 1.6\n");
  runUntil(1700);
  const double refireAt = 1766.6666666666667;  // the frame the pipe fires in, as the run above shows
  runUntil(refireAt - 10);
  {
    auto d = dump();
    ASSERT_EQ(potato(d), nullptr) << "the mouth has taken the potato in";
    ASSERT_TRUE(events("blast").empty()) << "without a blast";
  }
  // A finger on the pause area as that frame starts opens the overlay before the pipe's timer.
  play(std::to_string(refireAt - 5) + " down 5 30 305\n");
  runUntil(3000);
  EXPECT_EQ(events("fire").size(), 1u) << "the pipe refused to fire";
  auto d = dump();
  EXPECT_EQ(potato(d), nullptr);
  EXPECT_EQ(d["shotsLeft"], 4) << "the shot stays counted";
}

// Each shot strikes one shelf: that bar goes and only its own box falls.
TEST_F(Levels31To35, Level34StruckBarDropsOnlyItsOwnBox) {
  struct Case {
    const char* shot;
    double struckX;
  };
  for (const Case& c : {Case{"1100 shot -164 2.6\n", 250}, Case{"1100 shot -158 2.2\n", 353}}) {
    SCOPED_TRACE(c.shot);
    TearDown();
    SetUp();
    start("level34");
    runUntil(1100);
    const auto shelves = [&](const ordered_json& d, const char* image) {
      std::vector<const ordered_json*> found;
      display_query::collect(
          d["display"], [&](const ordered_json& n) { return n.value("image", "") == image; }, found);
      return found;
    };
    {
      auto d = dump();
      EXPECT_EQ(shelves(d, "level34-woodenBar.png").size(), 3u);
      for (const auto* box : shelves(d, "level34-box.png")) EXPECT_NEAR((*box)["y"].get<double>(), 62, 1.5);
    }
    play(c.shot);
    runUntil(3500);
    auto d = dump();
    auto bars = shelves(d, "level34-woodenBar.png");
    ASSERT_EQ(bars.size(), 2u);
    for (const auto* bar : bars) EXPECT_GT(std::abs((*bar)["x"].get<double>() - c.struckX), 1);
    for (const auto* box : shelves(d, "level34-box.png")) {
      const bool own = std::abs((*box)["x"].get<double>() - c.struckX) < 5;
      if (own) {
        EXPECT_GT((*box)["y"].get<double>(), 150) << "its box fell";
      } else {
        EXPECT_NEAR((*box)["y"].get<double>(), 62, 1.5) << "the others stay on their bars";
      }
    }
  }
}

// The figure on the top-left roof sits behind its parapet, out of reach
// of the gun; a potato gets there only along the top pipe. The three below
// are reached by the boxes dropping off their shelves. Without either
// machine the stored solution leaves figures standing.
TEST_F(Levels31To35, Level34StoredSolutionNeedsTheTopPipeAndTheShelves) {
  using Drop = std::function<bool(const nlohmann::json&)>;
  const std::vector<std::pair<std::string, Drop>> cases = {
      {"the level as it stands", [](const nlohmann::json&) { return false; }},
      {"without the pipe's bars",
       [](const nlohmann::json& o) { return o["type"] == "rect" && o["body"].value("friction", 0.3) == 0; }},
      {"without the shelves and their boxes",
       [](const nlohmann::json& o) {
         const std::string file = o.value("file", "");
         return file == "level34-woodenBar.png" || file == "level34-box.png";
       }},
  };
  for (const auto& [name, drop] : cases) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    enterChanged(34, [&](nlohmann::json& level) {
      auto& objects = level["objects"];
      for (auto o = objects.begin(); o != objects.end();) o = drop(*o) ? objects.erase(o) : o + 1;
    });
    play(solutionShots(34));
    runUntil(eng().now() + 12000);
    const auto outcome = events("outcome");
    if (name == cases[0].first) {
      ASSERT_EQ(outcome.size(), 1u);
      EXPECT_EQ(outcome[0]["result"], "won");
    } else {
      EXPECT_TRUE(outcome.empty()) << "won without it";
      EXPECT_GT(dump()["targets"].get<int>(), 0);
    }
  }
}

TEST_F(Levels31To35, Level35DetonatorExplodesTheFlyingPotatoOncePerShot) {
  start("level35");
  play("1050 tap 20 20\n");  // nothing fired yet
  runUntil(1100);
  play("1100 shot -10 0.9\n");
  runUntil(1400);
  ASSERT_EQ(events("fire").size(), 1u);
  const double fired = events("fire")[0]["t"].get<double>();
  runUntil(fired + 150);
  auto flying = dump();
  const auto* p = potato(flying);
  ASSERT_NE(p, nullptr);
  const double px = (*p)["x"].get<double>(), py = (*p)["y"].get<double>();
  play(std::to_string(fired + 151) + " tap 20 20\n" + std::to_string(fired + 400) + " tap 20 20\n");
  runUntil(fired + 600);
  auto blasts = events("blast");
  ASSERT_EQ(blasts.size(), 1u) << "a second tap in the same shot does nothing";
  EXPECT_NEAR(blasts[0]["x"].get<double>(), px, 12);
  EXPECT_NEAR(blasts[0]["y"].get<double>(), py, 12);
  EXPECT_EQ(events("fire").size(), 1u) << "a tap on the detonator never fires the gun";
  EXPECT_EQ(dump()["shotsLeft"], 8);
}

// Under the pause overlay the level stands frozen, and a tap on the
// detonator corner belongs to the overlay: the potato hanging there stays
// whole, and once play goes on the corner sets it off again.
TEST_F(Levels31To35, Level35DetonatorTapUnderThePauseOverlayLeavesThePotatoAlone) {
  start("level35");
  play("1100 shot -10 0.9\n");
  runUntil(1400);
  ASSERT_EQ(events("fire").size(), 1u);
  const double fired = events("fire")[0]["t"].get<double>();
  play(std::to_string(fired + 100) + " tap 30 305\n" + std::to_string(fired + 300) + " tap 20 20\n");
  runUntil(fired + 600);
  {
    auto paused = dump();
    ASSERT_TRUE(paused["gamePaused"].get<bool>());
    EXPECT_TRUE(events("blast").empty()) << "the tap went through the overlay";
    EXPECT_NE(potato(paused), nullptr);
  }
  play(std::to_string(fired + 700) + " tap 190 225\n");
  runUntil(fired + 1100);
  ASSERT_FALSE(dump()["gamePaused"].get<bool>());
  ASSERT_NE(potato(dump()), nullptr);
  play(std::to_string(fired + 1150) + " tap 20 20\n");
  runUntil(fired + 1300);
  EXPECT_EQ(events("blast").size(), 1u);
}

TEST_F(Levels31To35, Level35LeverSwingsToEachSideAndRestsThere) {
  start("level35");
  runUntil(20);
  const double t0 = builtAt("level35");
  const auto rotation = [&](double at) {
    runUntil(t0 + at);
    return (*withId(dump(), "lever"))["rotation"].get<double>();
  };
  EXPECT_NEAR(rotation(320), 45, 0.5);
  EXPECT_NEAR(rotation(1490), 45, 0.5) << "rests 1200 ms";
  const double midway = rotation(1650);
  EXPECT_LT(midway, 40);
  EXPECT_GT(midway, -40);
  EXPECT_NEAR(rotation(1820), -45, 0.5);
  EXPECT_NEAR(rotation(3320), 45, 0.5);
  // Its bottom end stays on its pivot.
  auto lever = *withId(dump(), "lever");
  EXPECT_NEAR(lever["x"].get<double>(), 379, 0.5);
  EXPECT_NEAR(lever["y"].get<double>(), 196.5, 0.5);
}

}  // namespace
