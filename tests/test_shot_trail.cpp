// The last shot's trail and the marker of a potato above the stage, seen in
// state dumps of level 1 played with scripted shots.
#include <string>
#include <vector>

#include "display_query.h"
#include "game_fixture.h"

namespace {

using display_query::named;
using nlohmann::ordered_json;

class ShotTrail : public GameFixture {};

// A steep, strong shot leaves the top of the stage and comes down beyond
// the right wall; a flat weak one lands in front of the gun.
constexpr const char* kHighShot = "1100 shot -60 2.2\n";

TEST_F(ShotTrail, AMarkerFollowsAPotatoAboveTheStageAndTheTrailShowsOnceItLands) {
  start("level1");
  play(kHighShot);
  bool markerSeen = false;
  for (double t = 1400; t < 8000; t += 100) {
    runUntil(t);
    auto d = dump();
    const auto* potato = named(d, "potato");
    if (!potato) break;
    EXPECT_EQ(d["trailDots"], 0) << "no trail while the potato flies, at " << t;
    const double y = (*potato)["y"];
    if (y < 0) {
      markerSeen = true;
      ASSERT_FALSE(d["offTopMarker"].is_null()) << t;
      const double x = (*potato)["x"];
      // Placed in the frame's timers, before the physics step moves it on: at
      // most one frame behind (the potato flies about 6 px a frame here).
      EXPECT_NEAR(d["offTopMarker"].get<double>(), std::clamp(x, 8.0, 472.0), 8);
    } else if (y > 20) {
      EXPECT_TRUE(d["offTopMarker"].is_null()) << t;
    }
  }
  EXPECT_TRUE(markerSeen);
  runUntil(8500);
  auto d = dump();
  EXPECT_EQ(named(d, "potato"), nullptr) << "the potato has landed";
  EXPECT_TRUE(d["offTopMarker"].is_null());
  ASSERT_GT(d["trailDots"].get<int>(), 10);
  // The dots start at the gun and climb off the stage.
  const auto& dots = (*named(d, "shotTrail"))["children"];
  EXPECT_NEAR(dots[0]["children"][0]["x"].get<double>(), 50, 1e-9);
  EXPECT_NEAR(dots[0]["children"][0]["y"].get<double>(), 210, 1e-9);
  bool above = false;
  for (const auto& dot : dots) above = above || dot["children"][0]["y"].get<double>() < 0;
  EXPECT_TRUE(above);
}

TEST_F(ShotTrail, TheNextShotAndANewVisitClearTheTrail) {
  start("level1");
  play(kHighShot);
  runUntil(8500);
  ASSERT_GT(dump()["trailDots"].get<int>(), 0);
  // An overlay that resumes keeps the trail; a restart is a new visit.
  play("8600 key R\n8700 key Return\n");
  runUntil(9100);
  EXPECT_GT(dump()["trailDots"].get<int>(), 0);
  play("9200 aim -30 1\n");
  EXPECT_GT(dump()["trailDots"].get<int>(), 0) << "aiming keeps the trail";
  play("9500 release\n");
  runUntil(9700);  // fired 100 ms after the lift
  ASSERT_EQ(events("fire").size(), 2u);
  EXPECT_EQ(dump()["trailDots"], 0);
  EXPECT_EQ(named(dump(), "shotTrail"), nullptr);

  TearDown();
  SetUp();
  start("level1");
  play(kHighShot);
  runUntil(8500);
  play("8600 key R\n8700 tap 235 210\n");
  runUntil(10000);
  ASSERT_EQ(dump()["scene"], "level1");
  EXPECT_EQ(dump()["trailDots"], 0);
  EXPECT_EQ(named(dump(), "shotTrail"), nullptr);
}

TEST_F(ShotTrail, AnExplosionUnderwayStaysUnderTheLostOverlay) {
  // The last shot flies; pausing and resuming frees the gun, and a touch
  // then asks for the outcome: the lost overlay stands before the potato
  // comes down and explodes.
  start("level1");
  play("1100 shot -20 0.7\n");  // rolls to a stop short of the figure
  runUntil(10000);
  ASSERT_EQ(events("blast").size(), 1u);
  play("10100 shot -80 1.2\n11000 key Escape\n11100 key Escape\n11500 tap 240 100\n");
  runUntil(11600);
  ASSERT_EQ(events("outcome").size(), 1u);
  ASSERT_EQ(events("blast").size(), 1u) << "the last potato still flies";
  runUntil(15500);
  ASSERT_EQ(events("blast").size(), 2u);
  auto d = dump();
  const auto& level = d["display"]["children"][0]["children"];
  int overlayAt = -1, explosionAt = -1;
  for (int i = 0; i < static_cast<int>(level.size()); ++i) {
    if (level[i]["name"] == "overlay") overlayAt = i;
    if (level[i]["name"] == "explosion") explosionAt = i;
  }
  ASSERT_GE(explosionAt, 0);
  EXPECT_LT(explosionAt, overlayAt);
}

}  // namespace
