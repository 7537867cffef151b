// Level 11's lever on its jack, as a player meets it: the pausable clock
// lifts and lowers the jack, the lever's hinge rides with it, the pause
// overlay holds it mid-move, and leaving the level stops it for good.
#include <gtest/gtest.h>

#include "display_query.h"
#include "level_fixture.h"

namespace {

using nlohmann::ordered_json;

class Level11Jack : public LevelFixture {
 protected:
  double jackY() {
    auto d = dump();
    const auto* jack = display_query::withId(d, "jack");
    return jack ? (*jack)["y"].get<double>() : NAN;
  }
  // The stage point of the lever's hinge, 48.4 px from its centre along it.
  void hinge(double& x, double& y) {
    auto d = dump();
    const auto& lever = *display_query::withId(d, "lever");
    double a = lever["rotation"].get<double>() * 3.14159265358979 / 180;
    x = lever["x"].get<double>() - 48.4 * std::cos(a);
    y = lever["y"].get<double>() - 48.4 * std::sin(a);
  }
  // Where level 11's file pins the lever to the jack.
  static double pivotX() {
    const auto file = levelFile(11);
    for (const auto& m : file["machinery"])
      if (m["kind"] == "pivot") return m["at"][0].get<double>();
    return NAN;
  }
  // Samples the jack's y every frame from..to after the build.
  std::vector<double> jackBetween(double t0, double from, double to) {
    std::vector<double> ys;
    runUntil(t0 + from);
    while (eng().now() <= t0 + to + 1e-6) {
      ys.push_back(jackY());
      runUntil(eng().now() + 1);
    }
    return ys;
  }
};

TEST_F(Level11Jack, RestsAtEachEndOnScheduleWithTheHingeRidingAlong) {
  start("level11");
  runUntil(50);
  const double t0 = builtAt("level11");
  ASSERT_GE(t0, 0);
  for (double y : jackBetween(t0, 1000, 1500)) EXPECT_NEAR(y, 265, 0.25);
  double hx, hy;
  hinge(hx, hy);
  EXPECT_NEAR(hy, 265 - 15, 1) << "the hinge sits at the jack's top";
  for (double y : jackBetween(t0, 2500, 3000)) EXPECT_NEAR(y, 292, 0.25);
  hinge(hx, hy);
  EXPECT_NEAR(hx, pivotX(), 1);
  EXPECT_NEAR(hy, 292 - 15, 1) << "and came down with it";
}

TEST_F(Level11Jack, PauseOverlayHoldsItMidMoveAndItFinishesInTheTimeLeft) {
  start("level11");
  runUntil(50);
  const double t0 = builtAt("level11");
  // Down from 265 to 292 runs from 1500 to 2500; pause 200 ms into it.
  play("1700 tap 30 305\n");
  const double held = jackY();
  EXPECT_GT(held, 265.5);
  EXPECT_LT(held, 291.5);
  runUntil(t0 + 3000);
  EXPECT_NEAR(jackY(), held, 0.25) << "it stands still under the overlay";
  play("3000 tap 190 225\n");  // resume; play goes on 300 ms later
  runUntil(t0 + 3300 + 700);
  EXPECT_LT(jackY(), 291.5) << "100 ms of its move are still to go";
  runUntil(t0 + 3300 + 850);
  EXPECT_NEAR(jackY(), 292, 0.25);
}

TEST_F(Level11Jack, LeavingStopsItAndEnteringAgainStartsFromTheFirstMove) {
  start("level11");
  runUntil(50);
  play("1700 tap 130 305\n2000 tap 235 210\n");  // the restart overlay, then restart
  runUntil(4000);
  const double t1 = builtAt("level11");
  ASSERT_GT(t1, 2000) << "the level was entered afresh";
  // An old timer left running would start moves off this schedule.
  for (double y : jackBetween(t1, 1000, 1500)) EXPECT_NEAR(y, 265, 0.25);
  for (double y : jackBetween(t1, 2500, 3000)) EXPECT_NEAR(y, 292, 0.25);
}

// Level 13's jack runs the other way round: its first move goes down to 299,
// the next up to 245, on the same schedule.
TEST_F(Level11Jack, Level13sJackGoesDownFirst) {
  start("level13");
  runUntil(50);
  const double t0 = builtAt("level13");
  ASSERT_GE(t0, 0);
  runUntil(t0 + 500);
  EXPECT_GT(jackY(), 267 + 10) << "half way down";
  for (double y : jackBetween(t0, 1000, 1500)) EXPECT_NEAR(y, 299, 0.25);
  for (double y : jackBetween(t0, 2500, 3000)) EXPECT_NEAR(y, 245, 0.25);
}

}  // namespace
