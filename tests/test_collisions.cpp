// The potato's collision rules on small worlds: each contact is judged by
// the tag of what the potato touched and by the potato's speed after the
// physics step that reported it (px/s, rounded down).
#include <cmath>

#include "world_fixture.h"

namespace {

using namespace world;

constexpr double kPi = 3.14159265358979323846;
// The potato's mass as the physics world has it (single precision).
const float kPotatoMass = 1.1f * 3.14159265359f * (5.0f / 30) * (5.0f / 30);
// The power that sends the potato off at v px/s.
double powerFor(double v) { return v / 30 * static_cast<double>(kPotatoMass); }

// The centre of a resting potato on a surface whose top is at y (the
// potato's radius and the contact skin).
double restingOn(double top) { return top - 5.3; }

class Collision : public WorldFixture {
 protected:
  void fresh() {
    TearDown();
    SetUp();
  }

  // Plays frame by frame to ms; returns the potato's speed in each frame
  // (as the rules judged it) until it went, keyed by that frame's time.
  std::vector<std::pair<double, double>> potatoSpeeds(double ms) {
    std::vector<std::pair<double, double>> out;
    eachFrameUntil(ms, [&](const ordered_json& d) {
      if (const auto* p = named(d, "potato")) out.emplace_back(d["t"].get<double>() - 1000.0 / 60, speedOf(*p));
    });
    return out;
  }
};

// A frictionless fence ramp of 4 degrees: the potato slides up it losing
// 0.87 px/s a frame, so every whole speed from 187 down to 99 is judged.
TEST_F(Collision, AFenceStopsAPotatoSlowerThan100AndTumblesAway50msLater) {
  World w;
  const double th = -4 * kPi / 180, cx = 250, cy = 250;
  json ramp = rect("fence", cx - 200, cy - 5, 400, 10, staticBody(0));
  ramp["rotation"] = -4;
  w.add(ramp).add(rect("ground", -300, 300, 1080, 50, staticBody(50)));
  const double lx = -170, ly = -10.3;  // on the ramp's top, near its low end
  w.spawn(cx + lx * std::cos(th) - ly * std::sin(th), cy + lx * std::sin(th) + ly * std::cos(th));
  enter(w);
  play("1100 shot -4 0.6\n");
  std::vector<double> speeds;
  const double tb = eachFrameUntilBlast(4000, [&](const ordered_json& d) {
    if (const auto* p = named(d, "potato")) speeds.push_back(speedOf(*p));
  });
  ASSERT_GT(tb, 0);
  ASSERT_FALSE(speeds.empty());
  EXPECT_GT(speeds.front(), 180);
  // The last frame judged without exploding was at 100 or more; the next
  // one, 0.87 slower, exploded.
  EXPECT_GE(speeds.back(), 100);
  EXPECT_LT(speeds.back(), 100.9);

  // The fence is knocked away 50 ms after the blast: a dynamic sensor that
  // tumbles up and to the right and falls through the ground.
  runUntil(tb + 34);
  auto before = dump();
  EXPECT_EQ((*named(before, "fence"))["body"]["type"], "static");
  runUntil(tb + 50);
  auto knocked = dump();
  const auto& fence = *named(knocked, "fence");
  EXPECT_EQ(fence["body"]["type"], "dynamic");
  EXPECT_TRUE(fence["body"]["sensor"]);
  EXPECT_GT(fence["body"]["vx"].get<double>(), 0);
  EXPECT_LT(fence["body"]["vy"].get<double>(), 0);
  runUntil(tb + 2500);
  auto later = dump();
  ASSERT_NE(named(later, "fence"), nullptr);
  EXPECT_GT((*named(later, "fence"))["y"].get<double>(), 400);
}

TEST_F(Collision, AFastPotatoBouncesOffAFence) {
  World w;
  w.spawn(300, restingOn(250)).add(rect("", -300, 250, 1080, 50, staticBody(0)));
  w.add(rect("fence", 420, 150, 10, 100));
  enter(w);
  play("1100 shot 0 2\n");
  double back = 0;
  eachFrameUntil(3000, [&](const ordered_json& d) {
    if (const auto* p = named(d, "potato")) back = std::min(back, (*p)["body"]["vx"].get<double>());
  });
  EXPECT_LT(back, -100);  // a fifth of the 625 px/s it struck with
  EXPECT_TRUE(events("blast").empty());
  auto d = dump();
  EXPECT_EQ((*named(d, "fence"))["body"]["type"], "static");
}

// Static figures that are the floor itself, frictionless: a potato sliding
// over one keeps touching it at the speed it was fired with.
World figureFloors() {
  World w;
  w.spawn(60, restingOn(200));
  json first = rect("", 40, 200, 160, 20, staticBody(0));
  first["group"] = "targets";
  json second = rect("", 205, 202, 265, 20, staticBody(0));
  second["group"] = "targets";
  w.add(first).add(second).add(rect("", -300, 300, 1080, 50, staticBody(0)));
  return w;
}

TEST_F(Collision, ADirectHitNeedsMoreThan400) {
  struct Case {
    double speed;
    std::vector<double> scores;
  } cases[] = {{400.5, {}}, {401.5, {1000}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    fresh();
    World w = figureFloors();
    w.objects.erase(w.objects.begin() + 1);  // the first figure only
    enter(w);
    play("1100 shot 0 " + std::to_string(powerFor(c.speed)) + "\n");
    double slowest = 1e9, fastest = 0;
    eachFrameUntil(1800, [&](const ordered_json& d) {
      if (const auto* p = named(d, "potato"); p && (*p)["x"].get<double>() < 195) {
        slowest = std::min(slowest, speedOf(*p));
        fastest = std::max(fastest, speedOf(*p));
      }
    });
    EXPECT_EQ(std::floor(slowest), std::floor(c.speed));
    EXPECT_EQ(std::floor(fastest), std::floor(c.speed));
    EXPECT_EQ(values("score", "value"), c.scores);
  }
}

TEST_F(Collision, ADirectHitScoresOncePerFigureAndShot) {
  enter(figureFloors());
  play("1100 shot 0 3\n");
  runUntil(2500);
  EXPECT_EQ(values("score", "value"), (std::vector<double>{1000, 2000}));
  EXPECT_TRUE(events("blast").empty());  // swallowed by the right wall
  auto d = dump();
  EXPECT_FALSE(d["holdFiring"]);
  EXPECT_EQ(d["targets"], 2);

  play("2500 shot 0 3\n");
  runUntil(4000);
  EXPECT_EQ(values("score", "value"), (std::vector<double>{1000, 2000, 3000, 4000}));
}

TEST_F(Collision, OnlyGroundDampsARollingPotatoUntilItRestsAndExplodes) {
  struct Case {
    const char* floor;
    bool explodes;
  } cases[] = {{"ground", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floor);
    fresh();
    World w;
    w.spawn(40, restingOn(250)).add(rect(c.floor, -300, 250, 1080, 50, staticBody(50)));
    enter(w);
    play("1100 shot 0 0.6\n");
    auto speeds = potatoSpeeds(12000);
    auto blast = events("blast");
    ASSERT_FALSE(speeds.empty());
    if (c.explodes) {
      ASSERT_EQ(blast.size(), 1u);
      EXPECT_DOUBLE_EQ(speeds.back().first, blast[0]["t"].get<double>() - 1000.0 / 60);
      EXPECT_GE(speeds.back().second, 10);
      EXPECT_LT(speeds.back().second, 10.25);
      EXPECT_LT(blast[0]["x"].get<double>(), 480);
    } else {
      EXPECT_TRUE(blast.empty());
      EXPECT_GT(speeds.back().second, 100);  // it rolled on undamped into the right wall
      EXPECT_FALSE(dump()["holdFiring"]);
    }
  }
}

TEST_F(Collision, DynamiteGoesOffOnlyAtAHorizontalSpeedAbove50) {
  struct Case {
    const char* what;
    bool reverse;
    double spawnX, spawnY;
    const char* shot;
    bool atOnce;
  } cases[] = {
      {"struck from the left", false, 100, restingOn(250), "1100 shot 0 3\n", true},
      {"struck from the right", true, 300, restingOn(250), "1100 shot -180 3\n", true},
      {"dropped on from above", false, 200, 150, "1100 shot -90 0.6\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    World w;
    if (c.reverse) w.reverse();
    w.spawn(c.spawnX, c.spawnY).add(rect("", -300, 250, 1080, 50, staticBody(0)));
    json stick = rect("dynamite", 195, 210, 10, 40);
    stick["group"] = "dynamites";
    w.add(stick);
    enter(w);
    play(c.shot);
    double fired = 0, bouncedAt = 0, lastSpeed = 0;
    bool fell = false;
    eachFrameUntil(6000, [&](const ordered_json& d) {
      const auto* p = named(d, "potato");
      if (!p) return;
      if (fired == 0) fired = d["t"];
      const double vy = (*p)["body"]["vy"];
      if (vy > 100) fell = true;
      if (fell && vy < -30 && bouncedAt == 0) bouncedAt = d["t"];
      lastSpeed = speedOf(*p);
    });
    auto blast = events("blast");
    ASSERT_EQ(blast.size(), 1u);
    const double tb = blast[0]["t"], bx = blast[0]["x"];
    if (c.atOnce) {
      EXPECT_LT(tb - fired, 200);
      EXPECT_NEAR(bx, c.reverse ? 210 : 190, 8);
    } else {
      // It bounced off the stick's top and went off only once at rest there.
      ASSERT_GT(bouncedAt, 0);
      EXPECT_LT(bouncedAt, tb);
      EXPECT_NEAR(bx, 200, 3);
      EXPECT_NEAR(blast[0]["y"].get<double>(), restingOn(210), 1);
      EXPECT_LT(lastSpeed, 60);  // its last hop, not the fall of some 340 px/s
    }
  }
}

TEST_F(Collision, WallsRemoveNothingBeforeTheFirstShot) {
  World w;
  w.add(rect("", -300, 300, 1080, 50, staticBody(0)));
  json leaning = figure(497, 278);
  leaning["body"] = dynamicBody(1);
  w.add(leaning);
  enter(w);
  runUntil(3000);
  auto d = dump();
  EXPECT_EQ(d["targets"], 1);
  EXPECT_TRUE(events("score").empty());
}

TEST_F(Collision, WhatIsPushedIntoAWallAfterTheFirstShotIsGone) {
  struct Case {
    const char* what;
    json object;
    int tenThousands;
  } cases[] = {
      {"a figure scores 10000",
       [] {
         json f = figure(440, 278.5);
         f["body"] = dynamicBody(0.05, 0);
         return f;
       }(),
       1},
      {"a box scores nothing",
       [] {
         json b = rect("box", 430, 280, 20, 20, dynamicBody(0.05, 0));
         b["group"] = "boxes";
         return b;
       }(),
       0},
      {"a fence scores nothing", rect("fence", 435, 260, 10, 40, dynamicBody(0.05, 0)), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    World w;
    w.spawn(300, restingOn(300)).add(rect("", -300, 300, 1080, 50, staticBody(0))).add(c.object);
    const std::string tag = c.object.value("name", "");
    enter(w);
    play("1100 shot 0 3\n");
    runUntil(2500);
    auto d = dump();
    EXPECT_EQ(d["targets"], 0);
    if (!tag.empty()) {
      EXPECT_EQ(named(d, tag), nullptr);
    }
    EXPECT_TRUE(events("blast").empty());
    auto scores = values("score", "value");
    int tens = 0;
    for (size_t i = 0; i < scores.size(); ++i)
      if (scores[i] - (i ? scores[i - 1] : 0) == 10000) ++tens;
    EXPECT_EQ(tens, c.tenThousands);
  }
}

// A potato that leaves the stage sideways or drops into the pit goes
// without a blast; only with no shot left does the outcome follow, at once.
TEST_F(Collision, ASwallowedPotatoAsksForTheOutcomeOnlyWithNoShotLeft) {
  struct Case {
    const char* what;
    bool pit;
    int shots;
    bool figureOnThePit;
    const char* outcome;  // "" for none
  } cases[] = {
      {"the right wall, shots left", false, 3, false, ""},
      {"the right wall, the last shot", false, 1, false, "lost"},
      {"the pit, the last shot", true, 1, false, "lost"},
      {"the pit, the last shot after the last figure fell in", true, 1, true, "won"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    World w;
    w.shots(c.shots);
    if (c.pit) {
      w.add(rect("", -300, 250, 500, 50)).add(rect("", 280, 250, 500, 50));
      json pit = rect("leftWall", 150, 300, 180, 10);
      pit["id"] = "pitFall";
      w.add(pit);
    } else {
      w.add(rect("", -300, 300, 1080, 50));
    }
    if (c.figureOnThePit) {
      json f = figure(225, 279);
      f["body"] = dynamicBody(1);
      w.add(f);
    } else {
      w.add(figure(30, 100));
    }
    enter(w);
    play(c.pit ? "1100 shot -90 0.6\n" : "1100 shot -20 3\n");
    double fired = 0, gone = 0;
    eachFrameUntil(6000, [&](const ordered_json& d) {
      const double frame = d["t"].get<double>() - 1000.0 / 60;
      const bool flying = named(d, "potato") != nullptr;
      if (flying && fired == 0) fired = frame;
      if (!flying && fired > 0 && gone == 0) gone = frame;
    });
    ASSERT_GT(gone, 0);
    EXPECT_TRUE(events("blast").empty());
    auto outcome = events("outcome");
    auto d = dump();
    if (std::string(c.outcome).empty()) {
      EXPECT_TRUE(outcome.empty());
      EXPECT_FALSE(d["holdFiring"]);
      EXPECT_EQ(d["shotsLeft"], c.shots - 1);
    } else {
      ASSERT_EQ(outcome.size(), 1u);
      EXPECT_EQ(outcome[0]["result"], c.outcome);
      EXPECT_DOUBLE_EQ(outcome[0]["t"].get<double>(), gone);
    }
  }
}

}  // namespace
