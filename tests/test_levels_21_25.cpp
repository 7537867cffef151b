// Levels 21 to 25 as a player meets their machinery: level 22's barrel,
// rolled by a blast beside it and going off on the first figure it reaches,
// and never caught between the two top ledges; level 23's up-down block,
// which rests at each end on schedule and goes on moving under the pause
// overlay; level 24's pipe drawn over every potato; level 25's short
// allowance of shots; and the stored solutions, which win through the
// machines and not without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "display_query.h"
#include "level_fixture.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

class Levels21To25 : public LevelFixture {
 protected:
  std::vector<nlohmann::json> blasts() { return events("blast"); }
  const ordered_json* withId(const ordered_json& d, const std::string& id) { return display_query::withId(d, id); }
};

TEST_F(Levels21To25, EveryFigureStandsWherePlaced) {
  for (int level : {21, 22, 23, 24, 25}) expectFiguresStandWherePlaced(level);
}

// A shot whose potato comes to rest in the narrow gap between the top
// ledges, 20 px left of the barrel, without touching it: its blast sets the barrel rolling half a second later.
TEST_F(Levels21To25, ABlastBesideTheBarrelRollsItRightHalfASecondLaterAndItGoesOffOnTheFigure) {
  start("level22");
  play("1100 shot -83.5 2.55\n");
  double blastAt = -1;
  while (blastAt < 0 && eng().now() < 8000) {
    runUntil(eng().now() + 1000.0 / 60);
    auto d = dump();
    const auto* barrel = withId(d, "barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_NEAR((*barrel)["body"]["av"].get<double>(), 0, 1) << "it lies still until the blast";
    EXPECT_NEAR((*barrel)["x"].get<double>(), 280, 0.5);
    if (!blasts().empty()) blastAt = blasts()[0]["t"].get<double>();
  }
  ASSERT_GT(blastAt, 0);
  const auto first = blasts()[0];
  EXPECT_LE(std::hypot(first["x"].get<double>() - 280, first["y"].get<double>() - 18), 40);
  runUntil(blastAt + 450);
  EXPECT_NEAR((*withId(dump(), "barrel"))["body"]["av"].get<double>(), 0, 1) << "not before 500 ms";
  runUntil(blastAt + 700);
  auto d = dump();
  EXPECT_GT((*withId(d, "barrel"))["body"]["av"].get<double>(), 50) << "turning clockwise";
  EXPECT_GT((*withId(d, "barrel"))["x"].get<double>(), 281) << "rolling right";
  const int figuresBefore = d["targets"].get<int>();
  runUntil(blastAt + 4000);
  ASSERT_EQ(blasts().size(), 2u) << "the barrel went off once";
  EXPECT_NEAR(blasts()[1]["x"].get<double>(), 330, 15) << "where it met the figure on its ledge";
  d = dump();
  EXPECT_EQ(withId(d, "barrel"), nullptr);
  EXPECT_EQ(d["targets"].get<int>(), figuresBefore - 1);
}

// The potato strikes the barrel and rolls behind it along the ledge: the
// barrel rolls on, touching the potato and the ledge, and goes off only on
// the figure it reaches. A later blast near where it was pushes nothing.
TEST_F(Levels21To25, TheBarrelIgnoresThePotatoAndLedgesAndExplodesOnceOnAFigure) {
  start("level22");
  play("1100 shot -85 2.7\n");
  runUntil(3700);
  auto d = dump();
  ASSERT_NE(withId(d, "barrel"), nullptr);
  EXPECT_GT((*withId(d, "barrel"))["x"].get<double>(), 285) << "the potato knocked it along";
  EXPECT_TRUE(blasts().empty()) << "no blast on touching the potato or the ledge";
  runUntil(4500);
  ASSERT_EQ(blasts().size(), 1u);
  EXPECT_EQ(withId(dump(), "barrel"), nullptr);
  EXPECT_EQ(dump()["targets"].get<int>(), 3);
  int score = 0;
  for (const auto& e : events("score")) score = e["value"].get<int>();
  EXPECT_EQ(score, 10000) << "a figure removed by its blast scores as by a potato's";
  runUntil(9000);
  EXPECT_EQ(blasts().size(), 2u) << "the potato's own blast, later, and no second barrel blast";
}

// The barrel rolled left onto the gap between the two top ledges: a blast
// beside it still sends it on along the ledge to the figure, rather than
// leaving it turning in the gap for good.
TEST_F(Levels21To25, ABarrelOverTheGapBetweenTheTopLedgesRollsOnAfterABlast) {
  enterChanged(22, [](json& doc) {
    std::vector<const json*> ledges;
    for (const auto& o : doc["objects"])
      if (o["type"] == "rect" && !o.contains("name") && o["topLeft"][1] == 32) ledges.push_back(&o);
    ASSERT_EQ(ledges.size(), 2u);
    std::sort(ledges.begin(), ledges.end(),
              [](const json* a, const json* b) { return (*a)["topLeft"][0] < (*b)["topLeft"][0]; });
    const double gapMiddle = ((*ledges[0])["topLeft"][0].get<double>() + (*ledges[0])["size"][0].get<double>() +
                              (*ledges[1])["topLeft"][0].get<double>()) /
                             2;
    for (auto& o : doc["objects"])
      if (o.value("id", "") == "barrel") o["at"] = {gapMiddle, 18};
  });
  play("1100 shot -85 2.5\n9000 dump -\n");
  const auto all = blasts();
  ASSERT_EQ(all.size(), 2u) << "the potato's blast beside the barrel, then the barrel's own";
  EXPECT_LT(std::hypot(all[0]["x"].get<double>() - 259, all[0]["y"].get<double>() - 18), 40);
  EXPECT_GT(all[1]["x"].get<double>(), 300) << "it went off on the figure further along the ledge";
  EXPECT_EQ(withId(dump(), "barrel"), nullptr);
}

// Shots that land on the right-hand ledge beside the barrel and knock it back
// to the gap between the ledges: it does not stay there, and the potato's
// blast sends it on to the figure on its ledge.
TEST_F(Levels21To25, ABarrelKnockedBackToTheGapRollsOnToTheFigure) {
  for (const char* shot : {"1100 shot -75 2.3\n", "1100 shot -70 2.1\n"}) {
    SCOPED_TRACE(shot);
    TearDown();
    SetUp();
    start("level22");
    play(shot);
    runUntil(12000);
    const auto all = blasts();
    ASSERT_EQ(all.size(), 2u) << "the potato's blast beside the barrel, then the barrel's own";
    EXPECT_NEAR(all[1]["x"].get<double>(), 330, 15) << "it went off on the figure further along the ledge";
    const auto d = dump();
    EXPECT_EQ(withId(d, "barrel"), nullptr) << "not left lying in the gap";
    EXPECT_EQ(d["targets"].get<int>(), 3);
  }
}

// Each stored solution wins through its level's machine: with the machine's
// parts taken out of a copy of the level, the same shots no longer win.
TEST_F(Levels21To25, TheStoredSolutionsWinOnlyThroughTheirMachines) {
  const struct {
    int level;
    std::vector<std::string> parts;
  } cases[] = {{22, {"barrel"}}, {23, {"upDownBlock"}}, {25, {"upperWheel", "lowerWheel"}}};
  for (const auto& c : cases) {
    for (const bool withMachine : {true, false}) {
      SCOPED_TRACE("level " + std::to_string(c.level) + (withMachine ? " as shipped" : " without its machine"));
      TearDown();
      SetUp();
      enterChanged(c.level, [&](json& doc) {
        if (withMachine) return;
        auto& objects = doc["objects"];
        for (const auto& id : c.parts)
          objects.erase(
              std::remove_if(objects.begin(), objects.end(), [&](const json& o) { return o.value("id", "") == id; }),
              objects.end());
        doc.erase("machinery");
      });
      play(solutionShots(c.level));
      runUntil(eng().now() + 12000);
      int won = 0;
      for (const auto& e : events("outcome")) won += e["result"] == "won";
      EXPECT_EQ(won, withMachine ? 1 : 0);
    }
  }
}

TEST_F(Levels21To25, WinningLevel22WithTheBarrelAdvancesTheLevelOnce) {
  start("level22");
  play("1100 shot -85 2.7\n10100 shot -60 2\n19100 shot -85 2.2\n31000 dump -\n");
  int won = 0;
  for (const auto& e : events("outcome")) won += e["result"] == "won";
  EXPECT_EQ(won, 1);
  EXPECT_NE(readDefaults().find("lastLevel=23\n"), std::string::npos) << readDefaults();
}

class UpDownBlock : public Levels21To25 {
 protected:
  double blockY() {
    auto d = dump();
    const auto* b = withId(d, "upDownBlock");
    return b ? (*b)["y"].get<double>() : NAN;
  }
  // The block's y every frame from..to after the build.
  std::vector<double> between(double t0, double from, double to) {
    std::vector<double> ys;
    runUntil(t0 + from);
    while (eng().now() <= t0 + to + 1e-6) {
      ys.push_back(blockY());
      runUntil(eng().now() + 1);
    }
    return ys;
  }
};

TEST_F(UpDownBlock, RestsAtEachEndOnSchedule) {
  start("level23");
  runUntil(50);
  const double t0 = builtAt("level23");
  ASSERT_GE(t0, 0);
  for (double y : between(t0, 1000, 1500)) EXPECT_NEAR(y, 265, 0.25);
  for (double y : between(t0, 2500, 3000)) EXPECT_NEAR(y, 292, 0.25);
  for (double y : between(t0, 4000, 4500)) EXPECT_NEAR(y, 265, 0.25);
}

TEST_F(UpDownBlock, KeepsMovingUnderThePauseOverlay) {
  start("level23");
  runUntil(50);
  const double t0 = builtAt("level23");
  play("1200 tap 30 305\n");  // the pause overlay, at rest at 265
  ASSERT_TRUE(dump()["gamePaused"].get<bool>());
  for (double y : between(t0, 2500, 3000)) EXPECT_NEAR(y, 292, 0.25);
  for (double y : between(t0, 4000, 4500)) EXPECT_NEAR(y, 265, 0.25);
  EXPECT_TRUE(dump()["gamePaused"].get<bool>()) << "the overlay stood all along";
}

// Two shots in level 24, the second through the pipe: on every frame of
// each flight the pipe picture is drawn after (over) the potato.
TEST_F(Levels21To25, NoPotatoIsEverDrawnAboveThePipe) {
  start("level24");
  for (const char* shot : {"1100 shot -25 2.6\n", "10100 shot -45 1.8\n"}) {
    play(shot);
    int framesSeen = 0;
    for (double until = eng().now() + 4000; eng().now() < until; runUntil(eng().now() + 1000.0 / 60)) {
      auto d = dump();
      std::vector<const ordered_json*> order;
      display_query::collect(
          d["display"], [](const ordered_json& n) { return n.value("id", "") == "dummyPipe" || n["name"] == "potato"; },
          order);
      if (order.size() < 2) continue;
      ++framesSeen;
      ASSERT_EQ(order.back()->value("id", ""), "dummyPipe") << "at " << eng().now();
    }
    EXPECT_GT(framesSeen, 30) << shot;
  }
}

TEST_F(Levels21To25, Level25OffersFourShotsAndSixInEasyMode) {
  const struct {
    const char* defaults;
    int shots;
  } cases[] = {{"difficultyLevelSettings=1\n", 4}, {"difficultyLevelSettings=0\n", 6}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    writeDefaults(c.defaults);
    start("level25");
    runUntil(1200);
    EXPECT_EQ(dump()["shotsLeft"].get<int>(), c.shots) << c.defaults;
  }
}

}  // namespace
