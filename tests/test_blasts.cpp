// Blasts and what they do around them. Every world here has the potato
// fired straight up from (240, 200): it falls back onto the ground, comes
// to rest at x 240 and explodes there, so what stands around that point is
// at a known distance from the blast.
#include <cmath>
#include <set>

#include "world_fixture.h"

namespace {

using namespace world;

constexpr double kRestY = 244.8;  // the resting potato's centre on ground at y 250

// A round box resting on a pedestal, its centre at (x, y): a round one
// spins freely off its pedestal when pushed.
void addBox(World& w, const std::string& tag, double x, double y, bool dynamic, double radius = 10) {
  if (dynamic) w.add(rect("", x - 6, y + radius + 0.3, 12, 250 - y - radius - 0.3));
  json box = {{"type", "circle"}, {"name", tag}, {"at", {x, y}}, {"radius", radius}, {"group", "boxes"}};
  box["body"] = dynamic ? json{{"type", "dynamic"}} : json{{"type", "static"}};
  w.add(box);
}

World blastWorld() {
  World w;
  w.add(rect("ground", -300, 250, 1080, 50, staticBody(50)));
  return w;
}

class Blast : public WorldFixture {
 protected:
  void fresh() {
    TearDown();
    SetUp();
  }
  // Fires the potato and plays until it explodes; returns the blast event.
  json fireAndBlast() {
    play("1100 shot -90 0.6\n");
    const double tb = eachFrameUntilBlast(5000, [](const ordered_json&) {});
    EXPECT_GT(tb, 0);
    auto blast = events("blast");
    EXPECT_EQ(blast.size(), 1u);
    if (blast.empty()) return json::object();
    EXPECT_DOUBLE_EQ(blast[0]["t"].get<double>(), tb);
    EXPECT_NEAR(blast[0]["x"].get<double>(), 240, 1e-3);
    EXPECT_NEAR(blast[0]["y"].get<double>(), kRestY, 0.2);
    return blast[0];
  }
  // Score events as (time after the blast, value).
  std::vector<std::pair<double, double>> scoresAfter(double tb) {
    std::vector<std::pair<double, double>> out;
    for (const auto& e : events("score")) out.emplace_back(e["t"].get<double>() - tb, e["value"].get<double>());
    return out;
  }
};

std::set<std::pair<double, double>> figuresAt(const ordered_json& d) {
  std::set<std::pair<double, double>> out;
  std::function<void(const ordered_json&)> walk = [&](const ordered_json& n) {
    if (n.value("image", "") == "target.png") out.insert({n["x"].get<double>(), n["y"].get<double>()});
    if (n.contains("children"))
      for (const auto& c : n["children"]) walk(c);
  };
  walk(d["display"]);
  return out;
}

TEST_F(Blast, RemovesFiguresWithin33PxAfter100msAndScoresThemAtOnce) {
  struct Spot {
    double x, y;
    int reach;  // the distance from the blast, rounded down
  } spots[] = {{240 - 33.9, kRestY, 33}, {240 + 34.1, kRestY, 34}, {240, kRestY - 33.5, 33}, {240, kRestY + 34.5, 34}};
  World w = blastWorld();
  for (const auto& s : spots) w.add(figure(s.x, s.y));
  enter(w);
  const json blast = fireAndBlast();
  const double tb = blast["t"], bx = blast["x"], by = blast["y"];
  for (const auto& s : spots) EXPECT_EQ(static_cast<int>(std::floor(std::hypot(s.x - bx, s.y - by))), s.reach);

  runUntil(tb + 84);
  EXPECT_EQ(figuresAt(dump()).size(), 4u);
  runUntil(tb + 100);
  auto d = dump();
  EXPECT_EQ(figuresAt(d), (std::set<std::pair<double, double>>{{240 + 34.1, kRestY}, {240, kRestY + 34.5}}));
  EXPECT_EQ(d["targets"], 2);
  runUntil(tb + 300);
  EXPECT_EQ(scoresAfter(tb), (std::vector<std::pair<double, double>>{{0, 10000}, {0, 20000}, {200, 25000}}));
}

// 200 ms after the blast: 1000 a shot left once no figure is left, then
// 5000 for a chain of exactly 2 figures, 7500 for exactly 3.
TEST_F(Blast, SettlesTheLeftoverShotsAndTheChain200msLater) {
  struct Case {
    int inReach, farAway, shots;
    std::vector<double> scores;
  } cases[] = {
      {1, 0, 3, {10000, 12000}},
      {1, 1, 3, {10000}},
      {1, 0, 1, {10000}},
      {2, 0, 2, {10000, 20000, 21000, 26000}},
      {2, 1, 3, {10000, 20000, 25000}},
      {3, 1, 3, {10000, 20000, 30000, 37500}},
      {4, 1, 3, {10000, 20000, 30000, 40000}},
  };
  const std::pair<double, double> near[] = {{220, kRestY}, {260, kRestY}, {240, kRestY - 20}, {225, kRestY - 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inReach << " in reach, " << c.farAway << " away, " << c.shots << " shots");
    fresh();
    World w = blastWorld();
    w.shots(c.shots);
    for (int i = 0; i < c.inReach; ++i) w.add(figure(near[i].first, near[i].second));
    for (int i = 0; i < c.farAway; ++i) w.add(figure(420, 150));
    enter(w);
    const double tb = fireAndBlast()["t"];
    runUntil(tb + 500);
    auto scores = scoresAfter(tb);
    std::vector<double> got;
    for (size_t i = 0; i < scores.size(); ++i) {
      got.push_back(scores[i].second);
      EXPECT_EQ(scores[i].first, i < static_cast<size_t>(c.inReach) ? 0 : 200);
    }
    EXPECT_EQ(got, c.scores);
  }
}

// The animation runs 2000 ms and fades over the next 1000; as it ends the
// gun is held for another 1000 ms, then freed, and the outcome is asked for
// when no shot is left.
TEST_F(Blast, FreesFiringASecondAfterTheAnimationEnds) {
  struct Case {
    int shots;
    const char* outcome;
  } cases[] = {{3, ""}, {1, "lost"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shots);
    fresh();
    World w = blastWorld();
    w.shots(c.shots).add(figure(420, 150));
    enter(w);
    const double tb = fireAndBlast()["t"];
    auto at = [&](double ms) {
      runUntil(tb + ms);
      return dump();
    };
    auto playing = at(1950);
    ASSERT_NE(named(playing, "explosion"), nullptr);
    EXPECT_EQ((*named(playing, "explosion"))["alpha"], 1);
    EXPECT_EQ((*named(playing, "explosion"))["xScale"], 1.1);
    auto fading = at(2500);
    ASSERT_NE(named(fading, "explosion"), nullptr);
    EXPECT_LT((*named(fading, "explosion"))["alpha"].get<double>(), 0.6);
    auto held = at(2950);
    EXPECT_TRUE(held["holdFiring"]);
    EXPECT_TRUE(events("outcome").empty());
    auto freed = at(3000);
    EXPECT_EQ(named(freed, "explosion"), nullptr);
    if (std::string(c.outcome).empty()) {
      EXPECT_FALSE(freed["holdFiring"]);
      EXPECT_TRUE(events("outcome").empty());
      const double t = tb + 3050;
      play(std::to_string(t) + " down 1 300 100\n" + std::to_string(t + 50) + " up 1 300 100\n");
      runUntil(t + 200);
      EXPECT_EQ(events("fire").size(), 2u);
    } else {
      auto outcome = events("outcome");
      ASSERT_EQ(outcome.size(), 1u);
      EXPECT_EQ(outcome[0]["result"], c.outcome);
      EXPECT_GE(outcome[0]["t"].get<double>(), tb + 2950);
    }
  }
}

// With boxForceApply 500, a box dx right of and dy below the blast point
// gets the angular impulse and horizontal push (500 - dx) / 200 (left of
// it: -(500 + dx) / 200) and the vertical push -(500 - dy) / 100.
TEST_F(Blast, PushesTheBoxesInReach) {
  World w = blastWorld();
  w.blastRadius = 60;
  w.boxForceApply = 500;
  for (double x : {270, 210, 320}) addBox(w, "box", x, kRestY - 20, true, 20);  // right, left, out of reach
  enter(w);
  runUntil(1050);
  const json blast = fireAndBlast();
  const double bx = blast["x"], by = blast["y"];
  auto d = dump();  // the impulses are given; no step has run since
  std::vector<const ordered_json*> boxes;
  findNode(d["display"], [&](const ordered_json& n) {
    if (n["name"] == "box") boxes.push_back(&n);
    return false;
  });
  ASSERT_EQ(boxes.size(), 3u);
  const double r = 20.0 / 30, mass = 3.14159265358979 * r * r, inertia = mass * r * r / 2;
  std::vector<double> turns;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& b = *boxes[i];
    const double dx = b["x"].get<double>() - bx, dy = b["y"].get<double>() - by;
    EXPECT_NEAR(std::abs(dx), i < 2 ? 30 : 80, 0.5);
    EXPECT_NEAR(dy, -20, 0.5);
    const double vx = b["body"]["vx"], vy = b["body"]["vy"];
    if (i == 2) {
      EXPECT_NEAR(vx, 0, 0.01);
      EXPECT_NEAR(vy, 0, 0.01);
      continue;
    }
    const double horizontal = dx < 0 ? -(500 + dx) / 200 : (500 - dx) / 200;
    const double vertical = -(500 - dy) / 100;
    EXPECT_NEAR(horizontal, i == 0 ? 2.35 : -2.35, 0.01);
    EXPECT_NEAR(vertical, -5.2, 0.01);
    EXPECT_NEAR(vx, horizontal / mass * 30, 0.5);
    EXPECT_NEAR(vy, vertical / mass * 30, 0.5);
    turns.push_back(horizontal / inertia / 60 * 180 / 3.14159265358979);  // degrees in the next step
  }
  const std::vector<double> before = {(*boxes[0])["rotation"], (*boxes[1])["rotation"]};
  session().frame();
  auto next = dump();
  std::vector<double> rotations;
  findNode(next["display"], [&](const ordered_json& n) {
    if (n["name"] == "box") rotations.push_back(n["rotation"]);
    return false;
  });
  ASSERT_EQ(rotations.size(), 3u);
  EXPECT_NEAR(rotations[0] - before[0], turns[0], 1.5);
  EXPECT_NEAR(rotations[1] - before[1], turns[1], 1.5);
}

// The boxes are taken in their group's order; a box that the blast breaks
// ("blastBreak") in reach is removed and the boxes after it are left alone
// in that blast.
TEST_F(Blast, AFenceBoxInReachStopsThePushesOfTheBoxesAfterIt) {
  struct Case {
    const char* what;
    double fenceBoxY;
    bool lastPushed;
  } cases[] = {{"in reach", kRestY - 50, false}, {"out of reach", kRestY - 95, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    World w = blastWorld();
    w.blastRadius = 60;
    w.boxForceApply = 500;
    addBox(w, "box", 270, kRestY - 20, true);
    addBox(w, "fence_box", 265, c.fenceBoxY, false);
    addBox(w, "box", 210, kRestY - 20, true);
    w.machine({{"kind", "blastBreak"}, {"tag", "fence_box"}});
    enter(w);
    fireAndBlast();
    auto d = dump();
    std::vector<double> vx;
    findNode(d["display"], [&](const ordered_json& n) {
      if (n["name"] == "box") vx.push_back(n["body"]["vx"]);
      return false;
    });
    ASSERT_EQ(vx.size(), 2u);
    EXPECT_GT(vx[0], 100);
    EXPECT_EQ(named(d, "fence_box") != nullptr, c.lastPushed);
    if (c.lastPushed) {
      EXPECT_LT(vx[1], -100);
    } else {
      EXPECT_NEAR(vx[1], 0, 0.01);
    }
  }
}

// The pause overlay stops the explosion's animation and the resume tap
// starts it again where it stood: a second paused is a second later.
TEST_F(Blast, TheAnimationStandsStillWhilePausedAndEndsAsMuchLater) {
  World w = blastWorld();
  w.shots(3).add(figure(420, 150));
  enter(w);
  const double tb = fireAndBlast()["t"];
  const auto tapAt = [](double ms, const char* where) {
    return std::to_string(std::ceil(ms / 50) * 50) + " tap " + where + "\n";
  };
  play(tapAt(tb + 1000, "37 310") + tapAt(tb + 2000, "190 225"));
  const auto alphaAt = [&](double ms) {
    runUntil(tb + ms);
    const auto d = dump();
    const auto* explosion = named(d, "explosion");
    return explosion ? (*explosion)["alpha"].get<double>() : -1.0;
  };
  EXPECT_EQ(alphaAt(2500), 1);
  EXPECT_EQ(alphaAt(2950), 1);
  const double fading = alphaAt(3600);
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 1);
}

}  // namespace
