// Levels 6 to 10 played from the stage: figures that stand where they were
// placed, level 8's pit, level 9's light figure on the post, and level 10's
// logs that only a slow potato breaks.
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>

#include "display_query.h"
#include "level_fixture.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

using display_query::withImage;

class Levels6To10 : public LevelFixture {
 protected:
  // Plays frame by frame up to ms, handing each frame's dump to fn.
  void eachFrameUntil(double ms, const std::function<void(const ordered_json&)>& fn) {
    while (eng().now() <= ms + 1e-6) {
      session().frame();
      fn(dump());
    }
  }

  std::vector<json> scoresWithoutBlast() {
    std::vector<json> out;
    auto blasts = events("blast");
    for (const auto& s : events("score")) {
      bool blasted = false;
      for (const auto& b : blasts) blasted = blasted || b["t"] == s["t"];
      if (!blasted) out.push_back(s);
    }
    return out;
  }
};

// Every figure has come to rest, upright, where the level file puts it.
TEST_F(Levels6To10, FiguresStandWhereTheyArePlaced) {
  for (int level = 6; level <= 10; ++level) expectFiguresStandWherePlaced(level);
}

// A low shot sweeps the legs of the figure on the high plank: it tumbles down
// the ramp into the pit, scores 10000 without any blast, and the level is won
// with the two others.
TEST_F(Levels6To10, Level8FigureSweptIntoThePitScoresAndCountsForTheWin) {
  start("level8");
  play("1100 shot -35 1.8\n9000 dump -\n");
  auto d = dump();
  EXPECT_TRUE(events("blast").empty());
  auto pit = scoresWithoutBlast();
  ASSERT_EQ(pit.size(), 1u);
  EXPECT_EQ(pit[0]["value"], 10000);
  EXPECT_EQ(d["targets"], 2);
  for (const auto* f : figures(d)) EXPECT_GT((*f)["y"].get<double>(), 160) << "the high plank's figure is gone";

  play("10100 shot -70 2.0\n19100 shot -70 2.2\n");
  runUntil(30000);
  auto outcome = events("outcome");
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_EQ(outcome[0]["result"], "won");
  EXPECT_EQ(outcome[0]["level"], 8);
}

// Short shots drop into the pit and are swallowed whole: no blast, firing
// free again at once; the last one ends the level straight away.
TEST_F(Levels6To10, Level8PotatoInThePitWithNoShotLeftEndsTheLevelAtOnce) {
  start("level8");
  const char* shots[] = {"1100", "2600", "4100", "5600", "7100"};
  for (int i = 0; i < 4; ++i) {
    play(std::string(shots[i]) + " shot -45 1.0\n");
    runUntil(std::stod(shots[i]) + 1400);
    auto d = dump();
    EXPECT_EQ(potato(d), nullptr) << "shot " << i + 1;
    EXPECT_EQ(d["holdFiring"], false);
    EXPECT_EQ(d["shotsLeft"], 4 - i);
    EXPECT_TRUE(events("outcome").empty());
  }
  play(std::string(shots[4]) + " shot -45 1.0\n");
  std::optional<std::pair<double, double>> lastSeen;
  eachFrameUntil(9000, [&](const ordered_json& d) {
    if (const auto* p = potato(d)) lastSeen = {{(*p)["x"].get<double>(), (*p)["y"].get<double>()}};
  });
  ASSERT_TRUE(lastSeen);
  EXPECT_GT(lastSeen->first, 118);
  EXPECT_LT(lastSeen->first, 195);
  EXPECT_GT(lastSeen->second, 250);
  EXPECT_TRUE(events("blast").empty());
  auto fire = events("fire");
  auto outcome = events("outcome");
  ASSERT_EQ(fire.size(), 5u);
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_EQ(outcome[0]["result"], "lost");
  EXPECT_LT(outcome[0]["t"].get<double>() - fire[4]["t"].get<double>(), 1500);
}

// The same glancing shot over the right post: the level's own figure on top
// of it (density 0.1) topples off and is lost against the right edge (10000,
// no blast); a twin of density 1 in its place stays on the post.
TEST_F(Levels6To10, Level9LightFigureFallsOffThePostAtTheSlightestPush) {
  struct Case {
    std::optional<double> density;  // none: as the level has it
    bool falls;
  } cases[] = {{std::nullopt, true}, {1.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.density ? "density " + std::to_string(*c.density) : "the level's own figure");
    TearDown();
    SetUp();
    enterChanged(9, [&](json& doc) {
      for (auto& o : doc["objects"])
        if (c.density && o.value("group", "") == "targets" && o.contains("at") && o["at"][1] == 140)
          o["body"]["density"] = *c.density;
    });
    play("1100 shot -60 2.0\n8000 dump -\n");
    auto d = dump();
    EXPECT_TRUE(events("blast").empty());
    bool onPost = false;
    for (const auto* f : figures(d))
      onPost = onPost || ((*f)["y"].get<double>() < 150 && (*f)["x"].get<double>() > 420);
    EXPECT_EQ(onPost, !c.falls);
    EXPECT_EQ(d["targets"], c.falls ? 2 : 3);
    EXPECT_EQ(d["gameScore"], c.falls ? 10000 : 0);
  }
}

// Level 10's logs: a potato slower than 100 that strikes one explodes there
// and knocks it away; a fast one rolls over the bridge and bounces back off
// the box's lid, leaving both in place.
TEST_F(Levels6To10, Level10OnlyASlowPotatoBreaksALog) {
  struct Case {
    const char* shot;
    bool bridgeKnocked, lidKnocked, bouncesOffLid;
    double blastFromX, blastToX;
  } cases[] = {
      {"1100 shot 0 1.0", true, false, false, 270, 300},    // slows on the ledge, reaches the bridge
      {"1100 shot 0 2.5", false, false, true, 360, 386},    // over the bridge, back off the lid
      {"1100 shot -45 1.2", false, true, false, 395, 407},  // rolls up the slope to the lid's end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    TearDown();
    SetUp();
    start("level10");
    play(std::string(c.shot) + "\n");
    bool bounced = false;
    eachFrameUntil(5000, [&](const ordered_json& d) {
      if (const auto* p = potato(d))
        bounced = bounced || ((*p)["x"].get<double>() > 390 && (*p)["body"]["vx"].get<double>() < -20);
    });
    EXPECT_EQ(bounced, c.bouncesOffLid);
    auto blasts = events("blast");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_GE(blasts[0]["x"].get<double>(), c.blastFromX);
    EXPECT_LE(blasts[0]["x"].get<double>(), c.blastToX);
    EXPECT_LT(blasts[0]["y"].get<double>(), 130);
    auto d = dump();
    for (const auto& [image, knocked] :
         {std::pair{"log_level10.png", c.bridgeKnocked}, {"log2_level10.png", c.lidKnocked}}) {
      SCOPED_TRACE(image);
      const auto* log = withImage(d, image);
      ASSERT_NE(log, nullptr);
      EXPECT_EQ((*log)["body"]["sensor"], knocked);
      EXPECT_EQ((*log)["body"]["type"], knocked ? "dynamic" : "static");
      const double x = (*log)["x"].get<double>(), y = (*log)["y"].get<double>();
      EXPECT_EQ(x < 0 || x > 480 || y < 0 || y > 320, knocked) << "a knocked log tumbles off the stage";
    }
  }
}

}  // namespace
