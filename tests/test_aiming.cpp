// Aiming and firing, played with fingers on level 1 and on a reverse world:
// how drags turn and stretch the arrow, and when a lifted finger fires.
#include <cmath>
#include <sstream>

#include "world_fixture.h"

namespace {

using namespace world;

constexpr double kPi = 3.14159265358979323846;
// The potato: radius 5 px at 30 px a metre, density 1.1.
const double kPotatoMass = 1.1 * kPi * (5.0 / 30) * (5.0 / 30);

// Script lines 50 ms apart from `from` on ("down 1 100 150", ...).
std::string timed(double from, const std::vector<std::string>& lines) {
  std::ostringstream s;
  double t = from;
  for (const auto& l : lines) {
    s << t << ' ' << l << '\n';
    t += 50;
  }
  return s.str();
}

struct Arrow {
  double angle, power, width, powerRotation, outlineRotation;
  bool visible;
};

Arrow arrowOf(const ordered_json& d) {
  const auto* p = named(d, "arrowPower");
  const auto* o = named(d, "arrowOutline");
  EXPECT_TRUE(p && o);
  if (!p || !o) return {};
  return {d["angle"], d["power"], (*p)["width"], (*p)["rotation"], (*o)["rotation"], (*p)["visible"]};
}

// What every drag keeps: power follows the width, both arrows share the
// rotation and the angle is that rotation.
void expectArrowInvariants(const Arrow& a) {
  EXPECT_DOUBLE_EQ(a.power, 3 * a.width / 250);
  EXPECT_DOUBLE_EQ(a.powerRotation, a.outlineRotation);
  EXPECT_DOUBLE_EQ(a.angle, a.powerRotation);
}

class Aiming : public WorldFixture {
 protected:
  void fresh() {
    TearDown();
    SetUp();
  }
};

TEST_F(Aiming, DragsTurnAndStretchTheArrow) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    double angle, width;
  } cases[] = {
      {"the first move only samples", {"down 1 100 150", "move 1 100 130"}, 0, 250},
      {"up 20 px in small steps turns 10 degrees up",
       {"down 1 100 150", "move 1 100 150", "move 1 100 145", "move 1 100 140", "move 1 100 135", "move 1 100 130"},
       -10,
       250},
      {"down turns clockwise", {"down 1 100 150", "move 1 100 150", "move 1 100 170"}, 10, 250},
      {"a 39 px jump applies", {"down 1 100 150", "move 1 100 150", "move 1 100 111"}, -19.5, 250},
      {"a 40 px jump does not", {"down 1 100 150", "move 1 100 150", "move 1 100 110"}, 0, 250},
      {"after a jump the next move turns from where the finger is",
       {"down 1 100 150", "move 1 100 150", "move 1 100 110", "move 1 100 100"},
       -5,
       250},
      {"two px of width per px", {"down 1 100 150", "move 1 100 150", "move 1 70 150"}, 0, 190},
      {"a 39 px stretch applies", {"down 1 100 150", "move 1 100 150", "move 1 61 150"}, 0, 172},
      {"a 40 px stretch does not", {"down 1 100 150", "move 1 100 150", "move 1 60 150"}, 0, 250},
      {"both axes in one move", {"down 1 100 150", "move 1 100 150", "move 1 80 130"}, -10, 210},
      {"x 0 is no sample: the move to it applies, the next one only samples",
       {"down 1 20 150", "move 1 20 150", "move 1 0 150", "move 1 10 150"},
       0,
       210},
      {"after x 0 the second move stretches again",
       {"down 1 20 150", "move 1 20 150", "move 1 0 150", "move 1 10 150", "move 1 20 150"},
       0,
       230},
      {"y 0 is no sample: the move to it applies, the next one only samples",
       {"down 1 100 20", "move 1 100 20", "move 1 100 0", "move 1 100 10"},
       -10,
       250},
      {"after y 0 the second move turns again",
       {"down 1 100 20", "move 1 100 20", "move 1 100 0", "move 1 100 10", "move 1 100 20"},
       -5,
       250},
      {"the rotation stops at 85 and turns back from there",
       {"down 1 100 10", "move 1 100 10", "move 1 100 40", "move 1 100 70", "move 1 100 100", "move 1 100 130",
        "move 1 100 160", "move 1 100 190", "move 1 100 220", "move 1 100 250", "move 1 100 280", "move 1 100 310",
        "move 1 100 300"},
       80,
       250},
      {"the rotation stops at -265 (two strokes of a second finger while the first holds)",
       {"down 1 400 200", "down 2 100 290", "move 2 100 290", "move 2 100 260", "move 2 100 230",
        "move 2 100 200", "move 2 100 170", "move 2 100 140", "move 2 100 110", "move 2 100 80",
        "move 2 100 50",  "move 2 100 20",  "up 2 100 20",    "down 2 100 290", "move 2 100 290",
        "move 2 100 260", "move 2 100 230", "move 2 100 200", "move 2 100 170", "move 2 100 140",
        "move 2 100 110", "move 2 100 80",  "move 2 100 50",  "move 2 100 20",  "move 2 100 30"},
       -260,
       250},
      {"the width stops at 50 and stretches back from there",
       {"down 1 400 150", "move 1 400 150", "move 1 370 150", "move 1 340 150", "move 1 310 150", "move 1 280 150",
        "move 1 250 150", "move 1 260 150"},
       0,
       70},
      {"the width stops at 250", {"down 1 100 150", "move 1 100 150", "move 1 130 150"}, 0, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    start("level1");
    play(timed(1100, c.lines));
    runUntil(session().lastScriptTime() + 50);
    auto d = dump();
    Arrow a = arrowOf(d);
    EXPECT_DOUBLE_EQ(a.angle, c.angle);
    EXPECT_DOUBLE_EQ(a.width, c.width);
    EXPECT_TRUE(a.visible);
    expectArrowInvariants(a);
    EXPECT_TRUE(events("fire").empty());
  }
}

TEST_F(Aiming, LiftingFiresAlongTheArrow100msLater) {
  start("level1");
  // -30 degrees and width 150: up 60 px and left 50 px in steps of 30 and 25.
  play(timed(1100, {"down 1 200 150", "move 1 200 150", "move 1 175 120", "move 1 150 90", "up 1 150 90"}));
  const double lifted = 1300;
  runUntil(lifted + 50);
  EXPECT_TRUE(events("fire").empty());
  runUntil(lifted + 100);
  auto fire = events("fire");
  ASSERT_EQ(fire.size(), 1u);
  EXPECT_DOUBLE_EQ(fire[0]["t"].get<double>(), lifted + 100);
  EXPECT_EQ(fire[0]["x"], 50);
  EXPECT_EQ(fire[0]["y"], 210);
  EXPECT_DOUBLE_EQ(fire[0]["angle"].get<double>(), -30);
  EXPECT_DOUBLE_EQ(fire[0]["power"].get<double>(), 1.8);
  EXPECT_EQ(fire[0]["shotsLeft"], 1);

  // One physics step after the impulse: power / mass along the arrow, and
  // one step of gravity (25 m/s^2) downwards.
  auto d = dump();
  const auto* potato = named(d, "potato");
  ASSERT_NE(potato, nullptr);
  const double v = 30 * 1.8 / kPotatoMass;
  EXPECT_NEAR((*potato)["body"]["vx"].get<double>(), v * std::cos(-30 * kPi / 180), 0.01 * v);
  EXPECT_NEAR((*potato)["body"]["vy"].get<double>(), v * std::sin(-30 * kPi / 180) + 12.5, 0.01 * v);
  EXPECT_EQ(d["shotsLeft"], 1);
  EXPECT_TRUE(d["holdFiring"]);
  EXPECT_FALSE(arrowOf(d).visible);
}

TEST_F(Aiming, WhenTheFingersLiftDecidesTheShot) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<double> fires;  // the times the potatoes leave
  } cases[] = {
      {"a touch without a move fires 100 ms after its lift", "1100 down 1 100 150\n1200 up 1 100 150\n", {1300}},
      {"a cancelled touch fires like a lifted one", "1100 down 1 100 150\n1200 cancel 1 100 150\n", {1300}},
      {"with two fingers down, lifting one fires nothing; lifting the second fires",
       "1100 down 1 100 150\n1150 down 2 300 150\n1200 up 1 100 150\n1500 up 2 300 150\n",
       {1600}},
      {"touching again within 100 ms: the shot leaves 100 ms after the second lift",
       "1100 down 1 100 150\n1200 up 1 100 150\n1250 down 1 100 150\n1400 up 1 100 150\n",
       {1500}},
      {"touches during the first second reach nothing",
       "500 down 1 100 150\n550 move 1 100 150\n600 move 1 100 130\n700 up 1 100 130\n",
       {}},
      {"the stage takes touches once the first second is over",
       "500 down 1 100 150\n700 up 1 100 150\n1050 down 1 100 150\n1100 up 1 100 150\n",
       {1200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    start("level1");
    play(c.script);
    runUntil(2500);
    EXPECT_EQ(values("fire", "t"), c.fires);
    auto d = dump();
    EXPECT_EQ(d["touchingScreen"], 0);
    if (c.fires.empty()) {
      EXPECT_DOUBLE_EQ(d["angle"].get<double>(), 0);
      EXPECT_FALSE(arrowOf(d).visible);
    }
  }
}

// A finger that went down while firing was free and lifts while it is held
// (here: while the pause overlay is up) is still counted off, so the gun
// fires again once play goes on.
TEST_F(Aiming, AFingerLiftedWhileFiringIsHeldIsCountedOff) {
  start("level1");
  play(
      "1100 down 1 300 100\n"
      "1200 tap 30 305\n"     // pause
      "1300 up 1 300 100\n"   // lifted under the overlay
      "1400 tap 190 225\n");  // resume
  runUntil(1750);
  auto d = dump();
  EXPECT_FALSE(d["holdFiring"]);
  EXPECT_EQ(d["touchingScreen"], 0);
  EXPECT_TRUE(events("fire").empty());

  play("1800 down 1 300 100\n1900 up 1 300 100\n");
  runUntil(2050);
  EXPECT_EQ(values("fire", "t"), std::vector<double>{2000});
  EXPECT_EQ(dump()["touchingScreen"], 0);
}

// A finger the aiming never counted (one that opened the pause overlay) is
// not counted off either: the finger still down on the stage keeps the gun
// from firing until it lifts.
TEST_F(Aiming, OnlyCountedFingersAreCountedOff) {
  start("level1");
  play(
      "1100 down 1 300 100\n"
      "1200 down 2 30 305\n"  // opens the pause overlay
      "1250 up 2 30 305\n"
      "1400 tap 190 225\n"  // resume
      "1800 down 3 300 150\n"
      "1850 up 3 300 150\n");
  runUntil(2100);
  EXPECT_TRUE(events("fire").empty());
  EXPECT_EQ(dump()["touchingScreen"], 1);
  play("2200 up 1 300 100\n");
  runUntil(2400);
  EXPECT_EQ(values("fire", "t"), std::vector<double>{2300});
}

TEST_F(Aiming, AReverseLevelAimsLeftAndStretchesTowardsTheLeft) {
  World w;
  w.reverse().spawn(430, 210);
  w.add(rect("ground", -300, 250, 1080, 50, staticBody(50)));
  enter(w);
  runUntil(500);
  Arrow entry = arrowOf(dump());
  EXPECT_DOUBLE_EQ(entry.angle, -180);
  expectArrowInvariants(entry);

  play(timed(1100, {"down 1 300 150", "move 1 300 150", "move 1 300 145", "move 1 300 140", "move 1 300 135",
                    "move 1 300 130"}));
  runUntil(1400);
  Arrow up = arrowOf(dump());
  EXPECT_DOUBLE_EQ(up.angle, -170);
  EXPECT_DOUBLE_EQ(up.width, 250);
  expectArrowInvariants(up);

  // Towards the right shortens the arrow, towards the left lengthens it.
  play("1400 move 1 310 130\n1450 move 1 305 130\n1500 up 1 305 130\n");
  runUntil(1600);
  auto fire = events("fire");
  ASSERT_EQ(fire.size(), 1u);
  EXPECT_DOUBLE_EQ(fire[0]["power"].get<double>(), 3 * 240.0 / 250);
  EXPECT_DOUBLE_EQ(fire[0]["angle"].get<double>(), -170);
  auto d = dump();
  const auto* potato = named(d, "potato");
  ASSERT_NE(potato, nullptr);
  EXPECT_LT((*potato)["body"]["vx"].get<double>(), -500);  // up and to the left
  EXPECT_LT((*potato)["body"]["vy"].get<double>(), -50);
}

}  // namespace
